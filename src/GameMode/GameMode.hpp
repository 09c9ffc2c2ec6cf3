#pragma once
/// The base of every game mode. A mode is a screen of its own: the shell builds it, calls
/// initGameMode and makes it the current screen; it stays the running mode (Global::vGameMode)
/// until the shell's goMainMenu destroys it.
///
/// The base does what all modes share: it takes the chosen players (every computer opponent
/// as a private copy), runs one duel at a time between two of them (puppets prepared, a
/// computer opponent placed on side 1, the duel intro shown, the chosen game launched), is
/// what a running game reads its duellists, puppets, handicaps and permissions from, brings
/// itself back after each game and hands the result to the subclass, and answers the back key.
/// For the modes with pages of their own between games (duel, tic-tac-toe, hot seat, league)
/// it also runs the quit question, the rules page and the back key over those pages; the mode
/// says when its pages answer, what "back to the board" is and how its rules are laid out.
///
/// What a running game may rely on:
/// - vUser1 is side 0 (bottom) and vUser2 side 1 (top); against the computer vUser1 is the
///   human and vUser2 the computer, whose level is vDuelIA;
/// - getPuppet and getHandicap answer for sides 0 and 1;
/// - setWinner is told 0, 1 or -1 (a draw) at game over; onAfterGame is told, once, when the
///   game is left, with the two sides' scores as fractions of their targets.
///
/// A subclass sets its bounds, title and flags in its constructor and overrides the hooks it
/// needs. Modes are made by create<T>(), which runs the base's construction step (background,
/// music) once the whole object exists.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ShellScreen.hpp"
#include "Tools/Shell.hpp"
#include "Tools/store/VYRA_User.hpp"
#include "platform/app/Scope.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

class DuelIntro;
class MyGame;
class MsgBox;
class MyPuppet;
class Screen;
class UserSelection;

class GameMode : public Container, public ShellScreen, public GameChoices {
public:
    using Users = std::vector<UserPtr>;
    /// What the shell holds as "a mode class": makes a new, constructed mode.
    using Factory = ModeFactory;

    /// A new mode of class T, with the base's construction step done.
    template <class T>
    static std::shared_ptr<T> create()
    {
        auto mode = std::make_shared<T>();
        mode->construct();
        return mode;
    }
    template <class T>
    static Factory factory()
    {
        return [] { return std::static_pointer_cast<GameMode>(create<T>()); };
    }

    GameMode();
    /// A mode of class `className` (also its title) for `minPlayers` to `maxPlayers`; a mode
    /// with standings of its own offers no restart on the result curtain.
    GameMode(const std::string& className, int minPlayers, int maxPlayers, bool endGameRestart);
    ~GameMode() override;

    // Called by the shell ------------------------------------------------------------------
    /// Makes this the running mode, stores the three numbers and opens the player slots.
    void initGameMode(int nbPlayers, int nbRounds, int gameChoice);
    /// The shell shows the mode again (after a game, or after the new-player wizard).
    void isBack();
    /// Empties the mode, frees its art and kills every tween and delayed call of the
    /// application (a launch still pending is cancelled with them).
    void destroy();
    /// The back key while the mode is the current screen.
    void onBackButton() override;
    std::string screenName() const override { return vGameModeTitle; }

    // Called by the game, its interface and the duel intro ---------------------------------
    /// A new puppet of vUser1 (side 0) or vUser2 (side 1) playing `animation`; null for any
    /// other side. A human's puppet shows once its faces are in.
    std::shared_ptr<MyPuppet> getPuppet(int side, int animation = 1) const;
    /// The handicap of a side: none when a computer plays; otherwise the player with the lower
    /// skill level gets the difference of the two levels and the other 0.
    virtual int getHandicap(int side) const;
    /// 0, 1 or -1 for a draw; passed on to onWinner.
    void setWinner(int side);
    /// Takes the duel intro off the mode (the game's curtain covers the screen).
    void removeDuelIntro();
    /// The duel intro's answer for a duel with a human: the game to launch, or null when the
    /// choice was cancelled.
    void onDuelReady(std::shared_ptr<MyGame> game);
    /// The end of a duel: whether it was finished, the scores of side 0 and side 1 as
    /// fractions of their targets, and the milliseconds played. Brings the mode back and hands
    /// the scores to afterGame in the order of startDuel's arguments.
    void onAfterGame(bool finished, double score1 = 0, double score2 = 0, int64_t ms = 0);
    /// The player slots' answer: ok with the chosen players in slot order, or not ok (back).
    virtual void onUserSelection(bool ok, Users players = {});

