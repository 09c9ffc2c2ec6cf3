#pragma once
/// The river of the frog game: four rows of logs that drift sideways, each row laying new logs
/// and gaps at its upstream end from a ring of lengths and dropping those that have drifted off.

#include <memory>
#include <vector>

#include "platform/Geometry.hpp"

namespace vyra {
class Sprite;
}

namespace vyra::game133 {

class Game133;
class Line;

/// One log, drawn from its left end on its row's line.
class Tronc {
public:
    /// Log and gap lengths are drawn from 1 to this, in steps of kStepWidth (a 1 counts as 2).
    static constexpr int vNbType = 4;
    static constexpr double vStepWidth = 50;
    /// The wake stands this far behind the log.
    static constexpr double kWakeGap = 10;

    Tronc(Line& line, int type, double left, double y);
    ~Tronc();

    double getWidth() const { return vType * vStepWidth; }
    double left() const { return vPos.x; }
    double right() const { return vPos.x + getWidth(); }
    void moveBy(double dx);

    Line& vLine;
    const int vType;
    Vec2 vPos;
    std::shared_ptr<Sprite> vGraf;
};

/// One river row.
class Line {
public:
    static constexpr double kSpeed = 100;
    /// The first log is laid this far beyond the upstream edge.
    static constexpr double kLead = 500;
    /// Logs are dropped once they lie this far beyond the downstream edge.
    static constexpr double kTail = 200;

    Line(Game133& game, double y, int dir, std::vector<int> seq, int side);

    void onFrame(double dt);
    /// The oldest log whose ends lie strictly on either side of x, or null.
    Tronc* searchTronc(double x) const;

    Game133& vGame;
    const double vY;
    const int vDir;
    const int vSide;
    /// The ring of lengths: each draw takes the first and puts it back at the end.
    std::vector<int> vSeq;
    std::vector<std::unique_ptr<Tronc>> vTroncs;
    /// Where the next log begins: the free end of the last gap laid.
    double vMin = 0;
    /// Lengths drawn so far, for the replay hash.
    int vDraws = 0;

private:
    int nextLength();
    void layOne();
};

} // namespace vyra::game133
