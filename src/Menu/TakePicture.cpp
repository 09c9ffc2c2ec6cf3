#include "Menu/TakePicture.hpp"

#include <charconv>
#include <cstdio>

#include "Global.hpp"
#include "Menu/Screen.hpp"
#include "Tools/sound/GenericSound.hpp"
#include "Tools/camera/GetCamera.hpp"
#include "Tools/camera/MyCamera.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "Tools/store/VYRA_Save.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/mcToBitmapQueue.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

namespace {

/// Camera pixels on a side.
constexpr int kCameraPixels = int(TakePicture::vPhotoSize * TakePicture::vResolution);
/// Where the carousel's entries start, by photo, and at what scale.
constexpr Vec2 kEntryPlace[3] = {{0.5, 0.65}, {0.84, 0.6}, {0.16, 0.6}};
constexpr double kEntryScale[3] = {1, 0.65, 0.65};
constexpr double kPuppetScale = 0.9;
/// The expression badge stands this far below its puppet's feet.
constexpr double kSmileyDrop = 80;
constexpr Vec2 kInvitePos{0.5, 0.2};
constexpr Vec2 kCapturePos{0.5, 0.9};
constexpr Vec2 kFlipPos{0.65, 0.55};
constexpr double kTurnSeconds = 0.5;
constexpr double kNextPhotoSeconds = 0.6;
constexpr double kCarouselReadySeconds = 0.5;
/// The drawn-face grid: cells of 96 units, its first centre at (176, 144) of the 640 x 960
/// design area.
constexpr double kCell = 96;
constexpr Vec2 kGridOrigin{176, 144};
constexpr Vec2 kDesign{640, 960};
/// Frames per drawn face: happy, sad, normal.
constexpr int kFramesPerFace = 3;

std::function<void(bool)> guarded(const Scope& scope, std::function<void(bool)> f)
{
    return scope.guard<bool>(std::move(f));
}

/// A face text's answer that is dropped once the visit is over.
GetCamera::EncodeCallback guardedText(const Scope& scope, std::function<void(const std::string&)> f)
{
    return [t = scope.ref(), f = std::move(f)](bool, const std::string& text) {
        if (t->alive()) f(text);
    };
}

void playSound(void (GenericSound::*sound)())
{
    if (Global::vGenericSound) (Global::vGenericSound.get()->*sound)();
}

std::shared_ptr<kit::bitmapClip> cached(const Screen& page, const std::string& key, int frame = 1)
{
    kit::mcToBitmapAS3Ptr conv;
    if (page.vImages) {
        auto it = page.vImages->find(key);
        if (it != page.vImages->end()) conv = it->second;
    }
    auto clip = kit::bitmapClip::create(conv);
    clip->gotoAndStop(frame);
    return clip;
}

/// The camera's picture turns with the device on the mobile platform; a desktop camera
/// stands upright, as the system gives it.
bool turnsCamera() { return Global::vAndroid; }

} // namespace

TakePicture::TakePicture(TakePictureHost host) : vHost(std::move(host)) {}

TakePicture::~TakePicture() { leave(); }

std::string TakePicture::faceClass(int column)
{
    char name[32];
    std::snprintf(name, sizeof name, "nocam_face_%02d", column + 1);
    return name;
}

std::string TakePicture::inviteText(int photo)
{
    static const char* const kExpression[] = {"TakePictureNormal", "TakePictureHappy", "TakePictureSad"};
    const int expr = vPhotoOrder[size_t(std::clamp(photo, 1, 3) - 1)];
    return Global::getText("TakePictureInvite") + " " + std::to_string(photo) + "/3 : " +
           Global::getText(kExpression[expr - 1]);
}

std::string TakePicture::matrixText(const Matrix& m)
{
    std::string out;
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) {
        char buf[32];
        // The shortest text that reads back to the same number.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        if (!out.empty()) out += ",";
        out.append(buf, ec == std::errc() ? end : buf);
    }
    return out;
}

