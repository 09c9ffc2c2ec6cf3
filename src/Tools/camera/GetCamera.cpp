#include "Tools/camera/GetCamera.hpp"

#include <cmath>

#include "Global.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/mcToBitmapQueue.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/codec/Base64.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"

namespace vyra {

namespace {
/// The skin tone behind the plain face, and the face square it fills, in design units.
constexpr uint32_t kPlainSkin = 0xFFF2C29B;
constexpr double kFaceUnits = 128;
} // namespace

void GetCamera::convertJPGtoBlob(std::shared_ptr<DisplayObject> clip, EncodeCallback callback)
{
    auto self = shared_from_this();
    vQueue = kit::mcToBitmapQueue::create();
    vConversion = kit::convertClip(std::move(clip), Global::vResolution, vQueue, {.downscale = 0});
    vQueue->startConversion([self, callback] {
        std::string text;
        if (auto bo = self->vConversion ? self->vConversion->getBitmapObject(1) : nullptr; bo && bo->vBD)
            text = base64::encode(bo->vBD->encodeJpeg(vJpegQuality));
        if (self->vConversion) self->vConversion->destroyAll();
        self->vConversion.reset();
        self->vQueue.reset();
        if (callback) callback(true, text);
    });
}

void GetCamera::doRenderBitmapData(const std::string& text, DecodeCallback callback)
{
    auto self = shared_from_this();
    // The answer comes at the next tick, so that no caller is answered inside its own request.
    // A tick listener rather than a delayed call: killing every tween on the way to the home
    // screen must not leave a waiting puppet or preparation without its face.
    Runtime::get().onTick(vScope, [self, text, callback] {
        self->vScope.cancel();
        auto picture = decodeNow(text);
        if (!picture) picture = plainFace();
        if (callback) callback(picture);
    });
}

std::shared_ptr<BitmapData> GetCamera::decodeNow(const std::string& text)
{
    auto bytes = base64::decode(text);
    if (!bytes) return nullptr;
    auto decoded = BitmapData::decode(*bytes);
    if (!decoded || decoded->width() <= 0 || decoded->height() <= 0) return nullptr;
    auto picture = std::make_shared<BitmapData>(decoded->width(), decoded->height(), true, 0xFFFFFFFF);
    picture->drawBitmap(*decoded, Matrix{});
    return picture;
}

std::shared_ptr<BitmapData> GetCamera::plainFace()
{
    const int side = std::max(1, int(std::lround(kFaceUnits * Global::vResolution)));
    auto picture = std::make_shared<BitmapData>(side, side, true, kPlainSkin);
    if (Runtime::exists()) {
        if (auto face = Runtime::get().library().create("face_normal_24")) {
            // The drawing fills the square from (-64, -64) to (64, 64).
            const double s = side / kFaceUnits;
            picture->draw(*face, Matrix{s, 0, 0, s, side / 2.0, side / 2.0});
        }
    }
    return picture;
}

} // namespace vyra
