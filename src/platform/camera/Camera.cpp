// The camera over GStreamer. Every camera ends in the same tail: videoconvert ! videoscale to
// BGRA (on a little-endian machine the words read 0xAARRGGBB) no larger than the asked mode
// allows, into an appsink that keeps one frame and never signals; the main thread pulls from
// it. A picture source is filesrc ! decodebin ! videoconvert ! videoscale (to the same bound)
// ! imagefreeze in front of that tail, so a still picture is decoded and scaled once and then
// flows like video at the size of a small one.
#include "platform/camera/Camera.hpp"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cstring>

#include "platform/display/Bitmap.hpp"

namespace vyra {

namespace {

/// How long opening may wait for the pipeline to run (a picture: for its first frame).
constexpr double kOpenWaitSeconds = 3;
/// A frame may be at most this many times the asked mode on each side: with its proportions
/// kept it still covers the asked box for any frame up to 2:1, and costs no more than one of
/// that size however large the camera's or the picture's own size.
constexpr int kFrameBound = 2;

struct Facility {
    bool tried = false;
    bool started = false;
    bool enabled = true;
    std::vector<std::string> pictures;
    int open = 0; ///< pipelines made by open() and not yet stopped
    double openWait = kOpenWaitSeconds;
    std::vector<GstDevice*> devices; ///< from the last listing, owned
};
Facility& facility()
{
    static Facility* f = new Facility; // never destroyed: devices may outlive static teardown
    return *f;
}

bool hasFactories(std::initializer_list<const char*> names)
{
    for (const char* n : names) {
        GstElementFactory* f = gst_element_factory_find(n);
        if (!f) return false;
        gst_object_unref(f);
    }
    return true;
}

bool start()
{
    Facility& f = facility();
    if (!f.tried) {
        f.tried = true;
        GError* err = nullptr;
        f.started = gst_init_check(nullptr, nullptr, &err);
        if (err) g_error_free(err);
    }
    return f.started;
}

void clearDevices()
{
    for (GstDevice* d : facility().devices) gst_object_unref(d);
    facility().devices.clear();
}

/// Asks the device monitor for the video sources once; the monitor is not kept running.
void listDevices()
{
    clearDevices();
    GstDeviceMonitor* monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(monitor, "Video/Source", nullptr);
    GList* list = gst_device_monitor_get_devices(monitor);
    for (GList* l = list; l; l = l->next) facility().devices.push_back(GST_DEVICE(l->data)); // takes the ref
    g_list_free(list);
    gst_object_unref(monitor);
}

std::string baseName(const std::string& path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// Copies a BGRA frame into an opaque premultiplied picture; any transparency in it (a
/// picture file with alpha) is laid over black, as a camera would show it.
std::shared_ptr<BitmapData> toBitmap(GstSample* sample)
{
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstVideoInfo info;
    if (!caps || !buffer || !gst_video_info_from_caps(&info, caps)) return nullptr;
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ)) return nullptr;
    const int w = GST_VIDEO_FRAME_WIDTH(&frame), h = GST_VIDEO_FRAME_HEIGHT(&frame);
    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
    const auto* src = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    auto out = std::make_shared<BitmapData>(std::max(w, 1), std::max(h, 1), false, 0xff000000u);
    uint32_t* dst = out->data();
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = src + size_t(y) * stride;
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = row + 4 * x; // B G R A
            const uint32_t a = p[3];
            uint32_t r = p[2], g = p[1], b = p[0];
            if (a != 255) {
                r = (r * a + 127) / 255;
                g = (g * a + 127) / 255;
                b = (b * a + 127) / 255;
            }
            dst[size_t(y) * w + x] = 0xff000000u | (r << 16) | (g << 8) | b;
        }
    }
    gst_video_frame_unmap(&frame);
    out->markChanged();
    return out;
}

/// Links decodebin's pad, once the picture's type is known, to what follows it. This runs on
/// the pipeline's own thread and touches nothing but the pads.
void onDecodedPad(GstElement*, GstPad* pad, gpointer next)
{
    GstPad* sinkPad = gst_element_get_static_pad(GST_ELEMENT(next), "sink");
    if (!gst_pad_is_linked(sinkPad)) gst_pad_link(pad, sinkPad);
    gst_object_unref(sinkPad);
}

/// Raw video no larger than the bound of the mode on either side (any size without a mode).
/// A scaler in front of it keeps the frame's proportions, shrinking it only when it must.
GstCaps* boundedCaps(CameraMode mode, const char* format)
{
    GstCaps* caps = gst_caps_new_empty_simple("video/x-raw");
    if (format) gst_caps_set_simple(caps, "format", G_TYPE_STRING, format, nullptr);
    if (mode.width > 0 && mode.height > 0)
        gst_caps_set_simple(caps, "width", GST_TYPE_INT_RANGE, 1, kFrameBound * mode.width, "height",
                            GST_TYPE_INT_RANGE, 1, kFrameBound * mode.height, "pixel-aspect-ratio",
                            GST_TYPE_FRACTION, 1, 1, nullptr);
    return caps;
}

