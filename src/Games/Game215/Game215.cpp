/*
 * Runs a memory and placement match over several pictures: both sides look at a picture, then drag
 * the same cut-out pieces to where they belong, and the smaller sum of distances wins the round.
 * phaseStep drives it from the played time, going through look, game and end for each picture and
 * dropping one entry of vTimerList as each ends. Touches and the computer's drags for side 1 are
 * taken only in the game phase, and scoreRound measures where the holders stand. Both boards use
 * the same coordinates, side 1's being turned by half a circle, so distances compare directly.
 */
#include "Games/Common/PerSide.hpp"
#include "Games/Game215/Game215.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "Games/Common/ArtTable.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(215, vyra::game215::Game215, {.variant = 1, .iaEval = 4, .statId = "HotSpot", .version = "0.1.0"});

namespace vyra::game215 {

namespace {
constexpr double kFieldW = field::kWidth;
constexpr double kFieldH = field::kHeight;
constexpr double kBurstPower = 0.2;
constexpr double kBurstSpeed = 0.5;
constexpr double kPieceMargin = 32;

struct IALevel {
    double precision;
    int wait;
    int waitRandom;
};
// By level 1 to 3: the aim (up to 135, 75 and 30 units off on each axis) and the pause
// between two drags (wait plus up to waitRandom ms).
constexpr IALevel kIALevels[3] = {{1.5, 1500, 1500}, {1.25, 1250, 1250}, {1.0, 1000, 1000}};

/// The slides of the hand help: side 0's two, as fractions of the field; side 1's are their
/// images through the centre.
constexpr Vec2 kHelpSlides[2][2] = {{{0.5, 0.95}, {0.25, 0.75}}, {{0.25, 0.95}, {0.75, 0.6}}};
} // namespace

// Time comes from the interface's played timer, so the phase lengths and the computer's pauses run
// on that one clock; without an interface it reads 0.
int64_t Game215::now() const { return vInterface ? vInterface->getTimerPlayed() : 0; }

std::vector<std::string> Game215::pictureClasses(const std::string& period)
{
    std::vector<std::string> list;
    const std::string suffix = period == "halloween" ? "_halloween" : "";
    for (int i = 1; i <= kPictures; ++i) list.push_back("G215_pic_" + std::to_string(i) + suffix);
    return list;
}

std::vector<Game215::Spot> Game215::readSpots(MovieClip& picture, int index)
{
    std::vector<Spot> spots;
    // The spot templates are read from frame 2. Each gets a name from its picture and its place in
    // the list, such as pic_0_2 for the third spot of the first picture, and that name is later
    // the key of the piece's art.
    picture.gotoAndStop(2);
    for (auto& child : picture.childList()) {
        if (child->className() != "G215_spot_tmp") continue;
        const int s = int(spots.size());
        spots.push_back({"pic_" + std::to_string(index) + "_" + std::to_string(s), {child->x(), child->y()}});
    }
    return spots;
}

Vec2 Game215::clampToSide(int side, Vec2 p)
{
    const double x = std::clamp(p.x, kClamp, kFieldW - kClamp);
    const double y = side == 0 ? std::clamp(p.y, kHalf + kClamp, kFieldH - kClamp) : std::clamp(p.y, kClamp, kHalf - kClamp);
    return {x, y};
}

int Game215::sideOf(double y)
{
    // The centre line itself belongs to nobody: a touch exactly on it gives -1 and picks up
    // nothing.
    if (y > kHalf) return 0;
    if (y < kHalf) return 1;
    return -1;
}

// Set-up --------------------------------------------------------------------------------------

void Game215::initGame()
{
    vPerfect = true;
    vMCPictureList = pictureClasses(Global::getPeriod());
    // Three durations in ms belong to each picture, for look, game and end in that order. The
    // front entry is that of the running phase; the list shrinks as the match goes on, so the
    // count of pictures is taken here while it is whole.
    vTimerList.assign(kPhaseTable.begin(), kPhaseTable.end());
    vNBPictures = int(vTimerList.size()) / 3;
    vTimerDif = 0;
    vTuto = true;

    // Three different pictures, drawn from the pool of five.
    vPictureOrderList.clear();
    std::vector<int> pool;
    for (int i = 0; i < vNBPictures; ++i) {
        if (pool.empty())
            for (int p = 0; p < kPictures; ++p) pool.push_back(p);
        const size_t k = std::min(pool.size() - 1, size_t(std::floor(chance() * double(pool.size()))));
        vPictureOrderList.push_back(pool[k]);
        pool.erase(pool.begin() + std::ptrdiff_t(k));
    }

    // The first wait is drawn before the level's values are set: the same at every level.
    vIAWait = 200;
    vIAWaitRandom = 200;
    vIAWaitTimer = vIAWait + int64_t(std::lround(chance() * vIAWaitRandom));
    const int level = iaLevel();
    if (level >= 1 && level <= 3) {
        const IALevel& l = kIALevels[level - 1];
        iaSetPrecision(l.precision);
        vIAWait = l.wait;
        vIAWaitRandom = l.waitRandom;
        iaSetSpeed(0.5);
    }

    vInterface->setTimer(std::accumulate(vTimerList.begin(), vTimerList.end(), 0) / 1000);
    vInterface->setScoreMax(kTarget, kTarget);
    vLevel = {kPieces, kPieces};
    initGameGraf();
}

void Game215::prepareRoundLabel(MovieClip& clip, int frame, const std::string& text)
{
    constexpr int kDiscFrame = 3;
    clip.gotoAndStop(frame);
    const std::string html = "<b>" + text + "</b>";
    setArtText(clip, "txtInfo", html);
    auto info = clip.findByName("txtInfo");
    if (!info) return;
    // Drawn twice as large, the words keep the halo of a small label: a halo grown with them
    // runs together between the letters.
    for (auto& f : info->filters) {
        f.blurX /= kLabelScale;
        f.blurY /= kLabelScale;
    }
    auto field = std::dynamic_pointer_cast<TextField>(info);
    if (frame != kDiscFrame || !field) return;
    // The text's size is not a key of the clip's timeline, and the frame it stands on is not
    // entered again when it is drawn, so the fit holds in the picture.
    const double fullHeight = field->textHeight();
    // Each try scales the type size by the ratio of allowed to shown width and rounds down: a word
    // a quarter too wide at size 40 goes to 32. Six tries bound the loop, should the width not
    // follow the size closely.
    for (int tries = 0; tries < 6; ++tries) {
        const double shown = field->textWidth() * std::abs(field->scaleX());
        if (shown <= kDiscWord) break;
        TextFormat format = field->format();
        format.size = std::floor(format.size * kDiscWord / shown);
        field->setFormat(format);
        field->setHtmlText("");
        field->setHtmlText(html);
    }
    // The smaller word keeps the middle of the line it had, on the disc's middle.
    field->setY(field->y() + (fullHeight - field->textHeight()) / 2 * std::abs(field->scaleY()));
}

std::shared_ptr<MovieClip> Game215::newPicture() const
{
    // A fresh instance on each call, because both boards show the same picture at once and a
    // display object can have only one parent.
    return Runtime::get().library().create(vMCPictureList[size_t(vPictureNum)]);
}

void Game215::initGameGraf()
{
    Library& library = Runtime::get().library();
    vPictureList.clear();
    for (int p = 0; p < int(vMCPictureList.size()); ++p) {
        auto picture = library.create(vMCPictureList[size_t(p)]);
        // A picture that cannot be created still gets an empty list, which keeps vPictureList in
        // step with vMCPictureList; the art table below pairs the two by index.
        vPictureList.push_back(picture ? readSpots(*picture, p) : std::vector<Spot>{});
    }

    auto label = [](const std::string& key, int frame, const std::string& text) {
        return ArtEntry{key, "InfoScore", Transparent,
                        {.frames = std::to_string(frame), .scale = kLabelScale, .prepare = [frame, text](MovieClip& clip) {
                             prepareRoundLabel(clip, frame, Global::getText(text));
                         }}};
    };
    std::vector<ArtEntry> table{
        {"game_bg", "G215_BG", Transparent, {.limitRect = Rect{0, 0, kFieldW, kHalf}, .puppet = true}},
        {"timer", "G215_timer", Opaque, {.limitRect = Rect{0, 0, kFieldW, kFieldH}, .puppet = true}},
        {"spot", "G215_spot", Transparent, {.margin = kPieceMargin}},
        {"particle_lose", "G215_particle_lose", Transparent, {.margin = kPieceMargin}},
        {"particle_win", "G215_particle_win", Transparent, {.margin = kPieceMargin}},
        label("winner", 3, "GameWin"),
        label("looser", 2, "GameLost"),
        label("tie", 2, "GameTie"),
    };
    // The pieces: each a spot template holding the picture under its mask, the spot's true
    // place on the template's origin.
    for (size_t p = 0; p < vPictureList.size(); ++p)
        for (const Spot& spot : vPictureList[p]) {
            const std::string cls = vMCPictureList[p];
            const Vec2 at = spot.vPoint;
            // Moving the picture by minus the spot's place puts the spot on the origin: for a spot
            // at 200, 120 the picture goes to -200, -120. Index 0 lays it below the template's
            // other children. Class and place are captured by value, because the lambda outlives
            // this pass of the loop.
            table.push_back({spot.vName, "G215_spot_tmp", Transparent,
                             {.margin = kPieceMargin, .prepare = [cls, at](MovieClip& tmp) {
                                  auto picture = Runtime::get().library().create(cls);
                                  if (!picture) return;
                                  picture->setPosition(-at.x, -at.y);
                                  tmp.addChildAt(picture, 0);
                                  if (auto mask = tmp.child("mcMask")) picture->setMask(mask);
                              }}});
        }
    convertArt(std::move(table), [this] { initGameGrafDone(); });
}

std::shared_ptr<kit::bitmapClip> Game215::boardPart(int side, const std::string& name) const
{
    auto& board = vBCBG[side];
    return board ? board->part(name) : nullptr;
}

std::shared_ptr<kit::bitmapClip> Game215::holder(int side, int slot) const
{
    // Slots count from 0 and the art's names from 1, so slot 0 is mcSpot1.
    return boardPart(side, "mcCartouche.mcSpot" + std::to_string(slot + 1));
}

void Game215::spotOrder()
{
    const auto& spots = vPictureList[size_t(vPictureNum)];
    std::vector<int> left(spots.size());
    std::iota(left.begin(), left.end(), 0);
    std::vector<int> order;
    while (!left.empty()) {
        const size_t k = std::min(left.size() - 1, size_t(std::floor(double(left.size()) * chance())));
        order.push_back(left[k]);
        left.erase(left.begin() + std::ptrdiff_t(k));
    }
    // Both sides get the same order, so a slot number means the same spot on either board and
    // scoreRound can compare slot with slot. Slots beyond the picture's spots fall back to index
    // 0.
    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot < kPieces; ++slot)
            vBCSpotList[side][size_t(slot)] = slot < int(order.size()) ? order[size_t(slot)] : 0;
}

