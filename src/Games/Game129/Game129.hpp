#pragma once
/// Puzzle. Both players have the same picture of 40 pieces at their own edge, and in both the
/// same inner piece is missing. On the band between them lie 30 loose decoys and the copies of
/// the missing piece, each copy turned toward one of the players. A copy dropped close enough to
/// the hole of the player it is turned toward completes that player's picture, whoever drops
/// it: that player scores the game's only point and wins. After 60 s with no picture completed
/// the game is a draw. Any touch may take any free piece anywhere on the field.

#include <array>
#include <memory>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Field.hpp"
#include "Games/GameXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "platform/Geometry.hpp"

namespace vyra {
class MovieClip;
} // namespace vyra

namespace vyra::game129 {

class Game129;

/// One side's picture: the converted puzzle, the hole over it and the side's puppet.
class Player {
public:
    Player(Game129& game, int side);
    /// The centre of the hole, in game-layer units.
    Vec2 getEmptyPos() const;

    Game129* vGameRef = nullptr;
    int vSide = 0;
    std::shared_ptr<Sprite> vPuzzle;
    std::shared_ptr<MovieClip> vMissing;
    std::shared_ptr<MyPuppet> vPuppet;
    /// Where a piece's origin lies when it fits this side's hole exactly.
    Vec2 vPos;
    /// How far the pieces lie below the picture's origin, in the picture's own frame.
    static int vDeltaImage;
};

/// One loose piece.
class Piece {
public:
    Piece(Game129& game, int num, int rotation = 0);
    /// The side a copy of the missing piece is turned toward: 1 when upside down, else 0.
    int owner() const { return vRotation == 180 ? 1 : 0; }

    int vNum = 1;
    int vRotation = 0;
    /// Holds the piece clip, turned; its origin is the origin of the picture.
    std::shared_ptr<Sprite> vGraf;
    std::shared_ptr<MovieClip> vClip;
    /// Id of the touch holding it, -1 when free.
    int vTouchId = -1;
    Vec2 vLastPos;
};

class Game129 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 60;
    static constexpr int kNbPieces = 40;
    static constexpr int kDecoys = 30;
    static constexpr double kDeltaImage = 36;
    /// The band of loose pieces.
    static constexpr Rect kZone{15, 315, 580, 330};
    static constexpr Vec2 kOrigin[2] = {{305, 810}, {305, 150}};
    static constexpr double kReach = 100;
    /// The computer's copy may land this far off its place.
    static constexpr double kReachIA = 200;
    static constexpr double kZoneSeconds = 0.3;
    static constexpr double kSnapSeconds = 0.1;
    static constexpr int kAchieveMs = 5000;
    static constexpr double kIATempo = 0.8;
    static constexpr double kIADragSeconds = 0.5;
    /// Places of the panel and the two pictures at the foot of the game layer.
    static constexpr int kFixedLayers = 3;
    /// Loose pieces the computer looks at: those above this place in the stack.
    static constexpr int kIAFirstPlace = 28;

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onEventDown(const MyTouch& touch) override;
    void onEventMove(const MyTouch& touch) override;
    void onEventUp(const MyTouch& touch) override;
    void onPauseGame() override;
    void onFrameIA(double dt) override;
    void addHashState(StateHash& hash) const override;

public:
    // Steps -------------------------------------------------------------------------------
    /// The numbers the missing piece may take: the 18 that do not touch the border.
    static const std::vector<int>& canBeIt();
    /// The period's piece clip.
    static const char* pieceClass();
    /// Adds a piece's container on top, at a random point of the band, then inside it.
    void setPiece(const std::shared_ptr<Sprite>& graf);
    /// Pushes a container that sticks out of the band back into it.
    void forceInZone(const std::shared_ptr<Sprite>& graf, bool immediate = false);
    /// The drop of a dragged piece, the touch ending at `end`.
    void dropPiece(const std::shared_ptr<Piece>& piece, Vec2 end);
    /// One move of the computer: false when no piece was there to move.
    bool iaMove();
    /// The piece's place in the game layer's stack, counted from 0 at the bottom.
    int stackIndex(const Piece& piece) const;
    /// The box of a piece in game-layer units.
    Rect pieceBox(const Piece& piece) const;

    // State -------------------------------------------------------------------------------
    int vMissing = 10;
    PerSide<std::unique_ptr<Player>> vPlayers;
    std::vector<std::shared_ptr<Piece>> vPieces;
    std::vector<std::shared_ptr<Piece>> vDrag;
    std::shared_ptr<DisplayObject> vPanel;
    /// -1 idle, 0 about to start, 1 counting down.
    int vIAMode = -1;
    double vIATimer = 0;
    double vIATempo = kIATempo;
    /// Pictures completed, side 0 and side 1.
    PerSide<bool> vDone{};
    /// Drops that gave a side the bad feedback.
    PerSide<int> vBadFeedback{};
    /// Moves of the computer that found nothing to take (it tries again after its tempo).
    int vIAMisses = 0;

private:
    void initGameGrafDone();
    void prepareField();
    void completePicture(const std::shared_ptr<Piece>& piece, int side);
    std::shared_ptr<Piece> pieceAt(double x, double y) const;
};

} // namespace vyra::game129
