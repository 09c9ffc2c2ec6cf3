#pragma once
/// The player menu: the list of stored players twelve to a page, a player's page (level,
/// look, deletion, statistics), the new-player wizard (name, puppet, hue, photos, skill test,
/// result) and the statistics pages. One `Screen` page is shown at a time; every page is
/// built on a fresh page from `resetScreen`.
///
/// The menu opens on the wizard while a game mode runs (the new player goes back to it), and
/// on the first run (no player yet) the list page leads into the wizard and, once the first
/// player is stored, to the home screen.
///
/// Every answer that arrives later (conversions, puppet preparations, database writes, the
/// skill test) is tied to the page it was asked for: an answer for a page that has since been
/// left builds nothing.
///
/// The code is split by page: UserList.cpp (frame, list, player page, level, deletion),
/// UserListWizard.cpp (name, puppet, hue, skill test, storing) and UserListStats.cpp.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Menu/MenuXXX.hpp"
#include "Tools/store/VYRA_Save.hpp"
#include "platform/app/Scope.hpp"

namespace vyra {

class Bitmap;
class BitmapData;
class TextField;
class SkillMiniGame;
class UserList;

/// The face photo step (step 5 of the wizard). It is provided separately and registers its
/// maker; the menu starts it once the chosen look is prepared. It builds its pages with
/// `UserList::resetScreen`, sets `vNewUserStep` to 5 once it is ready, and ends with
/// `UserList::allPictureDone` (three face texts: normal, happy, sad) or, from its on-screen
/// back, with `UserList::cancelNewUser`.
class UserPhotoStep {
public:
    virtual ~UserPhotoStep() = default;
    /// Builds the step's first page.
    virtual void start() = 0;
    /// The step is left (a step back, the photos done, the menu gone): release the camera and
    /// the drawn faces; nothing it asked for may act afterwards.
    virtual void leave() = 0;
    /// A photo is being taken: every step back is refused meanwhile.
    virtual bool isTakingPicture() const = 0;
    /// The application went to the background while the step cannot step back: no camera is
    /// held from now on until the application is in front again.
    virtual void onDeactivate() = 0;

    using Maker = std::function<std::unique_ptr<UserPhotoStep>(UserList&)>;
    /// The registered maker (empty while none is built in).
    static Maker& maker();
    static bool registerMaker(Maker m)
    {
        maker() = std::move(m);
        return true;
    }
};

class UserList : public MenuXXX {
public:
    /// Which page is shown (the back key and deactivation depend on it).
    enum class Page { None, List, Details, Level, Name, Puppet, Hue, Preparing, Photo, Skill, Result, Stats };

    static std::shared_ptr<UserList> create();
    UserList();
    ~UserList() override;

    std::string screenName() const override { return "UserList"; }
    void onBackButton() override;
    void onDeactivate() override;

    // Pages --------------------------------------------------------------------------------
    /// Replaces the current page by a new, empty one (and disposes of the name input).
    void resetScreen();
    /// The list page `page`, or the page shown last for -1.
    void showPage(int page = -1);
    /// The page of the player with that id, or of the current player.
    void goUserDetails(std::optional<int> id = std::nullopt);
    /// The wizard at the name step for a new player.
    void goNewUser();
    /// The wizard at the puppet step for the current player.
    void modifyCurAvatar();
    /// Steps back from the wizard step shown (the on-screen back of the steps, the back key).
    void cancelNewUser();
    /// false: the skill test; true: the level choice of a stored player.
    void selectUserLevel(bool levelChange = false);
    /// A level from the skill test or from the level choice.
    void onUserLevel(int level);
    /// The photo step (after the hue step, and again from the skill test's back).
    void startTakePicture();
    /// The photo step is done: faces normal, happy, sad.
    void allPictureDone(std::vector<std::string> faces);
    /// The statistics of all players, and of the current player.
    void goStats();
    void statsCurUser();

    /// The current page (null between pages).
    const std::shared_ptr<Screen>& page() const { return vCurScreen; }
    Page shownPage() const { return vShown; }

    /// The play time as the text of "statsTimePlayed": days, hours and minutes put into its
    /// three "#" marks; "" unless it has exactly three.
    static std::string timeFormat(int64_t millis, const std::string& text);
    /// Where cell i of a list page lies (fractions of the design size).
    static Vec2 cellPos(int i);