void Game215::fillSlots()
{
    // Needs vPictureNum and the order from spotOrder, which must both be set for the new picture
    // first. An index outside the spots, as with an empty picture, leaves the slot without a
    // cut-out and with its goal at the origin.
    const auto& spots = vPictureList[size_t(vPictureNum)];
    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot < kPieces; ++slot) {
            const int s = vBCSpotList[side][size_t(slot)];
            auto& overlay = vSpotList[side][size_t(slot)];
            auto& cut = vCutList[side][size_t(slot)];
            // The former picture's cut-out has to leave the overlay, or it would still be drawn
            // above the new one, which goes in at index 0.
            if (cut) cut->removeFromParent();
            cut = s < int(spots.size()) ? kit::bitmapClip::create(image(spots[size_t(s)].vName), "stop", false) : nullptr;
            if (cut && overlay) overlay->addChildAt(cut, 0);
            vTouchID[side][size_t(slot)] = -1;
            vEndPosition[side][size_t(slot)] = s < int(spots.size()) ? spots[size_t(s)].vPoint : Vec2{};
        }
}

void Game215::initGameGrafDone()
{
    for (int side = 0; side < 2; ++side) {
        auto board = kit::bitmapClip::create(image("game_bg"), "stop", false);
        if (side == 0) {
            // Side 0's board starts at the centre line and runs down; side 1's hangs from the same
            // line at the right edge and is turned, so it runs up and faces the player opposite.
            board->setPosition(0, kHalf);
        } else {
            board->setPosition(kFieldW, kHalf);
            board->setRotation(180);
        }
        vGame->addChild(board);
        vBCBG[side] = board;
    }
    vBCTimer = kit::bitmapClip::create(image("timer"), "stop", false);
    vBCTimer->setPosition(0, kHalf);
    vGame->addChild(vBCTimer);

    for (int side = 0; side < 2; ++side) {
        if (auto tray = boardPart(side, "mcCartouche")) tray->gotoAndStop(vLevel[side]);
        for (int slot = 0; slot < kPieces; ++slot) {
            auto h = holder(side, slot);
            // The tray place is recorded now, before a drag or the glide moves the holder; later
            // rounds and the computer's drags start again from this value.
            vStartPosition[side][size_t(slot)] = h ? Vec2{h->x(), h->y()} : Vec2{};
            auto overlay = kit::bitmapClip::create(image("spot"), "stop", false);
            // Both come from the same art: frame 1 lies over the player's own piece, frame 2 is
            // the marker that shows on the other side's board where the piece is being put.
            overlay->gotoAndStop(1);
            auto marker = kit::bitmapClip::create(image("spot"), "stop", false);
            marker->gotoAndStop(2);
            vSpotList[side][size_t(slot)] = overlay;
            vSpotShadowList[side][size_t(slot)] = marker;
        }
    }

    vPictureNum = vPictureOrderList.front();
    vPictureOrderList.erase(vPictureOrderList.begin());
    spotOrder();
    fillSlots();
    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot < kPieces; ++slot) {
            auto& overlay = vSpotList[side][size_t(slot)];
            if (auto h = holder(side, slot)) h->addChild(overlay);
            overlay->setVisible(false);
            auto& marker = vSpotShadowList[side][size_t(slot)];
            if (auto bg = boardPart(1 - side, "mcBG")) bg->addChild(marker);
            marker->setVisible(false);
        }

    for (int side = 0; side < 2; ++side) {
        auto picture = newPicture();
        vMCPic[side] = picture;
        if (picture) vBCBG[side]->addChildAt(picture, 1);
    }
    updateCover();

    for (int side = 0; side < 2; ++side) {
        auto puppet = ModeLink::get().puppet(side, MyPuppet::ANIM_IDLE);
        vPuppet[side] = puppet;
        if (!puppet) continue;
        puppet->setScale(vPuppetScale);
        if (auto spot = boardPart(side, "mcCartouche.mcPuppet")) spot->addChild(puppet);
    }
    onGameReady();
}

