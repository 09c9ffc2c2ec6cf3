// The camera: a picture fed through the real pipeline, the live picture's placement and
// captures, and the face photo step on the camera and the drawn-face paths.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "Menu/Screen.hpp"
#include "Menu/TakePicture.hpp"
#include "Tools/camera/GetCamera.hpp"
#include "Tools/camera/MyCamera.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "Tools/store/VYRA_User.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/mcToBitmapQueue.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "app/MenuFixture.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/display/Bitmap.hpp"

namespace vyra::test {

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kRed = 0xffff0000, kGreen = 0xff00ff00, kBlue = 0xff0000ff, kWhite = 0xffffffff;

/// A picture of four coloured quarters, saved as PNG: red top-left, green top-right, blue
/// bottom-left, white bottom-right.
std::string writeQuarters(const fs::path& dir, int w, int h)
{
    BitmapData b(w, h, false, kWhite);
    b.fillRect({0, 0, w / 2.0, h / 2.0}, kRed);
    b.fillRect({w / 2.0, 0, w / 2.0, h / 2.0}, kGreen);
    b.fillRect({0, h / 2.0, w / 2.0, h / 2.0}, kBlue);
    const auto path = (dir / ("quarters_" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string();
    EXPECT_TRUE(b.savePng(path));
    return path;
}

/// Near in each channel (pictures pass through scaling and colour conversion).
::testing::AssertionResult near(uint32_t got, uint32_t want, int tol = 24)
{
    for (int shift : {16, 8, 0}) {
        int a = int((got >> shift) & 255), b = int((want >> shift) & 255);
        if (std::abs(a - b) > tol)
            return ::testing::AssertionFailure() << std::hex << "0x" << got << " is not near 0x" << want;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameMatrix(const Matrix& got, const Matrix& want)
{
    const double g[] = {got.a, got.b, got.c, got.d, got.tx, got.ty};
    const double w[] = {want.a, want.b, want.c, want.d, want.tx, want.ty};
    for (int i = 0; i < 6; ++i)
        if (std::abs(g[i] - w[i]) > 1e-9)
            return ::testing::AssertionFailure() << "matrix (" << g[0] << " " << g[1] << " " << g[2] << " " << g[3]
                                                 << " " << g[4] << " " << g[5] << ")";
    return ::testing::AssertionSuccess();
}

} // namespace

class CameraTest : public RuntimeFixture {
protected:
    void SetUp() override
    {
        RuntimeFixture::SetUp();
        dir = fs::temp_directory_path() / ("vyra_camera_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        Camera::setEnabled(true);
    }
    void TearDown() override
    {
        Camera::usePicture("");
        Camera::setEnabled(true);
        Camera::setOpenWait(-1);
        fs::remove_all(dir);
        RuntimeFixture::TearDown();
    }

    /// Starts a camera and runs ticks until it answers.
    std::optional<bool> startCamera(MyCamera& cam, std::shared_ptr<Container> root, bool flip,
                                    std::optional<Matrix> m = std::nullopt)
    {
        std::optional<bool> answer;
        cam.InitCamera([&](bool ok) { answer = ok; }, 256, 256, std::move(root), flip, m);
        EXPECT_FALSE(answer) << "answered inside its own call";
        for (int i = 0; i < 10 && !answer; ++i) ticks(1);
        return answer;
    }

    fs::path dir;
};

TEST_F(CameraTest, PictureSourceGivesFramesBoundedByTheModeThroughThePipeline)
{
    // Up to twice the mode a picture keeps its size; a larger one comes scaled down in the
    // pipeline, proportions kept.
    struct Case {
        int w, h, frameW, frameH;
    };
    for (auto [w, h, fw, fh] : {Case{320, 240, 320, 240}, {97, 131, 97, 131}, {2048, 1024, 512, 256},
                                Case{1200, 1800, 341, 512}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Camera::usePicture(writeQuarters(dir, w, h));
        ASSERT_TRUE(Camera::isSupported());
        ASSERT_EQ(Camera::names().size(), 1u);
        auto cam = Camera::open(0, {256, 256});
        ASSERT_NE(cam, nullptr);
        auto frame = cam->poll();
        ASSERT_NE(frame, nullptr) << "a picture's first frame is there at once";
        w = fw;
        h = fh;
        EXPECT_NEAR(frame->width(), w, 1);
        EXPECT_NEAR(frame->height(), h, 1);
        w = frame->width();
        h = frame->height();
        EXPECT_FALSE(frame->transparent());
        EXPECT_TRUE(near(frame->getPixel32(w / 4, h / 4), kRed));
        EXPECT_TRUE(near(frame->getPixel32(3 * w / 4, h / 4), kGreen));
        EXPECT_TRUE(near(frame->getPixel32(w / 4, 3 * h / 4), kBlue));
        EXPECT_TRUE(near(frame->getPixel32(3 * w / 4, 3 * h / 4), kWhite));
        // The still keeps flowing like video (within 10 s of real time: the pipeline's
        // threads may be slow on a loaded machine).
        std::shared_ptr<BitmapData> later;
        for (int i = 0; i < 2000 && !later; ++i) {
            later = cam->poll();
            if (!later) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_NE(later, nullptr);
        EXPECT_EQ(later->width(), w);
        cam->release();
        EXPECT_TRUE(cam->failed());
        EXPECT_EQ(cam->poll(), nullptr);
    }
}

TEST_F(CameraTest, CamerasThatCannotBeUsed)
{
    // A picture that cannot be read does not open.
    Camera::usePicture((dir / "missing.png").string());
    EXPECT_EQ(Camera::open(0), nullptr);
    std::ofstream(dir / "broken.png") << "not a picture";
    Camera::usePicture((dir / "broken.png").string());
    EXPECT_EQ(Camera::open(0), nullptr);
    MyCamera cam;
    auto root = Sprite::make();
    EXPECT_EQ(startCamera(cam, root, true), false);
    EXPECT_EQ(root->numChildren(), 0u);
    EXPECT_EQ(cam.video(), nullptr);
    // A picture that does not run within the open wait cannot be used.
    Camera::usePicture(writeQuarters(dir, 3000, 3000));
    Camera::setOpenWait(0);
    MyCamera slow;
    EXPECT_EQ(startCamera(slow, root, true), false);
    Camera::setOpenWait(-1);
    EXPECT_EQ(root->numChildren(), 0u);
    // Without the facility there is no camera at all.
    Camera::usePicture(writeQuarters(dir, 64, 64));
    Camera::setEnabled(false);
    EXPECT_FALSE(Camera::isSupported());
    EXPECT_TRUE(Camera::names().empty());
    MyCamera off;
    EXPECT_EQ(startCamera(off, root, true), false);
    // Operations on a camera that holds no live picture do nothing.
    EXPECT_TRUE(sameMatrix(off.rotate(180, true), {}));
    off.setZoom(2);
    EXPECT_EQ(off.captureCamera(), nullptr);
    EXPECT_FALSE(off.running());
}

TEST_F(CameraTest, LivePictureIsMirroredTurnedZoomedAndCapturedAsShown)
{
    Camera::usePicture(writeQuarters(dir, 320, 320));
    auto root = Sprite::make();
    MyCamera plain;
    ASSERT_EQ(startCamera(plain, root, false), true);
    ASSERT_TRUE(plain.running());
    ASSERT_EQ(root->numChildren(), 1u);
    auto still = plain.captureCamera();
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->width(), 256);
    EXPECT_TRUE(near(still->getPixel32(64, 64), kRed));
    EXPECT_TRUE(near(still->getPixel32(192, 64), kGreen));

    MyCamera mirrored;
    auto root2 = Sprite::make();
    ASSERT_EQ(startCamera(mirrored, root2, true), true);
    EXPECT_TRUE(sameMatrix(mirrored.getCameraMatrix(), {-1, 0, 0, 1, 256, 0}));
    still = mirrored.captureCamera();
    EXPECT_TRUE(near(still->getPixel32(64, 64), kGreen)) << "x is shown at width - x";
    EXPECT_TRUE(near(still->getPixel32(192, 64), kRed));

    // A zoom of 1 changes nothing; two forced half turns give the picture back.
    mirrored.setZoom(1);
    EXPECT_TRUE(sameMatrix(mirrored.getCameraMatrix(), {-1, 0, 0, 1, 256, 0}));
    mirrored.rotate(180, true);
    still = mirrored.captureCamera();
    EXPECT_TRUE(near(still->getPixel32(64, 64), kBlue));
    EXPECT_TRUE(near(still->getPixel32(192, 192), kGreen));
    mirrored.rotate(180, true);
    EXPECT_TRUE(sameMatrix(mirrored.getCameraMatrix(), {-1, 0, 0, 1, 256, 0}));

    // A quarter turn about the centre: the top-left quarter goes to the top-right.
    plain.rotate(90);
    still = plain.captureCamera();
    EXPECT_TRUE(near(still->getPixel32(192, 64), kRed));
    EXPECT_TRUE(near(still->getPixel32(64, 64), kBlue));

    // A zoom of 2 doubles about the same centre, mirrored or not: only the centre quarter shows.
    for (bool flip : {false, true}) {
        MyCamera zoomed;
        auto r = Sprite::make();
        ASSERT_EQ(startCamera(zoomed, r, flip), true);
        zoomed.setZoom(2);
        Rect b = zoomed.video()->getBounds(r.get());
        EXPECT_NEAR(b.x, -128, 1e-9);
        EXPECT_NEAR(b.y, -128, 1e-9);
        EXPECT_NEAR(b.w, 512, 1e-9);
        still = zoomed.captureCamera();
        EXPECT_TRUE(near(still->getPixel32(100, 100), flip ? kGreen : kRed));
        EXPECT_TRUE(near(still->getPixel32(156, 156), flip ? kBlue : kWhite));
    }

    // With a start transform, rotate puts it back and ignores the angle.
    MyCamera kept;
    auto r3 = Sprite::make();
    const Matrix given{0, 1, -1, 0, 256, 0};
    ASSERT_EQ(startCamera(kept, r3, true, given), true);
    EXPECT_TRUE(sameMatrix(kept.rotate(90), given));
    EXPECT_TRUE(sameMatrix(kept.getCameraMatrix(), given));

    // Stopping twice stops once and leaves nothing in the container.
    kept.exitCamera();
    kept.destroy();
    EXPECT_EQ(r3->numChildren(), 0u);
    EXPECT_FALSE(kept.running());
    EXPECT_EQ(kept.captureCamera(), nullptr);
}

} // namespace vyra::test

namespace vyra::test {

/// The photo step run by a stand-in for the wizard: a menu holding one page at a time on a
/// picture cache, the wizard step, and the step back that the wizard refuses while a photo
/// is being taken.
class PhotoStepTest : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        runtime->library().addFolder(VYRA_SOURCE_DIR "/art/puppets");
        dir = fs::temp_directory_path() / ("vyra_photo_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        Camera::setEnabled(true);
        MyPuppet::resetAll();
        images = std::make_shared<ImageCache>();
        auto queue = kit::mcToBitmapQueue::create();
        for (auto [key, cls] : {std::pair{"button_back", "MenuButton_Back"}, {"button_photo", "MenuButton_Photo"},
                                {"button_flip", "MenuButton_Flip"}, {"smiley", "TakePictureSmiley"}})
            (*images)[key] = kit::mcToBitmapAS3::create(runtime->library().create(cls),
                                                        {.transparent = true, .callback = queue});
        bool done = false;
        queue->startConversion([&] { done = true; });
        while (!done) ticks(1);
        auto look = std::make_shared<VYRA_User>(-1, std::string());
        look->vPuppetId = kPuppet;
        look->vHue = kHue;
        done = false;
        MyPuppet::prepareUsers({look}, [&] { done = true; }, 0, false);
        while (!done) ticks(1);

        step = std::make_unique<TakePicture>(TakePictureHost{
            .resetScreen =
                [this] {
                    if (page) page->clearAll();
                    page = Screen::create(images);
                    host->addChild(page);
                    return page;
                },
            .getStep = [this] { return wizardStep; },
            .setStep = [this](int s) { wizardStep = s; },
            .cancel =
                [this] {
                    if (step->isTakingPicture) return;
                    ++stepsBack;
                    step->leave();
                    wizardStep = 4;
                },
            .allPictureDone = [this](const std::vector<std::string>& f) { faces = f; },
        });
    }
    void TearDown() override
    {
        step.reset();
        page.reset();
        Global::destroyCache(*images);
        MyPuppet::resetAll();
        Camera::usePicture("");
        Camera::setEnabled(true);
        fs::remove_all(dir);
        MenuFixture::TearDown();
    }

    /// A plain picture of one colour, fed as each of `cameras` cameras.
    void cameraShows(uint32_t colour, int cameras = 1)
    {
        BitmapData b(200, 200, false, colour);
        const auto path = (dir / ("plain_" + std::to_string(colour) + ".png")).string();
        ASSERT_TRUE(b.savePng(path));
        Camera::usePictures(std::vector<std::string>(size_t(cameras), path));
    }
    bool runUntil(const std::function<bool()>& cond, double maxSeconds = 10)
    {
        for (int i = 0; i < int(maxSeconds * 60) && !cond(); ++i) ticks(1);
        return cond();
    }
    int faceButtons() const
    {
        int n = 0;
        for (auto& b : page->vButtons)
            if (std::dynamic_pointer_cast<kit::bitmapClip>(b.button)) ++n; // the back is a holder
        return n;
    }
    /// The centre colour of a face text's picture.
    uint32_t centreOf(const std::string& text)
    {
        auto picture = GetCamera::decodeNow(text);
        EXPECT_NE(picture, nullptr);
        if (!picture) return 0;
        return picture->getPixel32(picture->width() / 2, picture->height() / 2);
    }
    /// The face text the encoder makes of one frame of a drawn-face class, drawn alone.
    std::string drawnFace(const std::string& cls, int frame)
    {
        auto holder = Sprite::make();
        auto face = runtime->library().create(cls);
        face->gotoAndStop(frame);
        holder->addChild(face);
        std::string text;
        GetCamera::create()->convertJPGtoBlob(holder, [&](bool, const std::string& t) { text = t; });
        runUntil([&] { return !text.empty(); });
        return text;
    }
    int liveVideos() const
    {
        int n = 0;
        for (auto& e : step->vPuppets)
            if (auto hole = e.puppet->getFaceRef())
                for (auto& child : hole->parent()->children())
                    if (auto c = child->asContainer(); c && c->numChildren() == 2) ++n; // black square and video
        return n;
    }
    void capture() { tap({320, 864}); }

    static constexpr int kPuppet = 2;
    static constexpr int kHue = 40;
    fs::path dir;
    std::shared_ptr<ImageCache> images;
    std::shared_ptr<Screen> page;
    std::unique_ptr<TakePicture> step;
    int wizardStep = 4;
    int stepsBack = 0;
    std::vector<std::string> faces;
};

TEST_F(PhotoStepTest, WithoutACameraTheFirstDrawnFaceTappedGivesTheThreeFaces)
{
    Camera::setEnabled(false);
    step->startTakePicture(kPuppet, kHue, true);
    EXPECT_EQ(wizardStep, 0);
    ASSERT_TRUE(runUntil([&] { return wizardStep == 5; }));
    EXPECT_FALSE(step->vCameraOK);
    EXPECT_EQ(faceButtons(), 32);
    EXPECT_TRUE(step->vPuppets.empty()) << "no carousel";
    seconds(0.5);
    // Column 2 (nocam_face_02), row 3: its base frame is 9.
    tap({176 + 96 * 1, 144 + 96 * 3});
    seconds(0.12);
    tap({176 + 96 * 3, 144 + 96 * 6}); // a second face changes nothing
    ASSERT_TRUE(runUntil([&] { return !faces.empty(); }));
    EXPECT_EQ(step->vFaceClip, "nocam_face_02");
    EXPECT_EQ(step->vFaceFrame, 9);
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_TRUE(faces[0] == drawnFace("nocam_face_02", 12)) << "normal";
    EXPECT_TRUE(faces[1] == drawnFace("nocam_face_02", 10)) << "happy";
    EXPECT_TRUE(faces[2] == drawnFace("nocam_face_02", 11)) << "sad";
    EXPECT_FALSE(faces[0] == faces[1]);
    EXPECT_TRUE(step->vNoCamFaces.empty()) << "the drawn faces are released when the photos are done";
}

TEST_F(PhotoStepTest, CameraPhotosAreTakenHappySadNormalAndHandedOnNormalHappySad)
{
    cameraShows(kRed);
    step->startTakePicture(kPuppet, kHue, true);
    ASSERT_TRUE(runUntil([&] { return !step->vPuppets.empty(); }));
    EXPECT_EQ(wizardStep, 0) << "ready 0.5 s after the carousel is built";
    EXPECT_EQ(step->vInvite->childByName("txtLabel") != nullptr, true);
    ASSERT_TRUE(runUntil([&] { return wizardStep == 5; }));
    EXPECT_TRUE(step->vCameraOK);
    ASSERT_TRUE(runUntil([&] { return step->vCaptureButton->visible(); }));
    EXPECT_EQ(liveVideos(), 1);
    EXPECT_EQ(TakePicture::inviteText(1), Global::getText("TakePictureInvite") + " 1/3 : " +
                                              Global::getText("TakePictureHappy"));

    const uint32_t shown[] = {kRed, kGreen, kBlue};
    for (int photo = 1; photo <= 3; ++photo) {
        ASSERT_TRUE(runUntil([&] { return step->vCaptureButton->visible(); })) << photo;
        EXPECT_EQ(step->vPhotoNum, photo);
        capture();
        seconds(0.12);
        EXPECT_TRUE(step->isTakingPicture);
        EXPECT_FALSE(step->vCaptureButton->visible());
        if (photo < 3) {
            // Stepping back is refused until the next photo is live.
            tap({80, 80});
            seconds(0.12);
            EXPECT_EQ(stepsBack, 0);
            ASSERT_TRUE(runUntil([&] { return step->vPhotoData.size() == size_t(photo); }));
            cameraShows(shown[photo]);
        }
    }
    ASSERT_TRUE(runUntil([&] { return !faces.empty(); }));
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_TRUE(near(centreOf(faces[0]), kBlue)) << "normal: the third photo";
    EXPECT_TRUE(near(centreOf(faces[1]), kRed)) << "happy: the first";
    EXPECT_TRUE(near(centreOf(faces[2]), kGreen)) << "sad: the second";
    auto picture = GetCamera::decodeNow(faces[0]);
    EXPECT_EQ(picture->width(), 128);
    EXPECT_EQ(picture->height(), 128);
    EXPECT_FALSE(step->isTakingPicture);
    EXPECT_EQ(step->vCamera, nullptr);
}

TEST_F(PhotoStepTest, ACameraLostDuringTheCarouselTurnFallsBackToTheDrawnFaces)
{
    Global::vAndroid = true; // the flip button
    cameraShows(kRed);
    step->startTakePicture(kPuppet, kHue, true);
    ASSERT_TRUE(runUntil([&] { return wizardStep == 5 && step->vCaptureButton->visible(); }));
    ASSERT_NE(step->vFlipButton, nullptr);
    capture();
    ASSERT_TRUE(runUntil([&] { return step->vPhotoData.size() == 1; }));
    ASSERT_TRUE(runUntil([&] { return step->vPuppets[1].container->x() != Screen::placeOf({0.84, 0.6}).x; }));
    // During the turn no live picture runs: a flip reaches no camera.
    EXPECT_EQ(step->vCamera, nullptr);
    const Vec2 flip = step->vFlipButton->localToGlobal({0, 0});
    tap(flip);
    seconds(0.12);
    EXPECT_FALSE(isSet(Global::vConfig["flip_camera"]) && !asText(Global::vConfig["flip_camera"]).empty());
    // The camera goes away before the next photo opens it.
    Camera::setEnabled(false);
    ASSERT_TRUE(runUntil([&] { return faceButtons() == 32 && wizardStep == 5; }));
    EXPECT_FALSE(step->vCameraOK);
    EXPECT_TRUE(step->vPhotoData.empty()) << "the drawn faces start from the first photo";
    EXPECT_TRUE(step->vPuppets.empty());
    EXPECT_FALSE(step->isTakingPicture);
}

TEST_F(PhotoStepTest, TheFlipButtonShowsOnTheMobilePlatformAndWhereASecondCameraIsAndOnlyThereThePictureTurns)
{
    // The live picture as it comes: mirrored, not turned.
    const Matrix mirrored{-1, 0, 0, 1, 256, 0};
    struct Case {
        bool android;
        int cameras;
        bool flip;
    };
    for (auto [android, cameras, flip] : {Case{false, 1, false}, {false, 2, true}, {true, 1, true}}) {
        SCOPED_TRACE(std::string(android ? "mobile" : "desktop") + ", cameras " + std::to_string(cameras));
        Global::vAndroid = android;
        cameraShows(kRed, cameras);
        wizardStep = 4;
        step->startTakePicture(kPuppet, kHue, true);
        ASSERT_TRUE(runUntil([&] { return wizardStep == 5 && step->vCaptureButton->visible(); }));
        EXPECT_EQ(step->vFlipButton != nullptr, flip);
        // A desktop camera is never turned a quarter.
        EXPECT_EQ(sameMatrix(step->vCamera->getCameraMatrix(), mirrored), !android);
        step->leave();
    }
}

TEST_F(PhotoStepTest, AFlipTurnsTheLivePictureAndIsRememberedForTheNextPhotoAndTheNextStart)
{
    for (bool android : {true, false}) {
        SCOPED_TRACE(android ? "mobile, one camera" : "desktop, two cameras");
        Global::vAndroid = android;
        Global::vConfig["flip_camera"] = std::string();
        cameraShows(kRed, android ? 1 : 2);
        wizardStep = 4;
        step->startTakePicture(kPuppet, kHue, true);
        ASSERT_TRUE(runUntil([&] { return wizardStep == 5 && step->vCaptureButton->visible(); }));
        const Matrix before = step->vCamera->getCameraMatrix();
        ASSERT_NE(step->vFlipButton, nullptr);
        tap(step->vFlipButton->localToGlobal({0, 0}));
        seconds(0.12);
        ASSERT_TRUE(step->vCameraMatrix.has_value());
        const auto stored = TakePicture::matrixFromText(asText(Global::vConfig["flip_camera"]));
        ASSERT_TRUE(stored.has_value());
        EXPECT_TRUE(sameMatrix(*stored, *step->vCameraMatrix)) << "stored exactly";
        EXPECT_FALSE(sameMatrix(before, *stored));

        // The next photo's live picture begins turned over.
        capture();
        ASSERT_TRUE(runUntil([&] { return step->vPhotoNum == 2 && step->vCaptureButton->visible(); }));
        EXPECT_TRUE(sameMatrix(step->vCamera->getCameraMatrix(), *stored));
        // So does the first photo of the step's next start.
        step->leave();
        wizardStep = 4;
        step->startTakePicture(kPuppet, kHue, true);
        ASSERT_TRUE(runUntil([&] { return wizardStep == 5 && step->vCaptureButton->visible(); }));
        EXPECT_TRUE(sameMatrix(step->vCamera->getCameraMatrix(), *stored));
        step->leave();
    }
    EXPECT_FALSE(TakePicture::matrixFromText("").has_value());
    EXPECT_FALSE(TakePicture::matrixFromText("1,0,0,1,0").has_value());
}

TEST_F(PhotoStepTest, AnOldVisitsDelayedCallsNeverAdvanceANewVisit)
{
    cameraShows(kRed);
    // Left and entered again before the carousel's start: the old start never comes.
    step->startTakePicture(kPuppet, kHue, true);
    ASSERT_TRUE(runUntil([&] { return !step->vPuppets.empty(); }));
    seconds(0.3);
    step->leave();
    step->startTakePicture(kPuppet, kHue, true);
    ASSERT_TRUE(runUntil([&] { return !step->vPuppets.empty(); }));
    seconds(0.3); // the old visit's 0.5 s has passed
    EXPECT_EQ(wizardStep, 0);
    EXPECT_EQ(step->vCamera != nullptr, true) << "the new probe";
    ASSERT_TRUE(runUntil([&] { return wizardStep == 5 && step->vCaptureButton->visible(); }));
    EXPECT_EQ(liveVideos(), 1);

    // Left during the carousel's turn and entered again: the old turn's next photo never comes.
    capture();
    ASSERT_TRUE(runUntil([&] { return step->vPhotoData.size() == 1; }));
    seconds(0.1);
    step->leave();
    wizardStep = 4;
    step->startTakePicture(kPuppet, kHue, true);
    ASSERT_TRUE(runUntil([&] { return wizardStep == 5 && step->vCaptureButton->visible(); }));
    seconds(1);
    EXPECT_EQ(step->vPhotoNum, 1);
    EXPECT_TRUE(step->vPhotoData.empty());
    EXPECT_FALSE(step->isTakingPicture);
    EXPECT_EQ(liveVideos(), 1);
    EXPECT_EQ(page->numChildren() > 0, true);
    EXPECT_TRUE(faces.empty());
}

} // namespace vyra::test
