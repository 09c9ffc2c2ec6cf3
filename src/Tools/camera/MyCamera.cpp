#include "Tools/camera/MyCamera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/app/Runtime.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/display/Bitmap.hpp"

namespace vyra {

MyCamera::MyCamera() = default;

MyCamera::~MyCamera() { exitCamera(); }

void MyCamera::InitCamera(Callback pCallback, int camW, int camH, std::shared_ptr<Container> pMCContainer,
                          bool pFlip, std::optional<Matrix> pMatrix)
{
    vCallback = std::move(pCallback);
    vCameraMatrix = pMatrix;
    vCameraWidth = std::max(camW, 1);
    vCameraHeight = std::max(camH, 1);
    vCameraRoot = std::move(pMCContainer);
    vFlip = pFlip;
    if (vStarted || vCameraExit) {
        // A camera object is started once; a second start only hears that it cannot be used.
        Runtime::get().onTick(vScope, [this] { answer(false); });
        return;
    }
    vStarted = true;
    // The facility, the device listing and the opening all happen at a later tick, so that
    // the caller is never answered inside its own call, and only while the application is in
    // front: a camera asked for in the background opens once the application is back.
    Runtime::get().onTick(vScope, [this] {
        if (Runtime::get().active()) start();
    });
}

void MyCamera::start()
{
    vScope.cancel();
    if (vCameraExit) return;
    if (!Camera::isSupported()) return answer(false);
    const auto names = Camera::names();
    vNbCameras = int(names.size());
    if (names.empty()) return answer(false);
    // The last camera of the list; opening it stands for the permission.
    vCamera = Camera::open(names.size() - 1, {vCameraWidth, vCameraHeight, vFPS});
    if (!vCamera) return answer(false);

    auto picture = std::make_shared<BitmapData>(vCameraWidth, vCameraHeight, false, 0xff000000u);
    vVideo = std::make_shared<Bitmap>(picture);
    if (vCameraRoot) vCameraRoot->addChild(vVideo);
    if (vFlip) {
        vVideo->setScaleX(-1);
        vVideo->setX(vCameraWidth);
    }
    if (auto frame = vCamera->poll()) showFrame(*frame);
    Runtime::get().onTick(vScope, [this] {
        if (!vCamera) return;
        if (auto frame = vCamera->poll()) showFrame(*frame);
    });
    // A camera whose frames come only later still counts as running.
    answer(true);
}

void MyCamera::answer(bool ok)
{
    // The callback may destroy this object: nothing of it is touched afterwards.
    auto callback = std::move(vCallback);
    vCallback = nullptr;
    if (callback) callback(ok);
}

void MyCamera::showFrame(const BitmapData& frame)
{
    if (!vVideo || frame.width() <= 0 || frame.height() <= 0) return;
    auto& picture = vVideo->bitmapData();
    const double w = vCameraWidth, h = vCameraHeight;
    // Fill the box, keeping the frame's proportions; the long side is cut evenly.
    const double s = std::max(w / frame.width(), h / frame.height());
    const Matrix m{s, 0, 0, s, (w - frame.width() * s) / 2, (h - frame.height() * s) / 2};
    picture->fillRect(picture->rect(), 0xff000000u);
    picture->drawBitmap(frame, m);
    vVideo->setBitmapData(picture);
}

bool MyCamera::running() const { return vVideo && vCamera && !vCamera->failed() && !vCameraExit; }

Matrix MyCamera::rotate(double angle, bool force)
{
    if (!vVideo) return getCameraMatrix();
    if (!vCameraMatrix || force) {
        vCameraAngle = int(std::lround(angle));
        const Rect b = vVideo->getBounds(vVideo->parent());
        const double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
        const double r = degToRad(angle), cs = std::cos(r), sn = std::sin(r);
        const Matrix turn = Matrix::translation(cx, cy) * Matrix{cs, sn, -sn, cs, 0, 0} * Matrix::translation(-cx, -cy);
        vVideo->setMatrix(turn * vVideo->matrix());
    } else {
        vVideo->setMatrix(*vCameraMatrix);
    }
    return vVideo->matrix();
}

Matrix MyCamera::getCameraMatrix() const { return vVideo ? vVideo->matrix() : Matrix{}; }

void MyCamera::setZoom(double factor)
{
    if (!vVideo || factor <= 0) return;
    vVideo->setScaleX(vVideo->scaleX() * factor);
    vVideo->setScaleY(vVideo->scaleY() * factor);
    const double dx = vVideo->width() * (1 - 1 / factor) / 2;
    const double dy = vVideo->height() * (1 - 1 / factor) / 2;
    vVideo->setX(vVideo->x() + (vFlip ? dx : -dx));
    vVideo->setY(vVideo->y() - dy);
}

std::shared_ptr<BitmapData> MyCamera::captureCamera()
{
    if (!vVideo) return nullptr;
    auto still = std::make_shared<BitmapData>(vCameraWidth, vCameraHeight, false, 0xff000000u);
    still->draw(*vVideo, vVideo->matrix());
    return still;
}

void MyCamera::exitCamera()
{
    if (vCameraExit) return;
    vCameraExit = true;
    vScope.cancel();
    vCallback = nullptr;
    if (vVideo) {
        vVideo->removeFromParent();
        vVideo->setBitmapData(nullptr);
        vVideo.reset();
    }
    if (vCamera) {
        vCamera->release();
        vCamera.reset();
    }
}

void MyCamera::destroy()
{
    exitCamera();
    vCameraRoot.reset();
}

} // namespace vyra