void Game215::showHandHelp()
{
    for (int side = 0; side < 2; ++side) {
        if (!sideNeedHelp(side)) continue;
        const auto& slide = kHelpSlides[vHelp[side] ? 0 : 1];
        Vec2 from{slide[0].x * kFieldW, slide[0].y * kFieldH};
        Vec2 to{slide[1].x * kFieldW, slide[1].y * kFieldH};
        if (side == 1) {
            from = {kFieldW - from.x, kFieldH - from.y};
            to = {kFieldW - to.x, kFieldH - to.y};
        }
        vInterface->handSlide(side, from, to, 1);
        vHelp[side] = !vHelp[side];
    }
}

void Game215::onStartGame()
{
    vTotalScore = {0, 0};
    vPhase = "look";
    startGame();
}

// Geometry ------------------------------------------------------------------------------------

// Board coordinates are exact: side 0's page is shifted to the lower half, side 1's turned
// about the field's centre, and the shelf and the marker layer carry no transform of their own
// beyond an offset; so equal placements on both pages give equal numbers.
Vec2 Game215::fieldToBoard(int side, Vec2 p)
{
    // The two sides' ranges meet at y 0 on the centre line. For side 1 the mapping is a half turn
    // and so its own inverse, which is why boardToField has the same formula there.
    return side == 0 ? Vec2{p.x, p.y - kHalf} : Vec2{kFieldW - p.x, kHalf - p.y};
}

