#pragma once
/// Building stack: floors of four types and roofs drift across the middle of the field, and
/// each player drags them onto the building at his own edge. A floor may only go onto a top
/// of the same or a lower type; a lower one blows the whole building up. Every floor placed
/// scores the number of floors then standing; a roof scores that number once more and clears
/// the site for a new building. First to 50 points, or the most after 60 s.
///
/// Side 0 builds at the lower edge, side 1 (the computer, when there is one) at the upper.

#include <array>
#include <memory>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Field.hpp"
#include "Games/GameXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "bitmapkit/bitmapClip.hpp"

namespace vyra::game123 {

class Game123;
class Building;

/// One floor or roof: drifting, dragged, flying or placed.
class Part {
public:
    static constexpr int kRoof = 5;
    /// Height of a part at scale 1; its origin is the middle of its base.
    static constexpr double kArtHeight = 80;

    Part(Game123& game, int floor);
    void setStartX(double x);
    void update(double dt);
    /// Drifted past the far end of the band, never to come back.
    bool gone() const;
    /// Sends the part to the building: a flight, then the placing.
    void moveTo(Building& building);
    /// Frees the picture.
    void destroy();

    Game123& vGameRef;
    int vFloor = 1;
    std::shared_ptr<Sprite> vGraf;
    std::shared_ptr<kit::bitmapClip> vGrafClip;
    double vX = 0;
    double vSpeed = 0;
    double vAmplitude = 0;
    double vTime = 0;
    double vOmega = 1;
    bool isMoving = true;
    Building* vBuilding = nullptr;
    /// Shared by every part, never reset: new parts alternate their direction from game to game.
    static int vLastDir;
};

/// The building of one side.
class Building {
public:
    static constexpr double kPartScale = 0.375;
    static constexpr double kStep = Part::kArtHeight * kPartScale;

    Building(Game123& game, int side, double x);
    void resetBuilding();
    /// The y of the top on the field.
    double getHeight() const;
    double baseY() const;
    /// Places the part; true when the building stays open for further parts.
    bool addPart(const std::shared_ptr<Part>& part);

    Game123& vGameRef;
    int vSide = 0;
    double vPos = 0;
    std::shared_ptr<Sprite> vGraf;
    double vHeight = 0;
    int vFloor = 0;
    bool isBusy = false;
    std::vector<std::shared_ptr<Part>> vParts;

private:
    void explode();
    void complete(int count);
};

/// One finger dragging one part.
class Drag {
public:
    Drag(Game123& game, std::shared_ptr<Part> part, const MyTouch& touch);
    void onEventMove(const MyTouch& touch);
    void onEventUp(const MyTouch& touch);
    /// Lets go without a drop: the part drifts on from where it stopped.
    void cancel();

    Game123& vGameRef;
    std::shared_ptr<Part> vPart;
    int vTouchId = 0;
    std::shared_ptr<Sprite> vLine;
    std::shared_ptr<kit::bitmapClip> vLineClip;
    std::shared_ptr<kit::bitmapClip> vArrow;
    std::shared_ptr<kit::bitmapClip> vHighlight;
    bool vDone = false;

private:
    void finish();
};

class Game123 final : public GameXXX {
public:
    static constexpr double kWidth = field::kWidth;
    static constexpr double kHeight = field::kHeight;
    static constexpr int kGameSeconds = 60;
    static constexpr int kTarget = 50;
    static constexpr int kHandicapStep = 5;
    static constexpr double kDragDeltaX = 35;
    static constexpr double kLimitDragX = 0.35 * kWidth;
    static constexpr double kBandX = kWidth / 2 - kDragDeltaX;
    static constexpr double kPartTempo = 0.5;
    static constexpr double kBuildingY0 = 0.962 * kHeight;
    static constexpr double kBuildingY1 = kHeight - kBuildingY0;
    /// Drawn length of the drag line's art along +x.
    static constexpr double kLineArtLength = 100;
    static constexpr int kMaxPopup = 20;

    Game123();

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onFrame(double dt) override;
    void onEventDown(const MyTouch& touch) override;
    void onEventMove(const MyTouch& touch) override;
    void onEventUp(const MyTouch& touch) override;
    void onFrameIA(double dt) override;
    void onPauseGame() override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    // Used by the parts, buildings and drags ------------------------------------------------
    bool canSideDrag(int side, const Drag* drag);
    void stopSideDrag(const Drag* drag);
    void endSideDrag(int side);
    Building* getBuildingHit(double x, double y);
    void removeDrag(const Drag* drag);
    void unregisterPart(const Part* part);
    /// A new part on top of the part layer and in vParts.
    std::shared_ptr<Part> addPart();
    /// Adds to a side's score while the game runs.
    void addScore(int side, int points);
    MyPuppet* puppet(int side) const;

    // State -------------------------------------------------------------------------------
    std::shared_ptr<Sprite> layerBuilding;
    std::shared_ptr<Sprite> layerDrag;
    std::shared_ptr<Sprite> layerPart;
    std::array<std::unique_ptr<Building>, 2> vBuildings;
    std::vector<std::shared_ptr<Part>> vParts;
    std::vector<std::unique_ptr<Drag>> vDrags;
    struct SideDrag {
        bool run = false;
        const Drag* drag = nullptr;
    };
    PerSide<SideDrag> vSideDrag;
    PerSide<std::shared_ptr<MyPuppet>> vPuppets;
    double vLastPartAdded = 0.5;
    bool vAchieveOk = true;
    int vNbBuildingStarted = 0;

private:
    void prepareGame() override;
    /// The drifting part hit at the point, topmost first; null when none.
    std::shared_ptr<Part> partAt(double x, double y) const;
};

} // namespace vyra::game123
