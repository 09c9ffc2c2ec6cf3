#pragma once
/// The face-photo codec: a picture of a face to the text stored with a player, and back.
///
/// A face text is one line of Base64 over a JPEG of quality 85. The encoder draws the first
/// frame of a display object at the fitting scale, cut to its visible pixels; the decoder gives
/// a new opaque picture of exactly the JPEG's size. Both answer once and never before the call
/// has returned. One object serves one request: make a new one for each and let it go after
/// the answer (it keeps itself alive until then).
///
/// A text that does not decode to a picture is answered with a plain drawn face, so that
/// whoever waits for a face always gets one.

#include <functional>
#include <memory>
#include <string>

#include "platform/app/Scope.hpp"

namespace vyra {

class BitmapData;
class DisplayObject;
namespace kit {
class mcToBitmapAS3;
class mcToBitmapQueue;
}

class GetCamera : public std::enable_shared_from_this<GetCamera> {
public:
    using EncodeCallback = std::function<void(bool success, const std::string& text)>;
    using DecodeCallback = std::function<void(std::shared_ptr<BitmapData> picture)>;

    static constexpr int vJpegQuality = 85;

    static std::shared_ptr<GetCamera> create() { return std::make_shared<GetCamera>(); }
    GetCamera() = default;

    /// Encodes the first frame of `clip`; success is always true.
    void convertJPGtoBlob(std::shared_ptr<DisplayObject> clip, EncodeCallback callback = {});
    /// Decodes a face text into a new opaque picture.
    void doRenderBitmapData(const std::string& text, DecodeCallback callback);

    /// The face worn in place of one that cannot be read: the art's drawn normal face on a
    /// skin-coloured square of 128 units at the fitting scale.
    static std::shared_ptr<BitmapData> plainFace();
    /// The picture inside a face text, or null when it holds none (no fallback).
    static std::shared_ptr<BitmapData> decodeNow(const std::string& text);

private:
    std::shared_ptr<kit::mcToBitmapAS3> vConversion;
    std::shared_ptr<kit::mcToBitmapQueue> vQueue;
    Scope vScope;
};

} // namespace vyra