Vec2 Game215::boardToField(int side, Vec2 p)
{
    return side == 0 ? Vec2{p.x, p.y + kHalf} : Vec2{kFieldW - p.x, kHalf - p.y};
}

Vec2 Game215::partOffset(int side, const std::string& name) const
{
    auto part = boardPart(side, name);
    return part ? Vec2{part->x(), part->y()} : Vec2{};
}

Vec2 Game215::holderOnBoard(int side, int slot) const
{
    auto h = holder(side, slot);
    if (!h) return {};
    // The holder's position is relative to the tray, so the tray's offset is added to make it
    // comparable with a spot's place on the board.
    const Vec2 tray = partOffset(side, "mcCartouche");
    return {h->x() + tray.x, h->y() + tray.y};
}

Vec2 Game215::traySlotInField(int side, int slot) const
{
    const Vec2 tray = partOffset(side, "mcCartouche");
    const Vec2 p = vStartPosition[side][size_t(slot)];
    return boardToField(side, {p.x + tray.x, p.y + tray.y});
}

Vec2 Game215::truePlaceInField(int side, int slot) const
{
    return boardToField(side, vEndPosition[side][size_t(slot)]);
}

// The phases ----------------------------------------------------------------------------------

void Game215::setPictureAlpha(double a0, double a1)
{
    if (vMCPic[0]) vMCPic[0]->setAlpha(a0);
    if (vMCPic[1]) vMCPic[1]->setAlpha(a1);
}