    // For the modes --------------------------------------------------------------------------
    /// Starts the next duel between a and b (a computer opponent goes to side 1). A duel that
    /// is already being prepared or played makes this do nothing, as does a destroyed mode.
    void startDuel(UserPtr a, UserPtr b);
    /// The duel intro goes straight to the game choice; once set it stays set.
    void hidePuppets() { vHidePuppets = true; }
    /// Neither the duel intro nor the game's intro card offers a quit button.
    void cantQuitGameChoice() { vCantQuitGameChoice = true; }
    /// The celebration bursts of a final result, until the mode leaves the display. One chain
    /// runs at a time: a call while it runs (a final screen built again) changes nothing.
    void showRandomParticle();
    /// The chain of bursts is running.
    bool burstsRunning() const { return vBurstsRunning; }
    /// True from startDuel until that duel has ended (onAfterGame).
    bool duelRunning() const { return vDuelRunning; }
    int phase() const { return vPhase; }
    /// The player slots of this mode (kept for its life; quick play makes new ones).
    const std::shared_ptr<UserSelection>& selection() const { return vSelection; }
    /// The mode's standing as the driver reports it, in slot order: a duel's won games, the
    /// nine tic-tac-toe cells row by row (-1 empty, else the holding side), each hot-seat
    /// player's step, each league player's points. None for a mode without one.
    virtual std::optional<std::vector<int>> standings() const { return std::nullopt; }
    /// The quit question on screen, if any.
    std::shared_ptr<MsgBox> vQuitBox;
    /// The mode's page on screen between games: its board, its rules or its list of games.
    std::shared_ptr<Screen> vCurScreen;
    /// The rules are shown.
    bool isHelp = false;
    /// The list of games is shown.
    bool isStats = false;
    /// The match is decided and its final screen built: leaving asks nothing any more.
    bool isWinner = false;
    /// The points that win the mode, as the driver reports it (the hot seat's target, which
    /// follows the number of players). None for a mode without one.
    virtual std::optional<int> modeTarget() const { return std::nullopt; }
    /// The button of the mode's screen that goes on to the next game, while it is shown.
    std::weak_ptr<DisplayObject> vNextButton;

    // State ------------------------------------------------------------------------------------
    int vNbPlayers = 0;
    int vNbPlayersMin = 1;
    int vNbPlayersMax = 8;
    /// The chosen players in slot order; empty while the slots are shown.
    Users vUsers;
    int vNbRounds = 0;
    int vGameChoice = 0;
    UserPtr vUser1;
    UserPtr vUser2;
    std::shared_ptr<DuelIntro> vDuelIntro;
    /// A player just made through the slots' add button, waiting to be placed.
    UserPtr vNewUser;
    /// The computer level of the current duel; 0 when both are human.
    int vDuelIA = 0;
    /// The duellists were exchanged so that the computer plays side 1.
    bool vDuelSwap = false;
    /// The game last chosen by the duel intro.
    std::shared_ptr<MyGame> vLastGame;
    /// The game played under CHOICE_GAMEFIXED.
    std::shared_ptr<MyGame> vGameFixed;
    /// The result curtain offers its restart button.
    bool vEndGameRestart = true;
    std::string vGameModeTitle = "NOTITLE";
    bool vSimplePlay = false;
    bool vCantQuitGameChoice = false;
    /// Per side, the mosaic page last shown; empty until quick play makes it.
    std::vector<int> vMosaicPage;

protected:
    /// The construction step that needs the finished object: background, menu music.
    void construct();

