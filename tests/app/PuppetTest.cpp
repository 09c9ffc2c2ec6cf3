// Puppets: looks converted once and shared, hue, faces in the head, the order of preparations,
// faces that cannot be read, purges while a puppet is shown, and the face codec.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Global.hpp"
#include "Tools/camera/GetCamera.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "Tools/store/VYRA_User.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/art/Library.hpp"
#include "platform/codec/Base64.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/RuntimeFixture.hpp"

namespace vyra::test {

namespace {

/// A face text of one flat colour.
std::string solidFace(uint32_t argb, int side = 32)
{
    // The face goes through a lossy JPEG at quality 95 before it becomes text, so tests compare
    // its colours with thresholds and not with exact values.
    BitmapData b(side, side, false, argb);
    return base64::encode(b.encodeJpeg(95));
}

/// The mean straight colour of the opaque pixels of a picture.
struct Mean {
    double r = 0, g = 0, b = 0;
};
Mean meanColour(const BitmapData& pic)
{
    // Pixels with an alpha below 250 are left out, so soft edges do not pull the mean down. If no
    // pixel passes, n stays 0, the division is skipped and the mean is 0, 0, 0.
    Mean m;
    int n = 0;
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) {
            uint32_t p = pic.getPixel32(x, y);
            if ((p >> 24) < 250) continue;
            m.r += (p >> 16) & 255, m.g += (p >> 8) & 255, m.b += p & 255, ++n;
        }
    if (n) m.r /= n, m.g /= n, m.b /= n;
    return m;
}

} // namespace

class PuppetTest : public RuntimeFixture {
protected:
    void SetUp() override
    {
        // The base must be set up first, because the art folder is added to the library of the
        // runtime it provides.
        RuntimeFixture::SetUp();
        Global::reset();
        runtime->library().addFolder(std::string(VYRA_SOURCE_DIR) + "/art/puppets");
    }
    void TearDown() override
    {
        // The caches and the puppet state are static and would reach the next test, so they are
        // emptied here, while the runtime still exists.
        Global::destroyCache(Global::vImagesUsers);
        Global::destroyCache(Global::vImagesPuppets);
        MyPuppet::resetAll();
        RuntimeFixture::TearDown();
    }

    // Without faces given, the three are red, green and blue. The tests below tell expressions
    // apart by these colours: the happy face is the green one, the sad face the blue one.
    std::shared_ptr<VYRA_User> human(int id, int puppet, int hue, std::vector<std::string> faces = {})
    {
        auto u = std::make_shared<VYRA_User>(id, "P" + std::to_string(id));
        if (faces.empty()) faces = {solidFace(0xFFFF0000), solidFace(0xFF00FF00), solidFace(0xFF0000FF)};
        // A short list is padded with empty texts and a longer one is cut, so the three indexes on
        // the next line exist whatever the caller passes.
        faces.resize(3);
        u->setPuppetData(puppet, hue, faces[0], faces[1], faces[2]);
        return u;
    }
    std::shared_ptr<VYRA_User> computer(int level)
    {
        // The id is the negative level. The tests find the look of level 2 under "-2_0" and the
        // icon of level 1 under "-1".
        auto u = std::make_shared<VYRA_User>(-level, "CPU");
        u->setIA(level);
        return u;
    }
    /// Runs ticks until the flag is set (at most `limit`).
    void until(const bool& flag, int limit = 3000)
    {
        // The flag is taken by reference, so a change made by a callback during a tick ends the
        // loop. If it is set on entry, no tick runs.
        for (int i = 0; i < limit && !flag; ++i) ticks(1);
        // A failed assertion leaves this helper only; the test that called it goes on with its
        // next line.
        ASSERT_TRUE(flag);
    }
    void prepare(MyPuppet::Users users)
    {
        bool done = false;
        // When everything is cached the callback runs inside this call, so done may be true before
        // until looks at it.
        MyPuppet::prepareUsers(std::move(users), [&] { done = true; });
        until(done);
    }
    /// The picture of one part of a puppet, drawn alone.
    std::shared_ptr<BitmapData> partPicture(MyPuppet& p, const std::string& part)
    {
        // A missing part, a part without pictures and a missing picture all give null, so callers
        // assert the pointer before they measure it.
        auto clip = p.vPuppet->part(part);
        if (!clip || !clip->vBitmapObject) return nullptr;
        auto bo = clip->vBitmapObject->getBitmapObject(1);
        return bo ? bo->vBD : nullptr;
    }
};

