// vyra-puppet-sheet: contact sheets of the puppets as the game shows them.
//
//   vyra-puppet-sheet ART_DIR OUT_DIR
//
// Writes into OUT_DIR:
//   puppets.png   every puppet (eight players wearing drawn faces, three robots) in every
//                 animation, a few frames of each, converted and played as in a game
//   quarter.png   each puppet waiting, winning and losing at a quarter of its size
//   hues.png      each player puppet at five hues
//   faces.png     the 32 drawn faces, normal, happy and sad, as worn in a puppet's head
//   icons.png     the player icons and the puppet-choice pictures
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Global.hpp"
#include "Tools/camera/GetCamera.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "Tools/store/VYRA_User.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/app/Clock.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"

namespace {

using namespace vyra;

// Steps one Runtime through simulated sixtieths of a second and stamps live puppets into
// BitmapData sheets, which are saved as PNGs. Conversions report through callbacks, so main starts
// one and then calls until, which ticks the runtime until a flag is set or a tick limit runs out.
// The eleven users built first serve later sheets too: the players' faces go into the hue sheet
// and all their icons into the last one. A puppet is put on the stage, awaited until visible,
// stamped and removed before the next takes its place.
constexpr int kCellW = 100;
constexpr int kCellH = 240;
constexpr int kCaption = 22;
constexpr uint32_t kPaper = 0xfffff6e3;
constexpr uint32_t kInk = 0x2b1b3d;

ManualClock* gClock = nullptr;

// The clock moves before the tick, so each tick sees a time about 16.7 ms later than the one
// before. gClock is used unchecked and must be set before the first call.
void ticks(int n)
{
    for (int i = 0; i < n; ++i) {
        gClock->advance(1000.0 / 60.0);
        Runtime::get().pumpEvents();
        Runtime::get().tick();
    }
}

// Tests done before each tick, so a condition that already holds costs no time. Running out of
// ticks is not reported; the caller simply carries on. The default limit is about 333 simulated
// seconds.
template <class F>
void until(F done, int limit = 20000)
{
    for (int i = 0; i < limit && !done(); ++i) ticks(1);
}

void caption(BitmapData& sheet, const std::string& text, double x, double y, double w)
{
    TextField tf;
    TextFormat fmt;
    fmt.font = "_sans";
    fmt.size = 13;
    fmt.color = kInk;
    fmt.align = TextAlign::Center;
    tf.setFormat(fmt);
    tf.setBox(w, kCaption);
    tf.setText(text);
    sheet.draw(tf, Matrix::translation(x, y));
}

/// Draws an object with its origin at (x, y) scaled by s.
void stamp(BitmapData& sheet, const DisplayObject& o, double x, double y, double s)
{
    sheet.draw(o, Matrix{s, 0, 0, s, x, y});
}

// Gives one drawn face as text, where expr is 0 for normal, 1 for happy and 2 for sad. The text is
// empty if the clip is not found or the callback has not run by the end of the wait.
std::string faceText(int person, int expr)
{
    auto clip = Runtime::get().library().create("nocam_face_0" + std::to_string(person / 8 + 1));
    if (!clip) return {};
    // Person k of a clip: frames 3k + 1 happy, 3k + 2 sad, 3k + 3 normal.
    static constexpr int kFrameOf[] = {3, 1, 2};
    // Person 13 is in nocam_face_02 at place 13 % 8 = 5, so happy is frame 3 * 5 + 1 = 16, sad 17
    // and normal 18.
    clip->gotoAndStop(3 * (person % 8) + kFrameOf[expr]);
    auto holder = std::make_shared<Sprite>();
    holder->addChild(clip);
    std::string out;
    bool done = false;
    GetCamera::create()->convertJPGtoBlob(holder, [&](bool, const std::string& t) {
        out = t;
        done = true;
    });
    until([&] { return done; });
    return out;
}

// from and to are the frame labels that bound the animation; equal labels mean a single pose. face
// is passed to changeFace, numbered like expr in faceText.
struct Anim {
    const char* name;
    const char* from;
    const char* to;
    int face;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vyra-puppet-sheet ART_DIR OUT_DIR\n");
        return 2;
    }
    const std::string art = argv[1], outDir = argv[2];
    Runtime rt(RuntimeOptions{.width = 64, .height = 64, .resizable = false});
    auto clock = std::make_unique<ManualClock>();
    // Taken before the move, which leaves clock null; the ManualClock itself stays at the same
    // address.
    gClock = clock.get();
    rt.setClock(std::move(clock));
    rt.library().addFolder(art);
    Global::vResolution = 1;

