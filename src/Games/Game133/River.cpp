/*
 * Keeps a river row stocked with drifting logs: they are laid at the upstream end, moved at one
 * speed and destroyed once past the downstream edge. vMin marks where the next log begins and
 * drifts with the logs, so the spacing holds. Frogs keep plain pointers to logs, so the game is
 * told before one goes.
 */
#include "Games/Game133/River.hpp"

#include <algorithm>

#include "Games/Field.hpp"
#include "Games/Game133/Game133.hpp"
#include "bitmapkit/bitmapClip.hpp"

namespace vyra::game133 {

// Logs ----------------------------------------------------------------------------------------

Tronc::Tronc(Line& line, int type, double left, double y) : vLine(line), vType(type), vPos{left, y}
{
    Game133& game = line.vGame;
    vGraf = Sprite::make();
    vGraf->setPosition(left, y);
    if (line.vSide == 1) vGraf->setScaleY(-1);
    if (auto art = game.image("tronc")) {
        auto log = kit::bitmapClip::create(art);
        log->gotoAndStop(type);
        vGraf->addChild(log);
    }
    if (auto art = game.image("tronc_water")) {
        auto wake = kit::bitmapClip::create(art);
        // The wake trails the log: at its left end when drifting right, else at its right end.
        // Index 0 puts it beneath the log picture.
        if (line.vDir > 0) {
            wake->setX(-kWakeGap);
            wake->setScaleX(-1);
        } else {
            wake->setX(getWidth() + kWakeGap);
        }
        wake->gotoAndPlay("pulse,pulse_end,loop");
        vGraf->addChildAt(wake, 0);
    }
    if (game.layerWater) game.layerWater->addChild(vGraf);
}

Tronc::~Tronc()
{
    if (vGraf) vGraf->removeFromParent();
}

void Tronc::moveBy(double dx)
{
    vPos.x += dx;
    if (vGraf) vGraf->setX(vPos.x);
}

// Rows ----------------------------------------------------------------------------------------

Line::Line(Game133& game, double y, int dir, std::vector<int> seq, int side)
    : vGame(game), vY(y), vDir(dir), vSide(side), vSeq(std::move(seq))
{
    // Laying starts past the downstream edge and works upstream until the row is covered.
    vMin = dir > 0 ? field::kWidth + kLead : -kLead;
    while (dir > 0 ? vMin >= 0 : vMin <= field::kWidth) layOne();
}

int Line::nextLength()
{
    if (vSeq.empty()) return 2;
    const int length = vSeq.front();
    // The used length goes to the back, so the sequence repeats and does not run out.
    std::rotate(vSeq.begin(), vSeq.begin() + 1, vSeq.end());
    ++vDraws;
    return length;
}

void Line::layOne()
{
    const double log = nextLength() * Tronc::vStepWidth;
    double left;
    if (vDir > 0) {
        vMin -= log;
        left = vMin;
    } else {
        left = vMin;
        vMin += log;
    }
    vTroncs.push_back(std::make_unique<Tronc>(*this, int(log / Tronc::vStepWidth), left, vY));
    // Lengths serve in turn as log and gap. Drifting right, a log of 3 and a gap of 2 move vMin 5
    // steps to the left.
    vMin -= vDir * nextLength() * Tronc::vStepWidth;
}

void Line::onFrame(double dt)
{
    const double d = vDir * dt * kSpeed;
    for (auto& log : vTroncs) log->moveBy(d);
    vMin += d;
    if (vDir > 0 ? vMin >= 0 : vMin <= field::kWidth) layOne();
    std::erase_if(vTroncs, [this](const auto& log) {
        const bool gone = vDir > 0 ? log->left() > field::kWidth + kTail : log->right() < -kTail;
        // This must precede the erasure, as a frog may still point to the log.
        if (gone) vGame.onTroncGone(*log);
        return gone;
    });
}

Tronc* Line::searchTronc(double x) const
{
    // Both bounds are strict: an x exactly on a log's end counts as water.
    for (const auto& log : vTroncs)
        if (log->left() < x && log->right() > x) return log.get();
    return nullptr;
}

} // namespace vyra::game133
