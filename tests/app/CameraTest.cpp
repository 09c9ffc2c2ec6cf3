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

#include "Tools/MyCamera.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/display/Bitmap.hpp"
#include "support/RuntimeFixture.hpp"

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

TEST_F(CameraTest, PictureSourceGivesFramesOfThePictureSizeThroughThePipeline)
{
    for (auto [w, h] : {std::pair{320, 240}, {97, 131}}) {
        Camera::usePicture(writeQuarters(dir, w, h));
        ASSERT_TRUE(Camera::isSupported());
        ASSERT_EQ(Camera::names().size(), 1u);
        auto cam = Camera::open(0, {256, 256});
        ASSERT_NE(cam, nullptr);
        auto frame = cam->poll();
        ASSERT_NE(frame, nullptr) << "a picture's first frame is there at once";
        EXPECT_EQ(frame->width(), w);
        EXPECT_EQ(frame->height(), h);
        EXPECT_FALSE(frame->transparent());
        EXPECT_TRUE(near(frame->getPixel32(w / 4, h / 4), kRed));
        EXPECT_TRUE(near(frame->getPixel32(3 * w / 4, h / 4), kGreen));
        EXPECT_TRUE(near(frame->getPixel32(w / 4, 3 * h / 4), kBlue));
        EXPECT_TRUE(near(frame->getPixel32(3 * w / 4, 3 * h / 4), kWhite));
        // The still keeps flowing like video.
        std::shared_ptr<BitmapData> later;
        for (int i = 0; i < 200 && !later; ++i) {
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