void Game215::updateCover()
{
    // Drawing cost: the page is drawn only where the snapshot does not hide it wholly, and a
    // snapshot faded to nothing is not drawn at all.
    for (int side = 0; side < 2; ++side) {
        auto& picture = vMCPic[side];
        const double a = picture ? picture->alpha() : 0;
        if (picture) picture->setVisible(a > 0);
        if (auto page = boardPart(side, "mcFrame")) page->setVisible(a < 1);
    }
}

void Game215::showMarkers(bool visible)
{
    for (int side = 0; side < 2; ++side)
        if (auto bg = boardPart(side, "mcBG")) bg->setVisible(visible);
}

void Game215::onFrame(double)
{
    // phaseStep reads the front duration, so an empty list, as after the last round, has to stop
    // here. The cover is updated second because the phases change the pictures' alpha.
    if (!isRunning() || vTimerList.empty()) return;
    phaseStep();
    updateCover();
}

void Game215::phaseStep()
{
    // The phases share one scheme: e is the time since the phase began and L its length. When a
    // phase ends, vTimerDif is set to now and its entry dropped, so that the next frame starts the
    // following phase near 0.
    const int L = vTimerList.front();
    const double e = double(now() - vTimerDif);
    auto bar = vBCTimer ? vBCTimer->part("mcBar") : nullptr;

    if (vPhase == "look") {
        if (e <= L) {
            if (bar) bar->setScaleX(1 - e / L);
            if (e > L - kFadeMs) {
                const double k = (e - (L - kFadeMs)) / kFadeMs;
                double alpha[2];
                // Over the last kFadeMs, k runs from 0 to 1. A side with a handicap keeps half the
                // picture: midway it stands at 0.75 where the other is at 0.5.
                for (int side = 0; side < 2; ++side) alpha[side] = getHandicap(side) > 0 ? 1 - 0.5 * k : 1 - k;
                setPictureAlpha(alpha[0], alpha[1]);
            }
            if (vTuto) {
                // The first round shows where the pieces come from: they stand on their true
                // places, then glide into the tray over the last second.
                const double k = e > L - kFadeMs ? (e - (L - kFadeMs)) / kFadeMs : 0;
                for (int side = 0; side < 2; ++side)
                    for (int slot = 0; slot < kPieces; ++slot) {
                        auto h = holder(side, slot);
                        if (!h) continue;
                        const Vec2 tray = partOffset(side, "mcCartouche");
                        const Vec2 place = vEndPosition[side][size_t(slot)];
                        // True places are board coordinates while a holder sits in the tray, so
                        // the tray's offset is taken off before the two ends are blended.
                        const Vec2 from{place.x - tray.x, place.y - tray.y};
                        const Vec2 to = vStartPosition[side][size_t(slot)];
                        h->setPosition(from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k);
                        h->setScale(1 - (1 - kTrayScale) * k);
                        vSpotList[side][size_t(slot)]->setVisible(e > L - kFadeMs);
                    }
            }
            return;
        }
        vTimerDif = now();
        vTimerList.erase(vTimerList.begin());
        if (bar) {
            bar->setScaleX(0);
            bar->gotoAndStop(2);
        }
        vPhase = "game";
        // From here on the glide is off: in later rounds the overlays stay hidden until this same
        // step shows them in the tray.
        vTuto = false;
        for (int side = 0; side < 2; ++side)
            for (int slot = 0; slot < kPieces; ++slot) {
                vSpotList[side][size_t(slot)]->setVisible(true);
                if (auto h = holder(side, slot)) {
                    // Sets the exact tray place and scale, as the last glide frame may have fallen
                    // short of k = 1. The computer also goes by the scale to tell which pieces
                    // have not been picked up.
                    const Vec2 p = vStartPosition[side][size_t(slot)];
                    h->setPosition(p.x, p.y);
                    h->setScale(kTrayScale);
                }
            }
        return;
    }

    if (vPhase == "game") {
        if (e <= L) {
            if (bar) bar->setScaleX(e / L);
            for (int side = 0; side < 2; ++side) {
                const int h = getHandicap(side);
                if (h <= 0) continue;
                // The half-shown picture fades out over kHandicapFadeMs for each handicap point:
                // with handicap 2 it is at 0.25 after kHandicapFadeMs and gone after twice that.
                const double span = kHandicapFadeMs * h;
                const double a = 0.5 - 0.5 * std::min(e, span) / span;
                if (vMCPic[side]) vMCPic[side]->setAlpha(a);
            }
            return;
        }
        // scoreRound itself restarts the clock and drops the game phase's entry, so this branch
        // must not do it again, unlike the other two.
        scoreRound();
        vPhase = "end";
        return;
    }

    if (vPhase == "end") {
        if (e < L) return;
        vTimerDif = now();
        vTimerList.erase(vTimerList.begin());
        puppetsReact();
        // An empty list means the last picture is done; gameOver matches none of the branches, so
        // nothing moves after it.
        if (!vTimerList.empty()) {
            vPhase = "look";
            nextPicture();
        } else {
            vPhase = "gameOver";
        }
    }
}

