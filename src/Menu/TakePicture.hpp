#pragma once
/// The face photo step of the new-player wizard: three face photos, normal, happy and sad,
/// for the puppets to wear.
///
/// With a usable camera the photos are taken live in the face hole of the chosen puppet, in
/// a carousel of three puppets that turns to the next photo after each capture. Photos are
/// taken happy, sad, normal and handed on normal, happy, sad. Without a camera, or when the
/// camera fails or goes away during the step, the player picks one of 32 drawn faces, whose
/// three expressions become the three photos.
///
/// The wizard owns the page and the picture cache ("button_photo", "button_flip", "smiley",
/// "title_newuser", "button_back"); the step builds its pages through the host. Everything
/// that answers later (the camera, the face texts, the conversions, the delayed calls and the
/// carousel's tweens) belongs to one visit of the step: leaving the step or starting it again
/// cancels them all, so nothing of an old visit ever acts on a new one.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.hpp"
#include "platform/app/Scope.hpp"

namespace vyra {

class Container;
class DisplayObject;
class MovieClip;
class MyCamera;
class MyPuppet;
class Screen;
class Sprite;
namespace kit {
class bitmapClip;
class mcToBitmapAS3;
class mcToBitmapQueue;
} // namespace kit

/// What the photo step needs of the wizard that runs it.
struct TakePictureHost {
    /// Replaces the wizard's page by a new empty one on its picture cache and returns it.
    std::function<std::shared_ptr<Screen>()> resetScreen;
    /// The wizard step shown (5 while the step is ready, 0 while it prepares).
    std::function<int()> getStep;
    std::function<void(int)> setStep;
    /// The on-screen back of the step: the wizard's step back (it calls leave()).
    std::function<void()> cancel;
    /// The three face texts, normal, happy, sad: the photos are done.
    std::function<void(const std::vector<std::string>& faces)> allPictureDone;
};

class TakePicture {
public:
    /// Side of the photo in design units, and camera pixels per design unit.
    static constexpr double vPhotoSize = 128;
    static constexpr double vResolution = 2;
    static constexpr double vCameraZoom = 1;
    /// The expression of photo n (1 normal, 2 happy, 3 sad): happy, sad, normal.
    static constexpr std::array<int, 3> vPhotoOrder{2, 3, 1};
    static constexpr int vNbFaceClasses = 4;
    static constexpr int vFacesPerClass = 8;

    explicit TakePicture(TakePictureHost host);
    ~TakePicture();
    TakePicture(const TakePicture&) = delete;
    TakePicture& operator=(const TakePicture&) = delete;

    /// Starts the step for the chosen look (prepared by the wizard); newUser shows the title.
    void startTakePicture(int puppet, int hue, bool newUser);
    /// The wizard's step back or any other way out: the camera object and the drawn faces are
    /// released and nothing of this visit runs any more. Refuse the step back while
    /// isTakingPicture before calling this.
    void leave();
    /// The application went to the background while the step goes on (it prepares, or a
    /// photo is being taken): the camera it holds is let go at once, and none opens until the
    /// application is in front again. Where the step can step back, the wizard does so instead.
    void onDeactivate();
    /// The flip button shows: on the mobile platform, and wherever the system offers more than
    /// one camera.
    bool offersFlip() const;

    /// The carousel: one entry per photo.
    struct PhotoEntry {
        int num = 0;
        std::shared_ptr<Sprite> container;
        std::shared_ptr<MyPuppet> puppet;
        std::shared_ptr<MyPuppet> second; ///< wearing the photo once it is taken
        std::shared_ptr<kit::bitmapClip> smiley;
        Vec2 place;
        double scale = 1;
    };

    // State, readable by the wizard and by tests.
    int vPhotoNum = 1;
    std::vector<std::string> vPhotoData;
    std::optional<Matrix> vCameraMatrix;
    bool vCameraOK = false;
    /// The cameras the system offered to the probe.
    int vNbCameras = 0;
    bool isTakingPicture = false;
    std::vector<PhotoEntry> vPuppets;
    std::string vFaceClip;
    int vFaceFrame = 0;
    bool vFaceChoosed = false;
    int vNewPuppetId = 0;
    int vNewHue = 0;
    bool vNewUser = true;
    std::unique_ptr<MyCamera> vCamera;
    /// The 32 converted drawn faces, class by class.
    std::vector<std::shared_ptr<kit::mcToBitmapAS3>> vNoCamFaces;
    std::shared_ptr<DisplayObject> vCaptureButton;
    std::shared_ptr<DisplayObject> vFlipButton;
    std::shared_ptr<MovieClip> vInvite;
    std::shared_ptr<DisplayObject> vInviteBanner;
    /// Keeps the invitation and its banner above the puppets (whose ears reach up to them).
    void raiseInvite();
    std::shared_ptr<Screen> vPage;

    /// The drawn-face class of grid column c (0..3).
    static std::string faceClass(int column);
    /// The invitation of photo n.
    static std::string inviteText(int photo);
    /// "a,b,c,d,tx,ty" that reads back to the same numbers, and back; none unless six parts.
    static std::string matrixText(const Matrix& m);
    static std::optional<Matrix> matrixFromText(const std::string& text);

private:
    void onProbe(bool ok);
    void onStartTakePictureReady();
    void newPuppetPicture(int photo, Vec2 place, double scale);
    void refreshInvite();
    void cameraReady();
    void activatePicture();
    void activatePictureReady(bool ok);
    void flipCamera(bool loading);
    void capturePicture();
    void onPhotoDone(const std::string& text);
    void moveToNextPhoto();
    void activateNextPicture();
    void startNoCam();
    void onFacesReady();
    void faceSelection(int column, int row);
    void getFaceFromClip();
    void onPhotoDoneNoCam(const std::string& text);
    void destroyNoCamFaces();
    void allDone();
    void releaseCamera();
    void addBack();
    PhotoEntry* entry(int photo);

    std::shared_ptr<kit::mcToBitmapQueue> vFacesQueue;
    TakePictureHost vHost;
    /// One visit of the step: everything that answers later is registered with it.
    Scope vVisit;
};

} // namespace vyra