TEST_F(PuppetTest, LookIsConvertedOncePerPuppetAndHueAndShared)
{
    // Four users need three looks: a and b share puppet 0 with hue 0, c has the same puppet at hue
    // 40, and the computer has its own. The cache key is the puppet, an underscore and the hue.
    auto a = human(1, 0, 0), b = human(2, 0, 0), c = human(3, 0, 40), cpu = computer(2);
    prepare({a, b, c, cpu});
    ASSERT_EQ(MyPuppet::vImages.size(), 3u);
    EXPECT_TRUE(MyPuppet::vImages.count("0_0"));
    EXPECT_TRUE(MyPuppet::vImages.count("0_40"));
    EXPECT_TRUE(MyPuppet::vImages.count("-2_0"));
    // Keeping the pointer lets the test check identity later: the look must be the same object
    // after the second preparation, not an equal one converted anew.
    auto look = MyPuppet::vImages["0_0"];

    // Everything cached: the callback comes before prepareUsers returns, and nothing is redone.
    bool again = false;
    MyPuppet::prepareUsers({a, b}, [&] { again = true; });
    EXPECT_TRUE(again);
    EXPECT_EQ(MyPuppet::vImages.size(), 1u); // the purge kept only the listed look
    EXPECT_EQ(MyPuppet::vImages["0_0"], look);

    auto p1 = a->getPuppet(MyPuppet::ANIM_WIN), p2 = b->getPuppet(MyPuppet::ANIM_WIN);
    EXPECT_EQ(p1->look(), look);
    EXPECT_EQ(p2->look(), look);
    EXPECT_FALSE(p1->visible()); // hidden until its faces are in
}

TEST_F(PuppetTest, HueTurnsTheCostumeColours)
{
    auto plain = human(1, 0, 0), turned = human(2, 0, 120);
    prepare({plain, turned});
    // Both puppets are made after prepare has put the looks "0_0" and "0_120" into the cache.
    auto p0 = MyPuppet::create(0, 0), p1 = MyPuppet::create(0, 120);
    auto body0 = partPicture(*p0, "mcBody"), body1 = partPicture(*p1, "mcBody");
    ASSERT_TRUE(body0 && body1);
    Mean m0 = meanColour(*body0), m1 = meanColour(*body1);
    // The fox is orange; a third of a turn makes it green.
    EXPECT_GT(m0.r, m0.g + 40);
    EXPECT_GT(m1.g, m1.r + 20);
    // The face hole keeps its own colours: a photo worn there is not tinted.
    stage().addChild(p1);
    // No expression has been asked for on this puppet, so the composed picture shows the last face
    // added. Its blue must survive although the costume around it is turned by 120.
    p1->addFacesData(turned->vFaces);
    ticks(10);
    ASSERT_FALSE(p1->vBitmapDataFace.empty());
    Mean face = meanColour(*p1->vBitmapDataFace[0]);
    EXPECT_GT(face.b, face.r + 100); // the sad (last) face: blue
}

TEST_F(PuppetTest, FacesComeInAndChangeWithTheRepeatRule)
{
    // One look and three faces of flat colour are enough here: the colour at the centre of the
    // composed picture tells which expression was drawn last.
    auto u = human(1, 1, 0);
    prepare({u});
    bool shown = false;
    auto p = u->getPuppet(MyPuppet::ANIM_WIN, [&] { shown = true; });
    stage().addChild(p);
    until(shown);
    EXPECT_TRUE(p->visible());
    // The callback has to wait for all three faces, even though the animation wears one of them at
    // a time.
    EXPECT_EQ(p->vFacesDataDone, 3);
    ASSERT_EQ(p->vBitmapDataFace.size(), 1u);
    // This is a reference to the composed picture itself. The test paints into it and reads it
    // back, so it relies on changeFace drawing into the same bitmap rather than replacing it.
    auto& comp = *p->vBitmapDataFace[0];
    const int cx = comp.width() / 2, cy = comp.height() / 2;
    auto greenAtCentre = [&] { return ((comp.getPixel32(cx, cy) >> 8) & 255) > 200; };
    EXPECT_TRUE(greenAtCentre()); // win wears the happy face
    // The corners of the square photo lie outside the round hole.
    EXPECT_EQ(comp.getPixel32(0, 0) >> 24, 0u);

    // Applied when asked and on three repeats; the fifth request is ignored.
    p->changeFace(MyPuppet::FACE_HAPPY); // first repeat (animWin asked once)
    for (int repeat = 2; repeat <= 4; ++repeat) {
        // The centre is blacked out before each request so that a redraw can be seen. Without
        // this, an ignored request would leave the old green and look like an applied one. Repeats
        // 2 and 3 bring the green back, while repeat 4 leaves the black.
        comp.setPixel32(cx, cy, 0xFF000000);
        p->changeFace(MyPuppet::FACE_HAPPY);
        EXPECT_EQ(greenAtCentre(), repeat <= 3) << repeat;
    }
    // Another expression is applied at once and ends the run of repeats, which is why the happy
    // face asked for after it is drawn again although the request before had been ignored.
    p->changeFace(MyPuppet::FACE_SAD);
    EXPECT_GT(comp.getPixel32(cx, cy) & 255, 200u);
    comp.setPixel32(cx, cy, 0xFF000000);
    p->changeFace(MyPuppet::FACE_HAPPY);
    EXPECT_TRUE(greenAtCentre());
}