void Game215::scoreRound()
{
    setPictureAlpha(0.5, 0.5);
    showMarkers(false);
    vTimerDif = now();
    vTimerList.erase(vTimerList.begin());

    // The distances of both sides are taken first, because winning or losing a slot depends on the
    // two values together.
    PerSide<std::array<double, kPieces>> d{};
    for (int side = 0; side < 2; ++side) {
        vScore[side] = 0;
        for (int slot = 0; slot < kPieces; ++slot) {
            const Vec2 at = holderOnBoard(side, slot);
            const Vec2 goal = vEndPosition[side][size_t(slot)];
            d[side][size_t(slot)] = std::hypot(at.x - goal.x, at.y - goal.y);
            vScore[side] += d[side][size_t(slot)];
        }
    }

    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot < kPieces; ++slot) {
            // Strictly nearer wins: on equal distances both sides get the losing burst, and side
            // 0's perfect game is gone.
            const bool win = d[side][size_t(slot)] < d[1 - side][size_t(slot)];
            if (!win && side == 0) vPerfect = false;
            auto h = holder(side, slot);
            auto art = image(win ? "particle_win" : "particle_lose");
            if (!h || !art) continue;
            kit::particleManager::getInstance().showParticles(
                *vGame, std::static_pointer_cast<DisplayObject>(h), art,
                {.power = kBurstPower, .side = side, .fast = win, .sided = false, .spin = true, .endless = false,
                 .speed = kBurstSpeed});
        }

    if (vScore[0] > vScore[1]) {
        showLabel(0, "looser");
        showLabel(1, "winner");
        sfxGood();
    } else if (vScore[0] < vScore[1]) {
        showLabel(0, "winner");
        showLabel(1, "looser");
        sfxGood();
    } else {
        showLabel(0, "tie");
        showLabel(1, "tie");
        sfxBad();
    }

    // The smaller sum takes the round, and a tie gives both sides a point: sums of 95 and 120
    // score for side 0 alone.
    if (vScore[0] <= vScore[1]) ++vTotalScore[0];
    if (vScore[1] <= vScore[0]) ++vTotalScore[1];
    // Both at once: a side reaching its target closes the scores, and a shared third round
    // must reach both targets together.
    vInterface->setScore(vTotalScore[0], vTotalScore[1]);
}