std::optional<Matrix> TakePicture::matrixFromText(const std::string& text)
{
    std::vector<double> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        double v = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        if (ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
        parts.push_back(v);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (parts.size() != 6) return std::nullopt;
    return Matrix{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
}

TakePicture::PhotoEntry* TakePicture::entry(int photo)
{
    for (auto& e : vPuppets)
        if (e.num == photo) return &e;
    return nullptr;
}

// Start and layout -------------------------------------------------------------------------

void TakePicture::startTakePicture(int puppet, int hue, bool newUser)
{
    leave();
    vNewPuppetId = puppet;
    vNewHue = hue;
    vNewUser = newUser;
    vCameraMatrix.reset();
    vPhotoData.clear();
    vPhotoNum = 1;
    vFaceChoosed = false;
    vPage = vHost.resetScreen ? vHost.resetScreen() : nullptr;
    if (vHost.setStep) vHost.setStep(0);

    // The probe only learns whether a camera can be used; its container is never shown.
    vCamera = std::make_unique<MyCamera>();
    vCamera->InitCamera(guarded(vVisit, [this](bool ok) { onProbe(ok); }), kCameraPixels, kCameraPixels,
                        Sprite::make(), false);
}

void TakePicture::onProbe(bool ok)
{
    vCameraOK = ok;
    vNbCameras = ok && vCamera ? vCamera->cameraCount() : 0;
    if (!ok) {
        releaseCamera();
        startNoCam();
        return;
    }
    onStartTakePictureReady();
}

void TakePicture::onStartTakePictureReady()
{
    if (!vPage) return;
    if (vNewUser) vPage->addTitle(cached(*vPage, "title_newuser"));
    if (Runtime::get().library().has("WhiteRectangleTitle")) {
        vInviteBanner = Runtime::get().library().create("WhiteRectangleTitle");
        vPage->addSprite(vInviteBanner, kInvitePos);
    }
    refreshInvite();

    auto capture = cached(*vPage, "button_photo");
    vPage->addButtonSprite(capture, kCapturePos, [this](const std::any&) { capturePicture(); });
    capture->setVisible(false);
    vCaptureButton = capture;

    for (int photo = 1; photo <= 3; ++photo)
        newPuppetPicture(photo, kEntryPlace[photo - 1], kEntryScale[photo - 1]);
    vPage->setChildIndex(entry(1)->container.get(), vPage->numChildren() - 1);
    raiseInvite();

    if (offersFlip()) {
        auto flip = cached(*vPage, "button_flip");
        flip->setScale(0.5);
        vPage->addButtonSprite(flip, kFlipPos, [this](const std::any&) { flipCamera(false); });
        vFlipButton = flip;
    }
    Runtime::get().tweens().delayedCall(vVisit, kCarouselReadySeconds, [this] { cameraReady(); });
}

void TakePicture::newPuppetPicture(int photo, Vec2 place, double scale)
{
    PhotoEntry e;
    e.num = photo;
    e.place = place;
    e.scale = scale;
    e.container = Sprite::make();
    e.container->setScale(scale);
    e.puppet = MyPuppet::create(vNewPuppetId, vNewHue);
    e.puppet->setScale(kPuppetScale);
    const int expr = vPhotoOrder[size_t(photo - 1)];
    e.puppet->setFacePreview(expr);
    e.container->addChild(e.puppet);
    e.smiley = cached(*vPage, "smiley", expr);
    e.smiley->setY(kSmileyDrop);
    e.container->addChild(e.smiley);
    vPage->addSprite(e.container, place);
    vPuppets.push_back(std::move(e));
}

void TakePicture::refreshInvite()
{
    if (!vPage) return;
    if (vInvite) vInvite->removeFromParent();
    vInvite = vPage->addLabel(inviteText(vPhotoNum), kInvitePos);
}

void TakePicture::raiseInvite()
{
    if (!vPage) return;
    for (DisplayObject* o : {vInviteBanner.get(), static_cast<DisplayObject*>(vInvite.get())})
        if (o && o->parent() == vPage.get()) vPage->setChildIndex(o, vPage->numChildren() - 1);
}

void TakePicture::cameraReady()
{
    releaseCamera(); // the probe
    activatePicture();
    if (vHost.setStep) vHost.setStep(5);
    addBack();
}

void TakePicture::addBack()
{
    // The page stays when the back is tapped: the wizard replaces it if it steps back, and
    // while a photo is being taken (when it refuses) the step goes on in view.
    vPage->addBack([this](const std::any&) {
        auto cancel = vHost.cancel; // stepping back may end this step
        if (cancel) cancel();
    }, 0.0833, true, false);
}

// Activation, flip and capture ---------------------------------------------------------------

void TakePicture::activatePicture()
{
    PhotoEntry* e = entry(vPhotoNum);
    if (!e) return;
    e->puppet->setFacePreview(0);
    auto hole = e->puppet->getFaceRef();
    Container* head = hole ? hole->parent() : nullptr;
    if (!head) return startNoCam();

    // The camera's square, 256 pixels covering the 128 units of the face hole, just beneath it.
    auto square = Sprite::make();
    square->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(kCameraPixels, kCameraPixels, false)));
    square->setPosition(hole->x(), hole->y());
    square->setScaleX(hole->scaleX() / vResolution);
    square->setScaleY(hole->scaleY() / vResolution);
    head->addChildAt(square, size_t(head->childIndex(hole.get())));
    hole->setVisible(false);
    // The hole's own shape, from the puppet's art, cuts the live picture to the face.
    if (auto art = Runtime::get().library().create(MyPuppet::vBaseClass[size_t(vNewPuppetId)])) {
        if (auto shape = art->findByName("mcPhoto")) {
            shape->removeFromParent();
            shape->setMatrix(hole->matrix());
            head->addChildAt(shape, size_t(head->childIndex(square.get())) + 1);
            square->setMask(shape);
        }
    }
    if (vFlipButton) flipCamera(true);

    vCamera = std::make_unique<MyCamera>();
    vCamera->InitCamera(guarded(vVisit, [this](bool ok) { activatePictureReady(ok); }), kCameraPixels,
                        kCameraPixels, square, true, vCameraMatrix);
}

