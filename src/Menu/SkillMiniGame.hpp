#pragma once
/// The skill test at the end of the new-player wizard: puppets pop out of nine holes; the
/// player bonks the computer's puppets and spares their own, which wears the faces just
/// taken. Each pop-up is settled once, +1 for the right action and -1 for the wrong one, so a
/// run of 41 pop-ups scores 41 - 2 x (wrong actions), and the score gives a level 1 to 3.
///
/// The test starts when it is on the stage: it converts its art, prepares the puppets of the
/// player and of the level-3 computer player, shows its rules with a start button, then runs.
/// 1.3 s after the end it calls back once with the level, if it is still on the stage. Taken
/// off the stage it stops for good and never calls back.
///
/// Geometry is in the test's own units, origin at the centre hole: holes at x = -180, 0, 180
/// and y = -150, 0, 150. A touch hits a hole when it is less than 100 units across from the
/// hole's centre and less than 100 units up or down from 40 units above it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Global.hpp"
#include "Tools/store/VYRA_User.hpp"
#include "platform/app/Scope.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

class MyPuppet;
namespace kit {
class bitmapClip;
}

class SkillMiniGame : public Container {
public:
    using Callback = std::function<void(int level)>;

    static constexpr double kHoleDX = 180;
    static constexpr double kHoleDY = 150;
    static constexpr double kHitHalf = 100;
    static constexpr double kHitRaise = 40;
    /// Pop-ups: 37 places give 12 of the player's own and 26 of the computer's, shuffled,
    /// then three of the computer's more, taken first.
    static constexpr int kPlaces = 37;
    static constexpr double kOwnShare = 0.3;
    static constexpr int kLeadingIA = 3;

    /// The level of a final score: below 10 is 1, below 25 is 2, else 3.
    static int levelOf(int score);
    /// A score that earns the achievement "skillgame".
    static bool earnsAchievement(int score) { return score > 36; }
    /// The pop-up kinds in the order they are taken from the end (1 own, 0 computer), drawn
    /// from the shared seeded generator.
    static std::vector<int> makeTaupeList();
    /// Whether a touch at (x, y) hits the hole of row r and column c.
    static bool hits(double x, double y, int row, int col);

    static std::shared_ptr<SkillMiniGame> create(UserPtr user, Callback callback);
    SkillMiniGame(UserPtr user, Callback callback);
    ~SkillMiniGame() override;

    /// A touch at a point in the test's units, as a finger would give it.
    void touchAt(Vec2 local);

    struct Hole {
        std::shared_ptr<kit::bitmapClip> clip;
        std::shared_ptr<Container> content;
        bool open = true;
        bool running = false;
        bool user = false;
        std::shared_ptr<MyPuppet> puppet;
        std::shared_ptr<Scope> scope;
        Vec2 pos;
    };

    // State, readable by tests.
    UserPtr vUser;
    UserPtr vIA;
    Callback vCallback;
    ImageCache vImages;
    std::vector<Hole> vHoles;
    std::vector<int> vTaupeList;
    int nbTaupe = 0;
    int64_t nextTimer = 0;
    int vScore = 0;
    bool vRunning = true;
    bool vStarted = false;
    bool vEnded = false;

protected:
    void onStageChanged(bool added) override;

private:
    void start();
    void onArtReady();
    void showRules();
    void onStartPressed();
    void prepareGame();
    void onFrame();
    void popUp();
    void settle(size_t hole);
    void hit(size_t hole);
    void removePuppet(size_t hole, bool fade);
    void scheduleEnd();
    void endGame();
    void finish();
    std::shared_ptr<DisplayObject> player(const std::string& key) const;

    std::shared_ptr<DisplayObject> vPanel;
    std::shared_ptr<DisplayObject> vStartButton;
    std::shared_ptr<Container> vLayer;
    bool vPrepared = false;
    bool vEndScheduled = false;
    Scope vScope;
    Scope vFrameScope;
};

} // namespace vyra