void Game215::showLabel(int side, const std::string& key)
{
    auto art = image(key);
    if (!art) return;
    // The label is drawn at twice the resolution and shown at twice the size; the holder
    // lets the interface's grow act on top of that.
    auto label = Sprite::make();
    auto clip = kit::bitmapClip::create(art, "stop", false);
    clip->setScale(2);
    label->addChild(clip);
    const Vec2 at = side == 0 ? kLabel0 : kLabel1;
    vInterface->addInfoVanish(label, at.x, at.y, side == 0 ? 0 : 180);
    vLabels.push_back(label);
}

void Game215::puppetsReact()
{
    // The game's own reaction after each round, the last one too: whoever leads (both when
    // level) is glad, the other sorry; no win or lose loop follows at the end.
    auto react = [](const std::shared_ptr<MyPuppet>& puppet, bool good) {
        if (!puppet) return;
        if (good)
            puppet->animGood();
        else
            puppet->animBad();
    };
    const bool level = vTotalScore[0] == vTotalScore[1];
    react(vPuppet[0], level || vTotalScore[0] > vTotalScore[1]);
    react(vPuppet[1], level || vTotalScore[1] > vTotalScore[0]);
}

void Game215::nextPicture()
{
    if (vPictureOrderList.empty()) return;
    vPictureNum = vPictureOrderList.front();
    vPictureOrderList.erase(vPictureOrderList.begin());
    spotOrder();
    fillSlots();
    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot < kPieces; ++slot) {
            // The holders still stand where they were dropped, so they go back to the tray and its
            // scale; without that the computer would take them for pieces already moved.
            if (auto h = holder(side, slot)) {
                const Vec2 p = vStartPosition[side][size_t(slot)];
                h->setPosition(p.x, p.y);
                h->setScale(kTrayScale);
            }
            vSpotList[side][size_t(slot)]->setVisible(false);
            auto& marker = vSpotShadowList[side][size_t(slot)];
            if (auto bg = boardPart(1 - side, "mcBG")) bg->addChild(marker);
            marker->setVisible(false);
        }
    for (int side = 0; side < 2; ++side) {
        if (vMCPic[side]) vMCPic[side]->removeFromParent();
        auto picture = newPicture();
        vMCPic[side] = picture;
        if (picture) vBCBG[side]->addChildAt(picture, 1);
    }
    if (auto bar = vBCTimer ? vBCTimer->part("mcBar") : nullptr) bar->gotoAndStop(1);
    showMarkers(true);
    updateCover();
}

// Touches -------------------------------------------------------------------------------------

int Game215::slotOfTouch(int side, int id) const
{
    for (int slot = 0; slot < kPieces; ++slot)
        if (vTouchID[side][size_t(slot)] == id) return slot;
    return -1;
}

void Game215::dragTo(int side, int slot, Vec2 fieldPoint)
{
    // The clamp works in field coordinates and so has to come before the change to the board. The
    // result becomes the holder's origin, with no offset kept from where the finger took hold.
    const Vec2 p = fieldToBoard(side, clampToSide(side, fieldPoint));
    auto h = holder(side, slot);
    if (!h) return;
    const Vec2 tray = partOffset(side, "mcCartouche");
    h->setPosition(p.x - tray.x, p.y - tray.y);
    placeMarker(side, slot, p);
}

void Game215::placeMarker(int side, int slot, Vec2 boardPoint)
{
    // The same coordinates in the other page's marker layer as in one's own.
    auto& marker = vSpotShadowList[side][size_t(slot)];
    if (!marker) return;
    // As the two boards are turned against each other, equal board coordinates show the rival the
    // same place on the picture as the player sees.
    const Vec2 layer = partOffset(side, "mcBG");
    marker->setPosition(boardPoint.x - layer.x, boardPoint.y - layer.y);
}

