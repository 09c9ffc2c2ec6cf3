#pragma once
/// The device camera: the cameras the system has, one opened camera and its frames.
///
/// Nothing of the camera facility starts before it is first asked for: the first call of
/// isSupported, names or open starts it. Cameras are the system's video sources as its device
/// monitor lists them, or, after usePictures, picture files fed through the same pipeline
/// as a webcam would feed them, one camera each.
///
/// Frames are taken on the main thread only: poll() hands over the newest frame that arrived
/// since the last call. The facility's own threads never call into the application.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vyra {

class BitmapData;

/// The capture mode asked for. Frames are never more than twice its width or height: a
/// larger frame (a camera's own size, a big picture) is scaled down in the pipeline, its
/// proportions kept, before the application sees it. A smaller one keeps its size.
struct CameraMode {
    int width = 0;
    int height = 0;
    int fps = 30;
};

class Camera {
public:
    ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    /// From now on the only cameras are these upright pictures (PNG or JPEG), one camera each
    /// in this order, each shown as a still video; none gives the system's cameras back.
    static void usePictures(std::vector<std::string> paths);
    /// One picture as the only camera; an empty path gives the system's cameras back.
    static void usePicture(const std::string& path);
    static const std::vector<std::string>& pictures();
    /// Cameras opened and not yet released or destroyed: those that hold a device now.
    static int openCount();
    /// Switches the whole facility off (as on a device without camera support) or on again.
    static void setEnabled(bool on);
    /// How long open() waits for a camera or a picture to run (3 s; a negative value restores
    /// that). One that takes longer cannot be used.
    static void setOpenWait(double seconds);
    /// Whether the facility exists here: it starts, and it has what a pipeline needs.
    static bool isSupported();
    /// The cameras, by the names the system gives them (the picture's file name for a picture).
    static std::vector<std::string> names();

    /// Opens the camera at `index` of names() and starts its pipeline. Null when it cannot be
    /// opened: no such camera, the device is busy or refused, the picture cannot be read, or
    /// it does not run within the open wait.
    /// For a picture the first frame is there when this returns.
    static std::unique_ptr<Camera> open(size_t index, CameraMode mode = {});

    /// The newest frame since the last call, as an opaque premultiplied picture, or null.
    std::shared_ptr<BitmapData> poll();
    /// The size of the frames seen so far (0 before the first).
    int frameWidth() const { return vFrameW; }
    int frameHeight() const { return vFrameH; }
    /// Frames taken by poll() so far.
    int64_t frameCount() const { return vFrames; }
    /// True once the pipeline has reported an error (the camera went away) or been released.
    bool failed() const { return vFailed; }
    /// Stops the pipeline and lets the device go; poll() gives nothing afterwards.
    void release();

    struct Impl;

private:
    explicit Camera(std::unique_ptr<Impl> impl);
    void checkBus();

    std::unique_ptr<Impl> vImpl;
    int vFrameW = 0, vFrameH = 0;
    int64_t vFrames = 0;
    bool vFailed = false;
};

} // namespace vyra
