#pragma once
/// Suitcase x-rays: one suitcase at a time slides onto the belt, its x-ray showing 5 to 10
/// things; half of them hide one forbidden thing. Each player has a yes and a no button at
/// his own edge (his whole band of the field counts): yes for a clean suitcase, no for one
/// with a forbidden thing. The first answer takes the round: right scores 1, wrong takes 1
/// from the answering side (not below 0) and gives 1 to the other. The forbidden thing then
/// lights up in red and the next suitcase comes about 2 s later. 60 s; a side reaching its
/// target (7, raised by the other side's handicap) wins at once.

#include <array>
#include <memory>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Field.hpp"
#include "Games/GameXXX.hpp"

namespace vyra {
class MyPuppet;
}

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game117 {

class Game117 final : public GameXXX {
public:
    static constexpr double kWidth = field::kWidth;
    static constexpr double kHeight = field::kHeight;
    static constexpr int kGameSeconds = 60;
    static constexpr int kTarget = 7;
    static constexpr double vButtonScale = 2.5;
    static constexpr int vValiseWidth = int(1.2 * kWidth); // 732
    /// The belt's middle line, where the suitcase on show is centred, and the suitcase's
    /// half height: its edges at 120 and 840 bound where its things lie.
    static constexpr double kMiddleY = kHeight / 2;
    static constexpr double kValiseHalfHeight = 360;
    static constexpr double vPuppetScaleMin = 0.4;
    static constexpr double vPuppetScaleMax = 0.8;
    static constexpr int kFirstGoodItem = 9;
    static constexpr int kLastGoodItem = 25;
    static constexpr int kHalloweenItem = 26;
    static constexpr int kBadItems = 7;

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onStartGame() override;
    void onFrameIA(double dt) override;
    void onEventDown(const MyTouch& touch) override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    // Steps -------------------------------------------------------------------------------
    void prepareGame() override;
    void addButton(const std::string& name, double x, double y, double rotation = 0);
    void initValise();
    void nextValise();
    void onValiseReady();
    /// Fills a new suitcase with n things at x = vValisePos on the belt.
    void addValise(int n = 8);
    /// The harmless things 9 to 25 in random order.
    static std::vector<int> getGoodItemList();
    static int getBadItem();
    static bool isItemGood(int item) { return item > 8; }
    /// The number of things of the vNbRounds-th suitcase made.
    static int itemCount(int nbRounds);
    void onClick(int side, bool yes);
    void checkResult(int side, bool yes, int button);
    void endRound();
    void endRoundDone();
    /// The suitcase on show holds a forbidden thing.
    bool hasBadItem() const { return vRedOne != nullptr; }

    // State -------------------------------------------------------------------------------
    std::vector<std::shared_ptr<kit::bitmapClip>> vButtons;
    std::shared_ptr<Sprite> vValises;
    int vValisePos = 0;
    int vMode = 0;
    std::shared_ptr<kit::bitmapClip> vRedOne;
    /// The frames of the things in the suitcase on show, in the order they were made.
    std::vector<int> vItems;
    int vNbRounds = 0;
    bool vAlwaysFirst = true;
    PerSide<std::shared_ptr<MyPuppet>> vPuppets;
    /// Each side's puppet hangs in one, at the suitcase's edge; it is what grows and shrinks.
    PerSide<std::shared_ptr<Sprite>> vPuppetHolders;
    double vTempo = 1;
    /// Alternates at every hand help and keeps its value from one play to the next.
    static inline int vHandStep = 1;
};

} // namespace vyra::game117
