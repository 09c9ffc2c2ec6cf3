/*
 * Builds one winding dotted lane and runs the two puppets that eat it from its ends. The
 * constructor chains cubic curves and samples them into vPoints, addNextSegment thins those into
 * evenly spaced dots and joining lines, and initPlayers stands the puppets on the first and last
 * dot. A tap then starts a hop through startMove, and stepMove eats one dot, glides to the next
 * and calls itself again when the glide ends. Dot i is vSpots[i] and vGrafSpot[i], and
 * vGrafLine[i] joins dots i and i + 1; the eating relies on these indices staying aligned.
 */
#include "Games/Game137/MammaLane.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Games/Common/Angles.hpp"
#include "Games/Game137/Game137.hpp"
#include "Games/ModeLink.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "bitmapkit/Ticks.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game137 {

namespace {
constexpr Vec2 kCentre{field::kWidth / 2, field::kHeight / 2};
constexpr double kStartY = 0.95 * field::kHeight;
constexpr double kStartControlY = 0.8 * field::kHeight;
constexpr double kEndControlY = 0.2 * field::kHeight;
constexpr double kEndY = 0.05 * field::kHeight;
constexpr double kRadiusMin = 100;
constexpr double kRadiusRange = 150;
} // namespace

// Cubic Bezier in Bernstein form: the four weights add up to 1, t = 0 gives p0 and t = 1 gives p3.
Vec2 MammaLane::Spline::at(double t) const
{
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

// Stretching x by 1.1 before the circle test makes the allowed shape an ellipse, about 45 percent
// of the field's width to either side of the centre. The y test also cuts off the top and bottom
// tenths.
bool MammaLane::inBounds(Vec2 p)
{
    if (p.y > 0.9 * field::kHeight || p.y < 0.1 * field::kHeight) return false;
    const Vec2 widened{kCentre.x + 1.1 * (p.x - kCentre.x), p.y};
    return (widened - kCentre).length() <= field::kWidth / 2;
}

// Each call moves the angle on by 22.5 to 67.5 degrees, always the same way round, at a radius of
// 100 to 250. That makes the lane circle the centre, and it makes the order of calls matter: p2
// has to be drawn before p3.
Vec2 MammaLane::randomPoint()
{
    vAngleCreate += (0.5 + GameXXX::chance()) * std::numbers::pi / 4;
    const double radius = kRadiusMin + kRadiusRange * GameXXX::chance();
    return kCentre + Vec2{std::cos(vAngleCreate), std::sin(vAngleCreate)} * radius;
}

MammaLane::MammaLane(Game137& game, int num, double startX, double endX) : vNum(num), vGameRef(game)
{
    vAngleCreate = GameXXX::chance() * 2 * std::numbers::pi;
    // Both points share startX, so the lane leaves the bottom edge straight up; the last spline
    // does the same with endX at the top.
    Spline first{{startX, kStartY}, {startX, kStartControlY}, {}, {}};
    first.p2 = randomPoint();
    first.p3 = randomPoint();
    vSplines.push_back(first);
    for (int i = 0; i < game.vNbSplines; ++i) {
        // A reference into vSplines, which the push_back at the end of the pass may invalidate, so
        // it must not be read after that.
        const Spline& before = vSplines.back();
        const Vec2 e = before.p3;
        // The first control point mirrors the last one through the joint, pulled in until
        // it lies inside; at k = 0 it is the joint itself, which always does.
        Vec2 c1 = e;
        for (int step = 0; step <= 10; ++step) {
            // At k = 1 the joint is smooth in direction and speed; a smaller k keeps the direction
            // with a shorter handle. With the joint at y = 700 and p2 at y = 600, the candidates
            // have y = 800, then 790, and so on.
            const double k = 1 - 0.1 * step;
            const Vec2 candidate = e + (e - before.p2) * k;
            if (inBounds(candidate)) {
                c1 = candidate;
                break;
            }
        }
        const bool last = i == game.vNbSplines - 1;
        Spline next{e, c1, {}, {}};
        next.p2 = last ? Vec2{endX, kEndControlY} : randomPoint();
        next.p3 = last ? Vec2{endX, kEndY} : randomPoint();
        vSplines.push_back(next);
    }
    vPoints.reserve(vSplines.size() * kSamples);
    // t stops short of 1 because the next spline's t = 0 is the same joint, which would otherwise
    // be stored twice.
    for (const Spline& s : vSplines)
        for (int j = 0; j < kSamples; ++j) vPoints.push_back(s.at(double(j) / kSamples));

    vLayer = std::make_shared<Sprite>();
    vDots = std::make_shared<Sprite>();
    vLines = std::make_shared<Sprite>();
    vLayer->addChild(vDots);
    vLayer->addChild(vLines);
    if (game.layerLane) game.layerLane->addChild(vLayer);
}

void MammaLane::addDot(Vec2 at)
{
    vSpots.push_back(at);
    auto dot = piece("point", at);
    if (dot) vDots->addChild(dot);
    // Stored even when null, so that vGrafSpot keeps the same indices as vSpots.
    vGrafSpot.push_back(dot);
}

std::shared_ptr<Bitmap> MammaLane::piece(const std::string& key, Vec2 at, double degrees, double length) const
{
    auto art = vGameRef.image(key);
    auto frame = art ? art->getBitmapObject(vNum) : nullptr;
    if (!frame || !frame->vBD) return nullptr;
    // The picture's own offset and scale, then the stretch along x to the given length, then
    // the turn about the piece's origin.
    const double stretch = length > 0 ? length / kLineLength : 1;
    const double r = degrees / kDegrees;
    const Vec2 offset{frame->vX * stretch, frame->vY};
    auto bitmap = std::make_shared<Bitmap>(frame->vBD, true);
    // A bitmap turns about its own corner, so the offset has to be turned by hand: at 90 degrees
    // an offset of (4, 2) becomes (-2, 4).
    bitmap->setPosition(at.x + offset.x * std::cos(r) - offset.y * std::sin(r),
                        at.y + offset.x * std::sin(r) + offset.y * std::cos(r));
    bitmap->setScaleX(frame->vScaleX * stretch);
    bitmap->setScaleY(frame->vScaleY);
    bitmap->setRotation(wrapDegrees(degrees));
    return bitmap;
}

// Adds one line and the dot at its far end, and tells whether samples remain. Distance is summed
// along the curve: samples 7 units apart give a dot after three steps, at 21. The line itself is
// the straight chord, and the final segment may be shorter than vMinSegmentDist because the
// samples run out.
bool MammaLane::addNextSegment()
{
    if (vPoints.empty() || vPointsIndex + 1 >= vPoints.size()) return false;
    if (vPointsIndex == 0) addDot(vPoints.front());
    const Vec2 s = vPoints[vPointsIndex];
    double run = 0;
    while (run < vGameRef.vMinSegmentDist && vPointsIndex + 1 < vPoints.size()) {
        run += (vPoints[vPointsIndex + 1] - vPoints[vPointsIndex]).length();
        ++vPointsIndex;
    }
    const Vec2 p = vPoints[vPointsIndex];
    auto line = piece("line", s, std::atan2(p.y - s.y, p.x - s.x) * kDegrees, (p - s).length());
    if (line) vLines->addChild(line);
    vGrafLine.push_back(line);
    addDot(p);
    return vPointsIndex + 1 < vPoints.size();
}

void MammaLane::initPlayers()
{
    if (vSpots.empty()) return;
    vPlayerIndex = {0, int(vSpots.size()) - 1};
    for (int side = 0; side < 2; ++side) {
        vPlayerPos[side] = vSpots[size_t(vPlayerIndex[side])];
        vMoveLeft[side] = 0;
        vAnticipated[side] = kNoTouch;
        auto puppet = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
        vPuppets[side] = puppet;
        if (!puppet) continue;
        puppet->setScale(kPuppetScale);
        if (side == 1) puppet->setRotation(180);
        puppet->setPosition(vPlayerPos[side].x, vPlayerPos[side].y);
        if (vGameRef.layerPlayer) vGameRef.layerPlayer->addChild(puppet);
    }
}

// The exact inverse of the shift in onEventDown, so a tap here is at distance 0 from the side's
// position. In front means up for side 0 and down for side 1.
Vec2 MammaLane::getTapPos(int side) const
{
    const Vec2 at = vPlayerPos[side];
    return {at.x, at.y + (side == 0 ? -kPlayerPosDelta : kPlayerPosDelta)};
}

void MammaLane::onEventDown(Vec2 point)
{
    for (int side = 0; side < 2; ++side) {
        // Tested again for each side, because side 0's hop may have just finished the lane.
        if (vFinished || vSpots.empty()) return;
        const Vec2 shifted{point.x, point.y + (side == 0 ? kPlayerPosDelta : -kPlayerPosDelta)};
        // A handicap of 2 widens the zone from 50 to 60 units.
        const double radius = vGameRef.vTouchRadius + 5.0 * vGameRef.getHandicap(side);
        if ((shifted - vPlayerPos[side]).length() >= radius) continue;
        if (vMoveLeft[side] == 0) startMove(side);
        else vAnticipated[side] = kit::nowMs();
    }
}

void MammaLane::startMove(int side)
{
    auto& puppet = vPuppets[side];
    if (puppet) {
        puppet->animButton();
        if (auto* layer = vGameRef.layerPlayer.get()) layer->setChildIndex(puppet.get(), layer->numChildren() - 1);
    }
    vMoveLeft[side] = vGameRef.vMoveSegments + vGameRef.getHandicap(side);
    stepMove(side);
    if (puppet) puppet->setScale(std::min(kPuppetScaleMax, puppet->scaleX() + kPuppetGrowth));
}

// Runs one step of a hop, and is called again by the glide's end or by the delayed call. The other
// side's pending call may still arrive after the lane has finished, hence the first test.
void MammaLane::stepMove(int side)
{
    if (vFinished) return;
    const size_t s = size_t(side);
    if (vMoveLeft[s] == 0) {
        // The touch time is kept: every hop that ends within it chains the next.
        if (kit::nowMs() - vAnticipated[s] < kChainMs) startMove(side);
        return;
    }
    // Counted down before the glide: a hop of 3 reads 2, 1 and 0 during its three glides, and the
    // call after the last one finds 0.
    --vMoveLeft[s];
    const int index = vPlayerIndex[s];
    if (auto& dot = vGrafSpot[size_t(index)]) dot->setVisible(false);
    const int lineIndex = side == 0 ? index : index - 1;
    if (lineIndex >= 0 && size_t(lineIndex) < vGrafLine.size())
        if (auto& line = vGrafLine[size_t(lineIndex)]) line->setVisible(false);
    vPlayerIndex[s] += side == 0 ? 1 : -1;
    vGameRef.addScore(side);
    // Each step scores one dot and closes the gap by one, so a lane of 40 dots yields 39 points;
    // the dot they meet on scores for nobody.
    if (vPlayerIndex[0] >= vPlayerIndex[1]) {
        finish();
        return;
    }
    // Set to the destination before the glide starts, so taps are measured from the dot being
    // approached, not from the drawn puppet.
    vPlayerPos[s] = vSpots[size_t(vPlayerIndex[s])];
    auto& puppet = vPuppets[s];
    if (!puppet) {
        // Keeps the same pace without a picture, so scoring does not depend on the puppet. Both
        // callbacks hold this, so the lane must stay at its address while one is pending.
        vGameRef.delayedCall(kStepSeconds, [this, side] { stepMove(side); });
        return;
    }
    vGameRef.tweens().to(vGameRef.scope(), puppet, kStepSeconds,
                         {{Prop::X, vPlayerPos[s].x}, {Prop::Y, vPlayerPos[s].y}},
                         {.ease = Ease::Linear, .onComplete = [this, side] { stepMove(side); }});
}

void MammaLane::finish()
{
    vFinished = true;
    for (auto& puppet : vPuppets)
        if (puppet) puppet->setVisible(false);
    // Lines need no pass here: the steps taken by both sides together have already hidden each
    // one.
    for (auto& dot : vGrafSpot)
        if (dot) dot->setVisible(false);
}

} // namespace vyra::game137