/// videoscale ! capsfilter(bounded), linked; the caller adds both to a bin first.
bool makeBoundedScaler(CameraMode mode, const char* format, GstElement*& scale, GstElement*& filter)
{
    scale = gst_element_factory_make("videoscale", nullptr);
    filter = gst_element_factory_make("capsfilter", nullptr);
    if (!scale || !filter) {
        if (scale) gst_object_unref(scale);
        if (filter) gst_object_unref(filter);
        scale = filter = nullptr;
        return false;
    }
    GstCaps* caps = boundedCaps(mode, format);
    g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
    return true;
}

/// filesrc ! decodebin ! videoconvert ! videoscale ! capsfilter ! imagefreeze, in a bin whose
/// src pad is imagefreeze's: the picture is decoded and brought within the bound once. The
/// path is a property, never part of a pipeline description.
GstElement* pictureSource(const std::string& path, CameraMode mode)
{
    GstElement* bin = gst_bin_new(nullptr);
    GstElement* file = gst_element_factory_make("filesrc", nullptr);
    GstElement* decode = gst_element_factory_make("decodebin", nullptr);
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement* freeze = gst_element_factory_make("imagefreeze", nullptr);
    GstElement *scale = nullptr, *bound = nullptr;
    if (!file || !decode || !convert || !freeze || !makeBoundedScaler(mode, nullptr, scale, bound)) {
        for (GstElement* e : {file, decode, convert, freeze})
            if (e) gst_object_unref(e);
        gst_object_unref(bin);
        return nullptr;
    }
    g_object_set(file, "location", path.c_str(), nullptr);
    gst_bin_add_many(GST_BIN(bin), file, decode, convert, scale, bound, freeze, nullptr);
    if (!gst_element_link(file, decode) || !gst_element_link_many(convert, scale, bound, freeze, nullptr)) {
        gst_object_unref(bin);
        return nullptr;
    }
    g_signal_connect(decode, "pad-added", G_CALLBACK(onDecodedPad), convert);
    GstPad* out = gst_element_get_static_pad(freeze, "src");
    gst_element_add_pad(bin, gst_ghost_pad_new("src", out));
    gst_object_unref(out);
    return bin;
}

/// Stops a pipeline and lets it go. One still busy (a picture whose decoding outlasted the
/// open wait) is stopped on a thread of its own, so that the main thread never waits for it.
void dropPipeline(GstElement* pipeline, bool busy)
{
    if (!busy) {
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
        return;
    }
    GThread* t = g_thread_new("camera-stop", [](gpointer p) -> gpointer {
        auto* e = static_cast<GstElement*>(p);
        gst_element_set_state(e, GST_STATE_NULL);
        gst_object_unref(e);
        return nullptr;
    }, pipeline);
    g_thread_unref(t);
}

} // namespace

struct Camera::Impl {
    GstElement* pipeline = nullptr;
    GstElement* sink = nullptr; ///< owned by the pipeline
    GstBus* bus = nullptr;
    std::shared_ptr<BitmapData> pending; ///< a frame taken while opening

    bool busy = false; ///< the pipeline did not come up within the open wait

    ~Impl() { stop(); }
    void stop()
    {
        if (pipeline) {
            --facility().open;
            dropPipeline(pipeline, busy);
            pipeline = nullptr;
            sink = nullptr;
        }
        if (bus) {
            gst_object_unref(bus);
            bus = nullptr;
        }
    }
};

void Camera::usePictures(std::vector<std::string> paths) { facility().pictures = std::move(paths); }
void Camera::usePicture(const std::string& path)
{
    usePictures(path.empty() ? std::vector<std::string>{} : std::vector<std::string>{path});
}
const std::vector<std::string>& Camera::pictures() { return facility().pictures; }
int Camera::openCount() { return facility().open; }
void Camera::setEnabled(bool on) { facility().enabled = on; }
void Camera::setOpenWait(double seconds) { facility().openWait = seconds < 0 ? kOpenWaitSeconds : seconds; }

bool Camera::isSupported()
{
    if (!facility().enabled || !start()) return false;
    if (!hasFactories({"videoconvert", "capsfilter", "appsink"})) return false;
    if (!hasFactories({"videoscale"})) return false;
    if (!facility().pictures.empty()) return hasFactories({"filesrc", "decodebin", "imagefreeze"});
    return true;
}