void Game215::onEventDown(const MyTouch& touch)
{
    if (vPhase != "game") return;
    const int side = sideOf(touch.y);
    if (side < 0) return;
    const Vec2 p = clampToSide(side, {touch.x, touch.y});
    for (int slot = 0; slot < kPieces; ++slot) {
        auto h = holder(side, slot);
        // Slots are tried in number order, so where two pieces overlap the lower slot is taken,
        // even if the other is drawn above it.
        if (!h || !h->getBounds(vGame.get()).contains(p.x, p.y)) continue;
        vTouchID[side][size_t(slot)] = touch.id;
        // Scale 1 shows the piece at its true size; the computer also reads it as the sign that a
        // slot has been dealt with.
        h->setScale(1);
        if (auto* tray = h->parent()) tray->setChildIndex(h.get(), tray->numChildren() - 1);
        // The marker goes to the finger at once, while the piece itself changes place only with
        // the first move or the release.
        placeMarker(side, slot, fieldToBoard(side, p));
        vSpotShadowList[side][size_t(slot)]->setVisible(true);
        sfxTap();
        return;
    }
}

void Game215::onEventMove(const MyTouch& touch)
{
    if (vPhase != "game") return;
    for (int side = 0; side < 2; ++side) {
        const int slot = slotOfTouch(side, touch.id);
        if (slot < 0) continue;
        dragTo(side, slot, {touch.x, touch.y});
        return;
    }
}

void Game215::onEventUp(const MyTouch& touch)
{
    if (vPhase != "game") return;
    for (int side = 0; side < 2; ++side) {
        const int slot = slotOfTouch(side, touch.id);
        if (slot < 0) continue;
        // The release point is applied like a move before the slot is freed. A touch still held
        // when the phase ends is ignored from then on, and fillSlots clears its id for the next
        // picture.
        dragTo(side, slot, {touch.x, touch.y});
        vTouchID[side][size_t(slot)] = -1;
        sfxRelease();
        return;
    }
}

// The computer ------------------------------------------------------------------------------

void Game215::onFrameIA(double)
{
    const int64_t t = now();
    if (t < vIAWaitTimer) return;
    // The next pause is drawn before the phase is looked at, so the draws go on outside the game
    // phase too, and a drag starts only if a pause runs out within it.
    vIAWaitTimer = t + vIAWait + int64_t(std::lround(chance() * vIAWaitRandom));
    if (vPhase != "game") return;
    for (int slot = 0; slot < kPieces; ++slot) {
        auto h = holder(1, slot);
        // A slot at scale 1 has been picked up before and is passed over; the first one left is
        // dragged, so one pause gives at most one drag.
        if (!h || h->scaleX() == 1) continue;
        iaFullDrag(traySlotInField(1, slot), truePlaceInField(1, slot), kIADragSeconds);
        return;
    }
}

// The end -----------------------------------------------------------------------------------

void Game215::onEndGame(int winner)
{
    setPictureAlpha(0.5, 0.5);
    showMarkers(false);
    // The round labels stop where they are and stay until the result curtain covers them.
    for (auto& weak : vLabels)
        if (auto label = weak.lock()) Runtime::get().tweens().killTweensOf(label.get());
    vLabels.clear();
    updateCover();
    // The achievement needs a win by side 0 with vPerfect still set, and a single slot where side
    // 0 was not strictly nearer has cleared it.
    if (winner == 0 && vPerfect) submitAchieve();
}

void Game215::addHashState(StateHash& hash) const
{
    hash.add(vPhase, vPictureNum, int64_t(vTimerDif), int(vTimerList.size()), vTuto, vPerfect,
             int64_t(vIAWaitTimer));
    for (int side = 0; side < 2; ++side) {
        hash.add(vScore[side], vTotalScore[side]);
        for (int slot = 0; slot < kPieces; ++slot) {
            hash.add(vBCSpotList[side][size_t(slot)], vTouchID[side][size_t(slot)]);
        }
    }
    // The pictures still to come are part of the state, since they decide the rounds ahead.
    for (int p : vPictureOrderList) hash.add(p);
}

} // namespace vyra::game215
