#pragma once
/// One side of the mirrored ball board: its copies of the shared sequences, the ball waiting
/// just outside its edge of the board with the timer that shoots it, and its shots.
///
/// Life of a turn: a waiting ball appears with its timer; a tap on a column of the player's
/// half (or the timer, into the ball's own column) shoots it; while the shot and the chain it
/// starts are resolved the waiting ball is hidden; when a check clears nothing the turn is over
/// and the next ball appears in the same frame.

#include <memory>
#include <vector>

#include "Games/Game102/Board.hpp"
#include "Tools/MyTouch.hpp"

namespace vyra {
class Sprite;
}

namespace vyra::game102 {

class Game102;

class Player {
public:
    /// The waiting ball's timer and its triangles.
    struct AutoShoot {
        double timerMax = 4;
        double timerDecay = 0.1;
        double timerMin = 1.5;
        double timerDone = 0;
        int mode = 0; ///< 1 while counting, 0 once fired
        bool removed = true;
        int color = 0;
        int col = 0;
        std::shared_ptr<Sprite> grafBorder;
        std::shared_ptr<kit::bitmapClip> grafInside;
    };

    Player(Game102& game, int side);

    void initSeqColor(const std::vector<int>& list) { vSeqColor = list; }
    /// Side 1 keeps every column mirrored (4 - c), which from its turned view is the same one.
    void initSeqCol(const std::vector<int>& list);
    /// The sequence's first colour, which moves to its end.
    int getNextColor();
    /// The column sequence's first entry c0, moved to its end; the first of c0, c0 + 1, ...
    /// (wrapping) where a shot is allowed, or column 2 when none is.
    int getNextCol();

    void onFrame(double dt);
    void checkEndShooting();
    void checkNextColor();
    void updateAutoShoot(double dt);
    void initAutoShoot(int col, int color);
    void removeAutoShoot();

    /// A touch in board units (the board's shift undone): a column of this side's half.
    void onMDown(const MyTouch& touch);
    /// No ball of this side is falling and its part of the column is not full.
    bool canShoot(int col) const;
    /// Shoots the waiting ball into the column, when the column's outer cell is free.
    void startShoot(int col);

    Game102& vGameRef;
    int vSide;
    std::vector<int> vSeqColor;
    std::vector<int> vSeqCol;
    std::shared_ptr<Ball> vNextBall;
    bool isShooting = false;
    int vNextBallShake = 0;
    AutoShoot vAutoShoot;
    /// Waiting balls made so far.
    int vBallsMade = 0;
};

} // namespace vyra::game102