    // Eight players wearing drawn faces, and the three computer players.
    std::vector<std::shared_ptr<VYRA_User>> users;
    for (int n = 0; n < 8; ++n) {
        auto u = std::make_shared<VYRA_User>(n + 1, "P" + std::to_string(n + 1));
        // Persons 1, 5, 9 and so on to 29: two from each of the four face clips, so no two players
        // share a face.
        const int person = n * 4 + 1;
        u->setPuppetData(n, 0, faceText(person, 0), faceText(person, 1), faceText(person, 2));
        users.push_back(u);
    }
    for (int level = 1; level <= 3; ++level) {
        // Ids -1 to -3 cannot clash with the players' 1 to 8.
        auto u = std::make_shared<VYRA_User>(-level, "IA");
        u->setIA(level);
        users.push_back(u);
    }
    bool ready = false;
    MyPuppet::prepareUsers(users, [&] { ready = true; });
    until([&] { return ready; });

    // The order matters: apart from good, bad and button, an entry is started by its position
    // here, so win, the fifth, is playAnim(4). Inserting or moving an entry changes the numbers
    // passed.
    const std::vector<Anim> anims = {
        {"icon", "icon", "icon", 0},     {"wait", "wait", "wait", 0},   {"idle", "idle", "idle_end", 0},
        {"vs", "vs", "vs_end", 0},       {"win", "win", "win_end", 1},  {"win2", "win2", "win2_end", 1},
        {"lose", "lose", "lose_end", 2}, {"lose2", "lose2", "lose2_end", 2}, {"button", "button", "button_end", 1},
        {"good", "good", "good_end", 1}, {"bad", "bad", "bad_end", 2},
    };
    constexpr int kSamples = 5;
    const double s = 0.36;
    // One column for the row's name, five for each of the nine animations that span a range, and
    // one each for icon and wait: 1 + 9 * 5 + 2 = 48.
    const int cols = 1 + (int(anims.size()) - 2) * kSamples + 2;
    BitmapData sheet(cols * kCellW + int(anims.size()) * 20 + 2 * kCellW, int(users.size()) * kCellH, false, kPaper);
    for (size_t row = 0; row < users.size(); ++row) {
        auto puppet = users[row]->getPuppet(1);
        rt.stage().addChild(puppet);
        // Waits at most 600 ticks, 10 simulated seconds, then goes on with the row either way.
        until([&] { return puppet->visible(); }, 600);
        auto& player = *puppet->vPuppet;
        // With no vPuppetObject the map is empty, so each animation of the row is skipped and only
        // the row's name is drawn.
        const auto labels = player.vPuppetObject ? *player.vPuppetObject->vLabelsDictionary
                                                 : std::map<std::string, int>{};
        double x = 110;
        // The puppet's origin is 40 above the bottom of its row, at 200 in row 0, which leaves
        // room for the captions below it.
        const double y = row * kCellH + kCellH - 40;
        caption(sheet, MyPuppet::clipClass(*users[row]), 0, y + 8, 120);
        for (auto& a : anims) {
            auto f0 = labels.find(a.from), f1 = labels.find(a.to);
            if (f0 == labels.end() || f1 == labels.end()) continue;
            const int n = a.from == std::string(a.to) ? 1 : kSamples;
            // Start the animation (its first frame's actions run), then show frames of it.
            const std::string name = a.name;
            if (name == "good") puppet->animGood(true);
            else if (name == "bad") puppet->animBad(true);
            else if (name == "button") puppet->animButtonPress();
            else puppet->playAnim(int(&a - anims.data()));
            puppet->changeFace(a.face);
            for (int k = 0; k < n; ++k) {
                // Spreads the samples evenly, both ends included: labels at 10 and 30 give frames
                // 11, 16, 21, 26 and 31. For a single pose, max keeps the divisor from being 0.
                const int frame = f0->second + 1 + (f1->second - f0->second) * k / std::max(1, n - 1);
                player.gotoAndStop(frame);
                stamp(sheet, *puppet, x + 50, y, s);
                if (k == 0) caption(sheet, a.name, x, y + 8, 100);
                x += kCellW;
            }
            x += 20;
        }
        puppet->removeFromParent();
        ticks(2);
    }
    sheet.savePng(outDir + "/puppets.png");

    // At a quarter of their size, as many games show them: wait, win, lose.
    BitmapData quarter(int(users.size()) * 3 * 80 + 40, 190, false, kPaper);
    for (size_t i = 0; i < users.size(); ++i) {
        auto puppet = users[i]->getPuppet(1);
        rt.stage().addChild(puppet);
        until([&] { return puppet->visible(); }, 600);
        // Each user takes 240 pixels: three poses, 80 apart.
        const double x0 = 40 + double(i) * 240;
        puppet->animWait();
        stamp(quarter, *puppet, x0, 175, 0.25);
        puppet->animWin();
        ticks(40); // near the top of the jump, arms up
        stamp(quarter, *puppet, x0 + 80, 175, 0.25);
        puppet->animLose();
        ticks(30);
        stamp(quarter, *puppet, x0 + 160, 175, 0.25);
        puppet->removeFromParent();
        ticks(2);
    }
    quarter.savePng(outDir + "/quarter.png");