TEST_F(PuppetTest, ComputerPuppetStartsAtOnceWithItsExpressions)
{
    auto cpu = computer(3);
    prepare({cpu});
    bool called = false;
    auto p = cpu->getPuppet(MyPuppet::ANIM_LOSE, [&] { called = true; });
    // No tick has run since getPuppet was called, so the callback must have come from inside that
    // call; a computer has no photos to wait for.
    EXPECT_TRUE(called);
    EXPECT_TRUE(p->visible());
    stage().addChild(p);
    auto head = p->vPuppet->part("mcHead");
    ASSERT_TRUE(head);
    // The frame action at the start of "lose" sends the head to its "lose" expression.
    EXPECT_EQ(head->currentFrame(), 3);
    // The head changes its expression within the call; no tick lies between this line and the
    // check.
    p->animButton();
    EXPECT_EQ(head->currentFrame(), 4); // level 3 waits with its scanning look

    // The button callback runs once, when the press is over.
    int calls = 0;
    // This press follows directly on the one above, which had no callback. The count after two
    // seconds shows that the callback is neither lost nor repeated.
    p->animButton([&] { ++calls; });
    seconds(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(PuppetTest, PreparationsAskedWhileOneRunsAreAnsweredInOrder)
{
    auto a = human(1, 2, 0), b = human(2, 3, 30), cpu = computer(1);
    std::vector<std::string> order;
    // This request starts at once and has to wait for the faces of a human, which keeps it running
    // while the next three are queued behind it.
    MyPuppet::prepareUsersIcons({a, cpu}, [&] { order.push_back("icons"); });
    ASSERT_TRUE(order.empty()); // waits for the faces
    MyPuppet::prepareUsers({a, b}, [&] { order.push_back("looks"); });
    // The snapshots are handed to the callback, one for each of the two users listed, and the
    // callback destroys them itself.
    MyPuppet::prepareUsersHome({b, cpu}, [&](MyPuppet::Snapshots snaps) {
        order.push_back("home:" + std::to_string(snaps.size()));
        for (auto& [id, conv] : snaps) conv->destroyAll();
    });
    // Started from a callback while others wait: it goes after them.
    MyPuppet::preparePuppetsIcons([&] {
        order.push_back("choice");
        MyPuppet::prepareUsers({a}, [&] { order.push_back("looks again"); });
    });
    // Four preparations have been asked for; the first is running and does not count as pending,
    // which leaves three.
    EXPECT_EQ(MyPuppet::pendingCount(), 3u);
    // The condition is a size and not a flag, so the bounded loop is written out here. The fifth
    // entry comes from the request made inside the "choice" callback.
    for (int i = 0; i < 3000 && order.size() < 5; ++i) ticks(1);
    EXPECT_EQ(order, (std::vector<std::string>{"icons", "looks", "home:2", "choice", "looks again"}));
    // Icons are cached under the id of the user as text, so the human with id 1 and the computer
    // with id -1 do not collide.
    EXPECT_TRUE(Global::vImagesUsers.count("1"));
    EXPECT_TRUE(Global::vImagesUsers.count("-1"));
    EXPECT_EQ(Global::vImagesPuppets.size(), 8u);

    // Icons: twice the scale, twice the size; a missing one is the caller's error.
    auto i1 = a->getIcon(1), i2 = a->getIcon(2);
    // The tolerance of 1 allows for the rounding of picture sizes to whole pixels.
    EXPECT_NEAR(i2->width(), 2 * i1->width(), 1);
    // User b took part in the looks and the home pictures but not in the icons, so there is
    // nothing to hand out and getIcon throws instead of returning null.
    EXPECT_THROW(b->getIcon(), std::runtime_error);
}

TEST_F(PuppetTest, FacesThatCannotBeReadStillCallBackWithAPlainFace)
{
    struct Case {
        const char* what;
        std::vector<std::string> faces;
    };
    // "QUJD" is valid base64 but decodes to the three bytes ABC, which are no JPEG, so the first
    // case fails in two ways: one text at the decoding of the text, another at the decoding of the
    // picture. The last two cases give one face too few and one too many.
    const std::vector<Case> cases = {
        {"damaged text", {"not base64 at all!", solidFace(0xFF00FF00), "QUJD"}},
        {"empty texts", {"", "", ""}},
        {"two faces", {solidFace(0xFFFF0000), solidFace(0xFF00FF00)}},
        {"four faces", {solidFace(0xFFFF0000), solidFace(0xFF00FF00), solidFace(0xFF0000FF), "x"}},
    };
    // The look is prepared once; each case then makes its own puppet from it.
    prepare({human(1, 4, 0)});
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = MyPuppet::create(4, 0);
        stage().addChild(p);
        bool called = false;
        p->addFacesData(c.faces, [&] { called = true; });
        EXPECT_FALSE(p->visible());
        until(called);
        EXPECT_TRUE(p->visible());
        // The list ends with three entries whatever was given: the missing third face is filled in
        // and the fourth text is left out.
        EXPECT_EQ(p->vFaces.size(), 3u);
        for (auto& f : p->vFaces) ASSERT_TRUE(f);
        // Even with three empty texts the first face has to be a real picture, not a placeholder
        // of one pixel.
        EXPECT_GT(p->vFaces[0]->width(), 1);
        p->removeFromParent();
    }
}

TEST_F(PuppetTest, LookStillShownSurvivesAPurgeAndGoesWithItsLastPuppet)
{
    auto a = human(1, 5, 0), b = human(2, 6, 0);
    prepare({a});
    // Holding the look here keeps the object alive after it has left the cache, so the test can
    // still ask whether its bitmaps exist.
    auto look = MyPuppet::vImages["5_0"];
    auto shown = MyPuppet::create(5, 0);
    stage().addChild(shown);
    // Preparing b alone purges the look "5_0" from the cache. Its bitmaps must stay, because a
    // puppet on the stage still draws from them.
    prepare({b});
    EXPECT_FALSE(MyPuppet::vImages.count("5_0"));
    EXPECT_TRUE(look->hasBitmaps());
    ticks(3);
    EXPECT_TRUE(look->hasBitmaps());

    // Moved from one layer to another within a tick: still the same puppet.
    auto layer = std::make_shared<Sprite>();
    stage().addChild(layer);
    // Adding the puppet to the layer takes it off the stage for a moment. A release at that very
    // moment would free the bitmaps of a puppet that is still shown, so leaving has to be judged
    // later.
    layer->addChild(shown);
    ticks(2);
    EXPECT_FALSE(shown->released());
    EXPECT_TRUE(look->hasBitmaps());

    // With its last puppet gone and no entry in the cache, the look gives up its bitmaps after the
    // ticks. The pointer held by the test does not prevent this: it keeps the object, not the
    // pictures.
    shown->removeFromParent();
    ticks(2);
    EXPECT_TRUE(shown->released());
    EXPECT_FALSE(look->hasBitmaps());
}

TEST_F(PuppetTest, CodecRoundTripsAFaceAtTheFittingScale)
{
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        // The resolution decides the size of the encoded picture. A face of 128 units gives about
        // 128 pixels at scale 1 and about 256 at scale 2, with 2 pixels of tolerance.
        Global::vResolution = scale;
        auto clip = runtime->library().create("nocam_face_02");
        ASSERT_TRUE(clip);
        clip->gotoAndStop(4);
        auto holder = std::make_shared<Sprite>();
        holder->addChild(clip);
        std::string text;
        bool encoded = false;
        GetCamera::create()->convertJPGtoBlob(holder, [&](bool ok, const std::string& t) {
            EXPECT_TRUE(ok);
            text = t;
            encoded = true;
        });
        EXPECT_FALSE(encoded); // never inside the call
        until(encoded);
        ASSERT_FALSE(text.empty());
        // Some base64 encoders break their lines; this text must come as a single one.
        EXPECT_EQ(text.find('\n'), std::string::npos);
        auto jpeg = base64::decode(text);
        ASSERT_TRUE(jpeg);
        // FF D8 is the marker that every JPEG stream begins with.
        EXPECT_EQ((*jpeg)[0], 0xFF);
        EXPECT_EQ((*jpeg)[1], 0xD8);

        std::shared_ptr<BitmapData> picture;
        GetCamera::create()->doRenderBitmapData(text, [&](std::shared_ptr<BitmapData> p) { picture = p; });
        // Decoding answers later, just as encoding does: nothing is there when the call returns,
        // and the picture has come after one tick.
        EXPECT_FALSE(picture);
        ticks(1);
        ASSERT_TRUE(picture);
        EXPECT_NEAR(picture->width(), 128 * scale, 2);
        EXPECT_NEAR(picture->height(), 128 * scale, 2);
        EXPECT_EQ(picture->getPixel32(picture->width() / 2, picture->height() / 2) >> 24, 255u);
    }
    // Three characters are no full group of four, and padding may stand only at the end, so both
    // texts are refused as a whole instead of being decoded in part.
    EXPECT_FALSE(base64::decode("QUJ"));
    EXPECT_FALSE(base64::decode("QU=J"));
    EXPECT_EQ(base64::decode("QUJD").value_or(std::vector<uint8_t>{}), (std::vector<uint8_t>{'A', 'B', 'C'}));
}

} // namespace vyra::test