std::vector<std::string> Camera::names()
{
    if (!isSupported()) return {};
    std::vector<std::string> out;
    if (!facility().pictures.empty()) {
        for (const auto& p : facility().pictures) out.push_back(baseName(p));
        return out;
    }
    listDevices();
    for (GstDevice* d : facility().devices) {
        gchar* n = gst_device_get_display_name(d);
        out.emplace_back(n ? n : "camera");
        g_free(n);
    }
    return out;
}

std::unique_ptr<Camera> Camera::open(size_t index, CameraMode mode)
{
    if (!isSupported()) return nullptr;
    Facility& f = facility();
    GstElement* source = nullptr;
    bool live = true;
    if (!f.pictures.empty()) {
        if (index >= f.pictures.size()) return nullptr;
        source = pictureSource(f.pictures[index], mode);
        if (!source) return nullptr;
        live = false;
    } else {
        if (index >= f.devices.size()) listDevices();
        if (index >= f.devices.size()) return nullptr;
        source = gst_device_create_element(f.devices[index], nullptr);
        if (!source) return nullptr;
    }

    auto impl = std::make_unique<Impl>();
    impl->pipeline = gst_pipeline_new("camera");
    if (impl->pipeline) ++f.open;
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement *scale = nullptr, *filter = nullptr;
    const bool scaler = makeBoundedScaler(mode, "BGRA", scale, filter);
    impl->sink = gst_element_factory_make("appsink", nullptr);
    if (!impl->pipeline || !convert || !scaler || !impl->sink) {
        for (GstElement* e : {source, convert, scale, filter, impl->sink})
            if (e) gst_object_unref(e);
        impl->sink = nullptr;
        return nullptr;
    }
    // One frame is kept. A live camera drops the older one; a picture's stream waits until
    // the frame is taken, so a still picture costs nothing while nobody looks.
    g_object_set(impl->sink, "max-buffers", 1u, "drop", live ? TRUE : FALSE, "sync", FALSE, "emit-signals", FALSE,
                 nullptr);
    gst_bin_add_many(GST_BIN(impl->pipeline), source, convert, scale, filter, impl->sink, nullptr);
    if (!gst_element_link_many(source, convert, scale, filter, impl->sink, nullptr)) return nullptr;
    impl->bus = gst_element_get_bus(impl->pipeline);

    if (gst_element_set_state(impl->pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) return nullptr;
    GstState state = GST_STATE_NULL;
    const auto wait = GstClockTime(f.openWait * double(GST_SECOND));
    GstStateChangeReturn ret = gst_element_get_state(impl->pipeline, &state, nullptr, wait);
    if (ret == GST_STATE_CHANGE_ASYNC) {
        // Not up within the wait (a picture too slow to decode): the camera cannot be used.
        impl->busy = true;
        return nullptr;
    }
    if (ret == GST_STATE_CHANGE_FAILURE) return nullptr;
    if (GstMessage* m = gst_bus_pop_filtered(impl->bus, GST_MESSAGE_ERROR)) {
        gst_message_unref(m);
        return nullptr;
    }
    if (!live) {
        if (GstSample* s = gst_app_sink_try_pull_preroll(GST_APP_SINK(impl->sink), 0)) {
            impl->pending = toBitmap(s);
            gst_sample_unref(s);
        }
        if (!impl->pending) return nullptr;
    }
    return std::unique_ptr<Camera>(new Camera(std::move(impl)));
}

Camera::Camera(std::unique_ptr<Impl> impl) : vImpl(std::move(impl)) {}

Camera::~Camera() = default;

void Camera::checkBus()
{
    if (!vImpl->bus) return;
    while (GstMessage* m = gst_bus_pop_filtered(vImpl->bus, GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_EOS))) {
        vFailed = true;
        gst_message_unref(m);
    }
}

std::shared_ptr<BitmapData> Camera::poll()
{
    if (!vImpl->pipeline) return nullptr;
    checkBus();
    std::shared_ptr<BitmapData> newest = std::move(vImpl->pending);
    vImpl->pending.reset();
    GstSample* last = nullptr;
    while (GstSample* s = gst_app_sink_try_pull_sample(GST_APP_SINK(vImpl->sink), 0)) {
        if (last) gst_sample_unref(last);
        last = s;
    }
    if (last) {
        if (auto b = toBitmap(last)) newest = std::move(b);
        gst_sample_unref(last);
    }
    if (newest) {
        vFrameW = newest->width();
        vFrameH = newest->height();
        ++vFrames;
    }
    return newest;
}

void Camera::release()
{
    vImpl->stop();
    vImpl->pending.reset();
    vFailed = true;
}

} // namespace vyra