    // Hues.
    std::vector<std::shared_ptr<VYRA_User>> hued;
    const int hues[] = {0, -120, -60, 60, 120};
    for (int n = 0; n < 8; ++n)
        for (int h : hues) {
            // The hue term runs from 1 to 5, so ids stay distinct: puppet 2 at hue -120 is 100 +
            // 20 + 1 = 121.
            auto u = std::make_shared<VYRA_User>(100 + n * 10 + (h + 180) / 60, "H");
            u->setPuppetData(n, h, users[size_t(n)]->vFaces[0], users[size_t(n)]->vFaces[1], users[size_t(n)]->vFaces[2]);
            hued.push_back(u);
        }
    // Must be cleared before each new preparation; left true from the last one, it would end the
    // wait at once.
    ready = false;
    MyPuppet::prepareUsers(hued, [&] { ready = true; });
    until([&] { return ready; });
    BitmapData hueSheet(5 * 130 + 40, 8 * 200, false, kPaper);
    // hued was filled puppet by puppet, so i / 5 is the row and i % 5 the hue: i = 12 is puppet 2
    // at hue -60.
    for (size_t i = 0; i < hued.size(); ++i) {
        auto p = hued[i]->getPuppet(1);
        rt.stage().addChild(p);
        until([&] { return p->visible(); }, 600);
        stamp(hueSheet, *p, 80 + double(i % 5) * 130, double(i / 5) * 200 + 180, 0.42);
        if (i / 5 == 0) caption(hueSheet, "hue " + std::to_string(hues[i % 5]), 20 + double(i % 5) * 130, 0, 120);
        p->removeFromParent();
    }
    ticks(2);
    hueSheet.savePng(outDir + "/hues.png");

    // The 32 drawn faces, as worn.
    BitmapData faceSheet(8 * 3 * 62 + 8 * 14, 4 * 190, false, kPaper);
    ready = false;
    // The users made in the loop below are not prepared themselves; they share users[0]'s id 1,
    // puppet 0 and hue 0, and differ in their faces.
    MyPuppet::prepareUsers({users[0]}, [&] { ready = true; });
    until([&] { return ready; });
    for (int person = 0; person < 32; ++person) {
        auto u = std::make_shared<VYRA_User>(1, "F");
        u->setPuppetData(0, 0, faceText(person, 0), faceText(person, 1), faceText(person, 2));
        auto p = u->getPuppet(1);
        rt.stage().addChild(p);
        until([&] { return p->visible(); }, 600);
        for (int e = 0; e < 3; ++e) {
            p->changeFace(e);
            // A person's block is 3 * 62 + 14 = 200 wide. Person 13, sad, is in column 5 of row 1:
            // cx = 1000 + 124 + 34 = 1158, cy = 190 + 160 = 350.
            const double cx = (person % 8) * (3 * 62 + 14) + e * 62 + 34, cy = (person / 8) * 190 + 160;
            stamp(faceSheet, *p, cx, cy, 0.36);
        }
        caption(faceSheet, std::to_string(person + 1), (person % 8) * (3 * 62 + 14), (person / 8) * 190 + 165, 186);
        p->removeFromParent();
        ticks(2);
    }
    faceSheet.savePng(outDir + "/faces.png");

    // Icons and puppet-choice pictures.
    ready = false;
    MyPuppet::prepareUsersIcons(users, [&] { ready = true; });
    until([&] { return ready; });
    ready = false;
    MyPuppet::preparePuppetsIcons([&] { ready = true; });
    until([&] { return ready; });
    BitmapData iconSheet(11 * 110 + 20, 380, false, kPaper);
    for (size_t i = 0; i < users.size(); ++i) {
        auto icon = users[i]->getIcon(1);
        rt.stage().addChild(icon);
        stamp(iconSheet, *icon, 60 + double(i) * 110, 150, 1);
        icon->removeFromParent();
    }
    for (int n = 0; n < 8; ++n) {
        // Keyed by the puppet number as text, "0" to "7", the same numbers the players got in
        // setPuppetData.
        auto conv = Global::vImagesPuppets[std::to_string(n)];
        auto pic = kit::bitmapClip::create(conv, "stop", false);
        stamp(iconSheet, *pic, 60 + n * 110, 360, 0.35);
    }
    iconSheet.savePng(outDir + "/icons.png");
    std::printf("%s: puppets.png hues.png faces.png icons.png\n", outDir.c_str());
    // Emptied here, before the return, while rt still exists.
    Global::destroyCache(Global::vImagesUsers);
    Global::destroyCache(Global::vImagesPuppets);
    MyPuppet::resetAll();
    return 0;
}