void TakePicture::activatePictureReady(bool ok)
{
    // A camera that worked for the probe but does not open now is not used: the drawn faces
    // take over.
    if (!ok || !vCamera) return startNoCam();
    if (vCaptureButton) vCaptureButton->setVisible(true);
    vCamera->setZoom(vCameraZoom);
    // Turned a quarter where the picture turns with the device, else left as it comes; a
    // remembered transform is put back either way.
    vCamera->rotate(turnsCamera() ? 90 : 0);
}

bool TakePicture::offersFlip() const
{
    // The mobile platform's picture is turned, and may need turning over; elsewhere the
    // system's one camera gives it upright, but another one (a phone's other side, a camera
    // on a stand) may be mounted either way up.
    return Global::vAndroid || vNbCameras > 1;
}

void TakePicture::onDeactivate()
{
    // The picture already taken needs no camera; a camera that has not opened yet waits for
    // the application to come back, and so does the next photo's.
    if (vCamera && vCamera->running()) releaseCamera();
}

void TakePicture::flipCamera(bool loading)
{
    if (loading) {
        playSound(&GenericSound::slide);
        auto it = Global::vConfig.find("flip_camera");
        if (it == Global::vConfig.end()) return;
        if (auto m = matrixFromText(asText(it->second))) vCameraMatrix = m;
        return;
    }
    // No live picture during the carousel's turn: the tap never reaches a released camera.
    if (!vCamera || !vCamera->running()) return;
    playSound(&GenericSound::slide);
    vCameraMatrix = vCamera->rotate(180, true);
    const std::string text = matrixText(*vCameraMatrix);
    Global::vConfig["flip_camera"] = text;
    if (Global::vSave) Global::vSave->setConfigValue("flip_camera", text);
}

