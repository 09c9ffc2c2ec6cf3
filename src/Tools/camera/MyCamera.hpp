#pragma once
/// The device camera's live picture inside a display container, and still pictures of it.
///
/// The live picture is a video object of the asked size (camera pixels) whose content always
/// covers 0..width by 0..height: each frame is scaled to fill it and cut at the long side.
/// The object is placed, mirrored, turned and zoomed by its own transform in the container;
/// a capture draws it through that transform, so the still shows what the screen shows.
///
/// A camera object is started once. Its answer comes at a later frame tick, never inside
/// InitCamera, and a camera opens only while the application is in front (one asked for in
/// the background waits for it): true once the live picture runs in the container, false when
/// no camera can be used (no camera facility, no camera, or the camera cannot be opened;
/// opening stands for the permission). Operations on the live picture do nothing on an object
/// that holds none (not started, refused, or stopped), so a late tap can never reach a
/// released camera.

#include <functional>
#include <memory>
#include <optional>

#include "platform/Geometry.hpp"
#include "platform/app/Scope.hpp"

namespace vyra {

class Bitmap;
class BitmapData;
class Camera;
class Container;

class MyCamera {
public:
    using Callback = std::function<void(bool)>;

    /// The capture asks for this many frames a second.
    static constexpr int vFPS = 30;

    MyCamera();
    ~MyCamera();
    MyCamera(const MyCamera&) = delete;
    MyCamera& operator=(const MyCamera&) = delete;

    /// Starts the camera at camW x camH pixels into pMCContainer (when given), mirrored when
    /// pFlip; pMatrix is the transform that rotate puts back. pCallback is called once, later.
    void InitCamera(Callback pCallback, int camW = 0, int camH = 0,
                    std::shared_ptr<Container> pMCContainer = nullptr, bool pFlip = true,
                    std::optional<Matrix> pMatrix = std::nullopt);
    /// Without a start transform, or with force: turns the live picture by `angle` degrees
    /// about the centre of its bounds in the container (adding to its transform). Otherwise
    /// the start transform is put back. Returns the live picture's transform afterwards.
    Matrix rotate(double angle = 0, bool force = false);
    /// The live picture's transform (the identity when none runs).
    Matrix getCameraMatrix() const;
    /// Enlarges the live picture by `factor` about the centre of its box.
    void setZoom(double factor = 1);
    /// A new opaque still of the asked size, black where the picture does not reach; null
    /// when no live picture runs.
    std::shared_ptr<BitmapData> captureCamera();
    /// Stops the camera and takes the live picture away; a second call does nothing.
    void exitCamera();
    /// exitCamera, then forgets the container.
    void destroy();

    /// A live picture runs: the start answered true, nothing stopped it, and the camera has
    /// not gone away since.
    bool running() const;
    /// The live picture (null when none runs).
    const std::shared_ptr<Bitmap>& video() const { return vVideo; }
    /// How many cameras the system offered when this one started (0 before its answer).
    int cameraCount() const { return vNbCameras; }

    std::unique_ptr<Camera> vCamera;
    std::shared_ptr<Bitmap> vVideo;
    int vCameraWidth = 0;
    int vCameraHeight = 0;
    std::shared_ptr<Container> vCameraRoot;
    bool vFlip = true;
    std::optional<Matrix> vCameraMatrix;
    int vCameraAngle = 0;
    bool vCameraExit = false;
    Callback vCallback;

private:
    void start();
    void answer(bool ok);
    void showFrame(const BitmapData& frame);

    bool vStarted = false;
    int vNbCameras = 0;
    Scope vScope;
};

} // namespace vyra