namespace vyra::test {

/// What the game relies on in every puppet clip: its labels, its parts and its frame actions.
TEST_F(PuppetTest, PuppetClipsOfferTheirLabelsPartsAndFrameActions)
{
    const std::vector<std::string> labels = {"icon", "wait", "idle", "idle_end", "vs", "vs_end", "win", "win_end",
                                             "win2", "win2_end", "lose", "lose_end", "lose2", "lose2_end", "good",
                                             "good_end", "bad", "bad_end", "button", "button_press", "button_end"};
    struct Clip {
        std::string cls;
        std::vector<std::string> parts;
        // Frames are counted from 1 here, as on the timeline.
        std::vector<int> plain; ///< frames whose action list holds something
        std::vector<int> once;  ///< frames whose once list holds something
    };
    const std::vector<std::string> standing = {"mcHead", "mcBody", "mcBodyBG", "mcArmL", "mcArmR",
                                               "mcLegL", "mcLegR", "mcShadow"};
    auto with = [](std::vector<std::string> a, std::vector<std::string> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<int> ia12 = {1, 10, 20, 110, 150, 216, 274, 352, 375, 380, 400, 426};
    const std::vector<Clip> clips = {
        {"puppet_1", with(standing, {"mcHammer", "mcImpact"}), {}, {}},
        {"puppet_2", standing, {}, {}},
        {"puppet_3", standing, {}, {1, 10, 20, 110, 150, 210, 295, 360, 390, 395, 415, 441}},
        {"puppet_4", standing, {}, {}},
        {"puppet_5",
         {"mcHead", "mcBody", "mcBodyBG", "mcArmL", "mcArmR", "mcTop", "mcWater", "mcKestro", "mcKestro2",
          "mcKestroArmL", "mcKestroArmR", "mcShadow"},
         {},
         {335}},
        {"puppet_6", standing, {}, {}},
        {"puppet_7", standing, {}, {}},
        {"puppet_8", with(standing, {"mcStars", "mcStars2"}), {185, 220}, {265}},
        {"puppet_ia_1", standing, {}, {1, 10, 20, 110, 150, 216, 279, 321, 375, 380, 400, 426}},
        {"puppet_ia_2", standing, {}, ia12},
        {"puppet_ia_3", standing, {}, ia12},
    };
    // Turns a list with one optional action per frame into the frame numbers that hold one. The
    // list counts from 0 and the frames from 1, so an action at index 184 is reported as frame
    // 185.
    auto framesWith = [](const std::vector<std::optional<std::string>>& list) {
        std::vector<int> out;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]) out.push_back(int(i) + 1);
        return out;
    };
    for (auto& c : clips) {
        SCOPED_TRACE(c.cls);
        auto vector = runtime->library().create(c.cls);
        ASSERT_TRUE(vector);
        for (auto& l : labels) EXPECT_GT(vector->frameOfLabel(l), 0) << l;
        EXPECT_FALSE(vector->isPlaying()); // the first frame stops the timeline

        kit::ConversionOptions o;
        o.transparent = true;
        o.puppet = true;
        o.downscale = 0;
        // A quarter of the resolution keeps the pictures small. The checks below concern names and
        // actions, which do not depend on it.
        o.resolution = 0.25;
        auto conv = kit::mcToBitmapAS3::create(vector, o);
        // This must hold before the puppet object is dereferenced on the next line, hence an
        // assertion that stops the test.
        ASSERT_TRUE(conv->vPuppet) << "a puppet clip holds only parts";
        auto& root = *conv->vPuppetObject;
        std::vector<std::string> names;
        for (auto& n : root.vPuppetList) names.push_back(n->vName);
        // Parts are checked one way: each listed part must exist, and further ones are allowed.
        // The action lists below must match exactly, so an action added to a clip has to be added
        // to the table as well.
        for (auto& part : c.parts) EXPECT_NE(std::find(names.begin(), names.end(), part), names.end()) << part;
        EXPECT_EQ(framesWith(root.vAnimsList), c.plain);
        EXPECT_EQ(framesWith(root.vAnimsOnceList), c.once);
        conv->destroyAll();
    }
    // Stored forms, as the players read them.
    auto conv = [&](const std::string& cls) {
        kit::ConversionOptions o;
        o.puppet = true;
        o.resolution = 0.25;
        return kit::mcToBitmapAS3::create(runtime->library().create(cls), o);
    };
    auto p3 = conv("puppet_3"), p8 = conv("puppet_8"), ia3 = conv("puppet_ia_3");
    // These indexes are the table's frames minus one: 0 is frame 1 of puppet_3, 184 is frame 185
    // of puppet_8 and 374 is frame 375 of puppet_ia_3.
    EXPECT_EQ(p3->vPuppetObject->vAnimsOnceList[0].value_or(""), "mcHead.gotoAndStop(\"wait\");");
    EXPECT_EQ(p8->vPuppetObject->vAnimsList[184].value_or(""), "mcStars2.gotoAndPlay(\"anim,anim_end,stop\");");
    EXPECT_EQ(ia3->vPuppetObject->vAnimsOnceList[374].value_or(""), "mcHead.gotoAndStop(\"wait\");");
    for (auto& c : {p3, p8, ia3}) c->destroyAll();