    // Layout of the list pages.
    static constexpr int vNbCol = 3;
    static constexpr int vNbRow = 4;
    static constexpr int kPageSize = vNbCol * vNbRow;
    /// The largest name the name step takes, in characters.
    static constexpr int kMaxName = 8;
    static constexpr double vUserLevelScale = 1.7;

    // State ---------------------------------------------------------------------------------
    int vPage = 0;
    std::vector<UserPtr> vPageUsers;
    UserPtr vCurUser;
    bool vLevelUpdate = false;
    int vNewUserStep = 0;
    int vNewPuppetId = 0;
    int vNewHue = 0;
    std::vector<std::string> vPhotoData;
    bool vCameraOK = false;
    bool vSkillGameRestarted = false;
    int vCheatStep = 1;
    /// The name being typed (the native input's text).
    std::string vTypedName;
    bool vInputOn = false;
    /// The result screen's insert failed: its OK shows the name step with the name kept.
    bool vInsertFailed = false;
    /// The insert has not answered yet; an OK meanwhile leaves once it has.
    bool vInsertPending = false;
    bool vLeaveWhenStored = false;
    std::shared_ptr<UserPhotoStep> vPhotoStep;
    std::shared_ptr<SkillMiniGame> vSkillGame;

    /// One player's statistics, gathered before the summary shows.
    struct StatsInfos {
        std::vector<StatsEntry> gamesPlayed, gamesWon, gamesLost;
        int64_t timePlay = 0;
    };
    std::shared_ptr<ImageCache> vImagesStats;
    std::optional<StatsInfos> vStatsUsersInfos;

protected:
    void init() override;
    void onStageRemoved() override;

private:
    // Frame.
    void onImagesReady();
    std::shared_ptr<DisplayObject> picture(const std::string& key, double scale = 1) const;
    std::shared_ptr<DisplayObject> titleClip(const std::string& key) const;
    void addTitleIfNew();
    void addCaption(const std::string& key, double y = 0.2);
    std::shared_ptr<DisplayObject> addPuppetOf(int puppet, int hue, const std::vector<std::string>& faces, Vec2 pos,
                                               double scale, int animation);
    void buttonSound() const;
    void backMenu();
    void returnToMode();
    bool gameModeRuns() const;
    /// A guard for a later answer: true while the page it was asked for is still shown.
    std::function<bool()> pageGuard();

    // List and player's page.
    void showPageReady(int generation);
    void clicUserDetails(int id);
    void goUserDetailsReady(int generation);
    void changeUserLevel();
    void deleteCurUser();
    void deleteCurUserAnswer(bool yes);
    void firstRunEnd();

    // Wizard.
    void goNewUserReady();
    void startNameInput();
    void stopNameInput();
    void refreshNameField();
    void submitName();
    void doCheat();
    void afterCheat();
    void modifyCurAvatarReady(int generation);
    void onClickPuppet(int puppet);
    void chooseHue();
    void onChangeHue(double value);
    void doBitmapHue();
    void releaseHueBitmap();
    void afterHueSet();
    void leavePhotoStep();
    void cancelSkillGame();
    void onSkillGameResult(int level);
    void wholeAvatarDone();
    void restartSkillLevel();
    void afterInsertNewUser(int id);
    void afterUserDone();
    void showInsertFailed();

    // Statistics.
    void onStatsGames(const std::vector<StatsEntry>& entries);
    void statsQueries(int generation);
    void showStats();
    void goStatsFull(int kind);
    void quitStats();
    void quitStatsUser();
    void freeStats();
    std::string statsLabel(int kind) const;
    const std::vector<StatsEntry>& statsOf(int kind) const;
    std::shared_ptr<DisplayObject> statsRows(const std::vector<StatsEntry>& entries, double countRight, double iconX,
                                             double titleLeft, int titleFrame);

    Page vShown = Page::None;
    /// Counts page replacements: an answer carries the count it was asked at.
    int vGeneration = 0;
    bool vBackgroundSet = false;
    bool vWizardArtReady = false;
    std::shared_ptr<TextField> vNameField;
    std::shared_ptr<DisplayObject> vNameBack;
    std::shared_ptr<DisplayObject> vNameCaret;
    std::shared_ptr<Bitmap> vHueBitmap;
    std::shared_ptr<BitmapData> vHueData;
    Scope vScope;
    Scope vInputScope;
};

} // namespace vyra