void TakePicture::capturePicture()
{
    const bool live = vCamera && vCamera->running();
    if (live) vCameraMatrix = vCamera->getCameraMatrix();
    if (isTakingPicture) return;
    // The camera went away since it opened: the drawn faces take over.
    if (!live) return startNoCam();
    isTakingPicture = true;
    playSound(&GenericSound::camera);
    if (vCaptureButton) vCaptureButton->setVisible(false);

    auto still = vCamera->captureCamera();
    auto holder = Sprite::make();
    auto zoom = Sprite::make();
    zoom->setScale(vCameraZoom);
    auto picture = std::make_shared<Bitmap>(still);
    picture->setScale(1 / vResolution);
    picture->setPosition(-vPhotoSize / 2, -vPhotoSize / 2);
    zoom->addChild(picture);
    holder->addChild(zoom);
    auto cut = std::make_shared<Bitmap>(std::make_shared<BitmapData>(int(vPhotoSize), int(vPhotoSize), false));
    cut->setPosition(-vPhotoSize / 2, -vPhotoSize / 2);
    holder->addChild(cut);
    zoom->setMask(cut);
    GetCamera::create()->convertJPGtoBlob(holder, guardedText(vVisit, [this](const std::string& text) { onPhotoDone(text); }));
}

void TakePicture::onPhotoDone(const std::string& text)
{
    vPhotoData.push_back(text);
    PhotoEntry* e = entry(vPhotoNum);
    releaseCamera();
    if (!e) return;
    e->second = MyPuppet::create(vNewPuppetId, vNewHue);
    e->second->setScale(kPuppetScale);
    e->container->addChildAt(e->second, size_t(e->container->childIndex(e->puppet.get())) + 1);
    e->second->addFacesData({text, text, text}, vVisit.guard([this] { moveToNextPhoto(); }));
}

// Carousel turn and the end of the photos ------------------------------------------------------

void TakePicture::moveToNextPhoto()
{
    if (vPhotoData.size() >= 3) return allDone();
    const int cur = vPhotoNum;
    const int before = cur == 1 ? 3 : cur - 1;
    const int next = cur + 1;
    vPage->setChildIndex(entry(before)->container.get(), 0);
    vPage->setChildIndex(entry(next)->container.get(), vPage->numChildren() - 1);
    if (vFlipButton) vPage->setChildIndex(vFlipButton.get(), vPage->numChildren() - 1);
    raiseInvite();

    // Each entry takes the place and scale of the entry before it: the next photo comes to
    // the centre and the one just taken moves aside.
    Vec2 places[3];
    double scales[3];
    for (auto& e : vPuppets) {
        places[e.num - 1] = e.place;
        scales[e.num - 1] = e.scale;
    }
    for (auto& e : vPuppets) {
        const int from = e.num == 1 ? 3 : e.num - 1;
        e.place = places[from - 1];
        e.scale = scales[from - 1];
        const Vec2 p = Screen::placeOf(e.place);
        Runtime::get().tweens().to(vVisit, e.container, kTurnSeconds,
                                   {{Prop::X, p.x}, {Prop::Y, p.y}, {Prop::Scale, e.scale}}, {.ease = Ease::QuadOut});
    }
    Runtime::get().tweens().delayedCall(vVisit, kNextPhotoSeconds, [this] { activateNextPicture(); });
}

void TakePicture::activateNextPicture()
{
    if (vHost.getStep && vHost.getStep() != 5) return;
    isTakingPicture = false;
    ++vPhotoNum;
    refreshInvite();
    activatePicture();
}

void TakePicture::allDone()
{
    // Taken happy, sad, normal; handed on normal, happy, sad.
    std::vector<std::string> faces(3);
    for (size_t n = 0; n < vPhotoData.size() && n < 3; ++n) faces[size_t(vPhotoOrder[n] - 1)] = vPhotoData[n];
    vPhotoData = faces;
    isTakingPicture = false;
    vVisit.cancel();
    releaseCamera();
    destroyNoCamFaces();
    // The wizard lets this step go while it is answered: nothing of it is touched afterwards.
    auto done = vHost.allPictureDone;
    if (done) done(faces);
}

// Without a camera: drawn faces -------------------------------------------------------------