    // Hooks, with the base's behaviour -----------------------------------------------------------
    /// The back key once the players are chosen and no duel intro is shown. While the mode's
    /// pages answer: from the rules or the list of games back to the board; otherwise the quit
    /// question, or, with the question open, it is taken away as a "no".
    virtual void onBackButtonInside();
    /// The mode's background picture (quick play's by default, in its period).
    virtual void showBG();
    /// The subclass's clean-up, after the art is freed: nothing.
    virtual void destroyInside() {}
    /// The players are chosen: nothing.
    virtual void init() {}
    /// The duel intro returned no game: marks the duel cancelled and ends it unfinished.
    virtual void onGameChoiceCancelled();
    virtual void onWinner(int side) {}
    /// The end of each duel, the scores in the order of startDuel's arguments.
    virtual void afterGame(bool finished, double score1 = 0, double score2 = 0) {}
    /// Opens the player slots (the developer test mode takes built-in players instead).
    virtual void openUserSelection();
    /// The duel intro hands the given game over at once (the developer test mode).
    bool vFixedAtOnce = false;

    bool vDuelCancelled = false;
    /// The modes' quit question ("Quit the game?", yes or no) over the mode; the answer is
    /// passed on only while the mode lives.
    std::shared_ptr<MsgBox> askQuit(std::function<void(bool yes)> answer);
    /// The back key over an open quit question takes it away at once: true when there was one
    /// (the mode then answers "no"). A question gone without an answer is forgotten.
    bool takeQuitQuestionAway();

    // The mode's pages between games: quit, rules, back ------------------------------------------
    /// The mode's pages take their buttons and the back key now (players chosen, nothing on
    /// its way); a mode without pages of its own never answers.
    virtual bool answering() const { return false; }
    /// Leaving goes without a question: the match is decided.
    virtual bool decided() const { return isWinner; }
    /// Back to the board between games (after the rules, the list of games or a "no").
    virtual void showBoard() {}
    /// Replaces vCurScreen by a new, empty page; the old page answers no more taps.
    virtual void newScreen();
    /// Just before the quit question shows: the page stops answering.
    virtual void beforeQuitQuestion();
    /// Just before the mode leaves for the menus: nothing.
    virtual void beforeLeaving() {}
    /// The leave button and the game-over button: at once once decided, else the question.
    void askQuitMode();
    void askQuitAnswer(bool yes);
    /// Goes to the menus, once.
    void leave();
    /// The rules page ("rules" in the mode's cache), with its way back to the board.
    void showHelp();
    /// The rules are read by two players facing each other: two copies, one turned, with the
    /// back button ("button_back") between them. Otherwise one copy at the top and the corner's
    /// back button.
    bool vRulesFacing = false;
    /// The way out of a mode to the menus, taken once: the mode's page takes no more taps, its
    /// next-game button is forgotten and the shell goes to the home screen.
    void leaveForMenu(Screen* page);
    /// The mode is on its way out: nothing of it starts any more.
    bool vLeaving = false;

    /// Delayed calls and listeners of the mode; cancelled by destroy.
    Scope vScope;

private:
    void continueDuel(uint64_t duel);
    void nextBurst();

    int vPhase = 0;
    std::shared_ptr<UserSelection> vSelection;
    bool vHidePuppets = false;
    bool vDuelRunning = false;
    bool vDestroyed = false;
    bool vBurstsRunning = false;
    /// Counts duels, so that a preparation answering late for an earlier duel is dropped.
    uint64_t vDuelCount = 0;
};

using GameModePtr = std::shared_ptr<GameMode>;

} // namespace vyra

#define VYRA_REGISTER_MODE(NAME, CLASS)                                                            \
    static const bool vyraModeRegistered_##CLASS [[maybe_unused]] =                                \
        ::vyra::ModeRegistry::add(NAME, ::vyra::GameMode::factory<CLASS>())