    // The parts that carry their own resolution, and the head of puppet 3.
    for (auto cls : {"arm_56", "face_normal_24"}) {
        auto part = runtime->library().create(cls);
        ASSERT_TRUE(part) << cls;
        // A variable that is missing or no number becomes 0 and fails the comparison, so no
        // separate check is needed.
        EXPECT_EQ(asNumber(part->var("vResolution")).value_or(0), 2) << cls;
        EXPECT_FALSE(part->isPlaying()) << cls;
    }
    auto head = runtime->library().create("puppet_head_3_66");
    ASSERT_TRUE(head);
    for (auto part : {"mcGFX", "mcFace", "mcPhoto"}) EXPECT_TRUE(head->child(part)) << part;
    for (auto l : {"wait", "lose", "lose2"}) {
        EXPECT_GT(head->frameOfLabel(l), 0) << l;
        // The picture inside the head needs the same labels as the head itself, so both timelines
        // are asked for each one.
        EXPECT_GT(head->childClip("mcGFX")->frameOfLabel(l), 0) << l;
    }
}

TEST_F(PuppetTest, DrawnFacesFillTheFaceSquareInThreeExpressions)
{
    for (int c = 1; c <= 4; ++c) {
        auto clip = runtime->library().create("nocam_face_0" + std::to_string(c));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->totalFrames(), 24);
        std::vector<std::shared_ptr<BitmapData>> seen;
        for (int f = 1; f <= 24; ++f) {
            clip->gotoAndStop(f);
            Rect r = clip->getBounds(clip.get());
            EXPECT_NEAR(r.w, 128, 1.5) << c << ":" << f;
            EXPECT_NEAR(r.h, 128, 1.5) << c << ":" << f;
            auto pic = std::make_shared<BitmapData>(32, 32, false, 0xFF000000);
            // The clip is centred on its origin, so scaling by 0.25 and moving by 16 maps -64 to 0
            // and 64 to 32: the face fills the small picture exactly.
            pic->draw(*clip, Matrix{0.25, 0, 0, 0.25, 16, 16});
            // Each frame is compared with all the frames before it, so no two of the 24 may look
            // the same, not just neighbours.
            for (auto& other : seen) EXPECT_FALSE(pic->samePixels(*other)) << c << ":" << f;
            seen.push_back(pic);
        }
    }
}

} // namespace vyra::test