void TakePicture::startNoCam()
{
    // Whatever the camera path had begun is dropped; the drawn faces start from the first photo.
    const bool fresh = vPuppets.empty();
    vVisit.cancel();
    releaseCamera();
    vCameraOK = false;
    isTakingPicture = false;
    vPhotoData.clear();
    vPhotoNum = 1;
    vFaceChoosed = false;
    vPuppets.clear();
    vCaptureButton.reset();
    vFlipButton.reset();
    vInvite.reset();
    if (!fresh && vHost.resetScreen) vPage = vHost.resetScreen();
    if (vHost.setStep) vHost.setStep(0);

    auto& library = Runtime::get().library();
    auto queue = vFacesQueue = kit::mcToBitmapQueue::create();
    vNoCamFaces.assign(size_t(vNbFaceClasses * vFacesPerClass), nullptr);
    for (int c = 0; c < vNbFaceClasses; ++c) {
        for (int k = 0; k < vFacesPerClass; ++k) {
            auto frame = library.create("nocam_facemask");
            auto face = library.create(faceClass(c));
            if (!frame || !face) continue;
            face->gotoAndStop(kFramesPerFace * k + 3); // the normal face
            auto ring = frame->childByName("mcRing");
            frame->addChildAt(face, ring ? size_t(frame->childIndex(ring.get())) : frame->numChildren());
            if (auto mask = frame->childByName("mcMask")) face->setMask(mask);
            vNoCamFaces[size_t(c * vFacesPerClass + k)] = kit::convertClip(frame, Global::vResolution, queue);
        }
    }
    queue->startConversion(vVisit.guard([this] { onFacesReady(); }));
}

void TakePicture::onFacesReady()
{
    if (!vPage) return;
    const double faceScale = kCell / vPhotoSize;
    // The grid is centred on the design area, whatever the screen adds around it.
    const Vec2 shift{(Global::vSize.x - kDesign.x) / 2, (Global::vSize.y - kDesign.y) / 2};
    for (int c = 0; c < vNbFaceClasses; ++c) {
        for (int r = 0; r < vFacesPerClass; ++r) {
            auto& conv = vNoCamFaces[size_t(c * vFacesPerClass + r)];
            if (!conv) continue;
            auto face = kit::bitmapClip::create(conv);
            face->setScale(faceScale);
            const Vec2 at{kGridOrigin.x + kCell * c + shift.x, kGridOrigin.y + kCell * r + shift.y};
            vPage->addButtonSprite(face, {at.x / Global::vSize.x, at.y / Global::vSize.y},
                                   [this, c, r](const std::any&) { faceSelection(c, r); });
        }
    }
    if (vHost.setStep) vHost.setStep(5);
    addBack();
}

void TakePicture::faceSelection(int column, int row)
{
    if (vFaceChoosed) return;
    vFaceChoosed = true;
    vFaceClip = faceClass(column);
    vFaceFrame = kFramesPerFace * row;
    getFaceFromClip();
}

void TakePicture::getFaceFromClip()
{
    auto holder = Sprite::make();
    if (auto face = Runtime::get().library().create(vFaceClip)) {
        face->gotoAndStop(vFaceFrame + int(vPhotoData.size()) + 1);
        holder->addChild(face);
    }
    GetCamera::create()->convertJPGtoBlob(holder, guardedText(vVisit, [this](const std::string& text) { onPhotoDoneNoCam(text); }));
}

void TakePicture::onPhotoDoneNoCam(const std::string& text)
{
    vPhotoData.push_back(text);
    if (vPhotoData.size() >= 3) return allDone();
    ++vPhotoNum;
    getFaceFromClip();
}

void TakePicture::destroyNoCamFaces()
{
    for (auto& conv : vNoCamFaces)
        if (conv) conv->destroyAll();
    vNoCamFaces.clear();
    vFacesQueue.reset();
}

// Leaving --------------------------------------------------------------------------------------

void TakePicture::releaseCamera()
{
    if (vCamera) vCamera->destroy();
    vCamera.reset();
}

void TakePicture::leave()
{
    vVisit.cancel();
    // A tap on a face or the capture button may still be waiting for its call.
    if (vPage) vPage->endVisit();
    releaseCamera();
    destroyNoCamFaces();
    isTakingPicture = false;
    vPuppets.clear();
    vCaptureButton.reset();
    vFlipButton.reset();
    vInvite.reset();
    vPage.reset();
}

} // namespace vyra
