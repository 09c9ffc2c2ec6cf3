#pragma once
/// A player's puppet: one of eight animated characters tinted by the player's hue, wearing the
/// player's face photos in its head, or one of three computer puppets with drawn expressions.
///
/// The frames of a look (puppet number and hue) are converted once, in puppet mode, by
/// prepareUsers, and shared by every puppet of that look. A puppet plays them through a bitmap
/// clip player and composites its decoded faces into the face hole `mcHead.mcPhoto`.
///
/// The four preparations run one at a time. One asked for while another runs waits its turn:
/// every preparation runs, in the order asked, and calls back once. Each calls back before it
/// returns when there is nothing to convert and nothing waits before it.
///
/// A look stays alive while a puppet still shows it, even after a purge has taken it out of
/// the cache; it is freed when its last puppet lets it go.
///
/// A puppet ends when it has left the stage (it is not shown again): it frees its face
/// pictures and lets its look go. Being moved from one parent to another within a tick is not
/// leaving.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Global.hpp"
#include "platform/app/Scope.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

class Bitmap;
class BitmapData;
class VYRA_User;
namespace kit {
class bitmapClip;
class mcToBitmapAS3;
struct bitmapObject;
} // namespace kit

class MyPuppet : public Sprite {
public:
    using Callback = std::function<void()>;
    using Users = std::vector<std::shared_ptr<VYRA_User>>;
    /// Home snapshots by the player's getId.
    using Snapshots = std::map<int, std::shared_ptr<kit::mcToBitmapAS3>>;

    static constexpr int ANIM_ICON = 0;
    static constexpr int ANIM_WAIT = 1;
    static constexpr int ANIM_IDLE = 2;
    static constexpr int ANIM_VS = 3;
    static constexpr int ANIM_WIN = 4;
    static constexpr int ANIM_WIN2 = 5;
    static constexpr int ANIM_LOSE = 6;
    static constexpr int ANIM_LOSE2 = 7;
    static constexpr int ANIM_BUTTON = 8;

    static constexpr int FACE_NORMAL = 0;
    static constexpr int FACE_HAPPY = 1;
    static constexpr int FACE_SAD = 2;

    /// The art is timed for this many frames a second.
    static constexpr double vArtFPS = 30;

    /// The eight player puppets by puppet number.
    static const std::vector<std::string> vBaseClass;
    /// The frame cache of animated puppets by look key.
    static std::map<std::string, std::shared_ptr<kit::mcToBitmapAS3>> vImages;
    /// The callback of the preparation now running; empty while none runs.
    static Callback vPrepareUsersCallback;

    // Preparations ----------------------------------------------------------------------------
    /// Makes sure the cache holds the look of every listed player; with purge, first drops
    /// every look that none of them has (a look still shown lives on with its puppets).
    static void prepareUsers(Users users, Callback callback, int frames = 0, bool purge = true);
    /// Makes sure Global::vImagesUsers holds an icon for every listed player.
    static void prepareUsersIcons(Users users, Callback callback);
    /// A new snapshot for every listed player, handed over (the caller owns and frees them).
    static void prepareUsersHome(Users users, std::function<void(Snapshots)> callback);
    /// Makes sure Global::vImagesPuppets holds the eight puppet-choice pictures.
    static void preparePuppetsIcons(Callback callback);
    /// Gives the object one filter that turns its hues by `hue` degrees, in place of any.
    static void setHue(DisplayObject& object, int hue);
    /// "3_-45" for puppet 3 at hue -45; a computer player is "-level_0".
    static std::string lookKey(int puppet, int hue);
    static std::string lookKey(const VYRA_User& user);
    /// The clip class of a player's puppet.
    static std::string clipClass(const VYRA_User& user);
    /// Frees every cached look and forgets waiting preparations (start-up and tests).
    static void resetAll();
    /// Preparations waiting behind the running one.
    static size_t pendingCount() { return vPending.size(); }

    // One puppet ------------------------------------------------------------------------------
    /// A puppet over the cached look of (puppet number, hue); a computer puppet is made with
    /// minus its level and hue 0. Without a cached look it shows nothing.
    static std::shared_ptr<MyPuppet> create(int puppet, int hue = 0);
    MyPuppet(int puppet, int hue);
    ~MyPuppet() override;

    /// Plays animation 0 to 8 with its face; any other number does nothing.
    void playAnim(int animation);
    void animIcon();
    void animWait();
    void animIdle();
    void animVS();
    void animWin();
    void animWin2();
    void animLose();
    void animLose2();
    /// "good" once then the idle loop, or looped; happy face.
    void animGood(bool loop = false);
    /// "bad" once then the idle loop, or looped; sad face.
    void animBad(bool loop = false);
    /// The whole button press, happy face; the callback (replacing any earlier) runs once at
    /// its end.
    void animButton(Callback callback = {});
    void animButtonPress();
    void animButtonRelease();

    /// Shows face 0 normal, 1 happy or 2 sad. The same face asked for again counts as a
    /// repeat; after three repeats in a row it is not applied again until another is asked.
    void changeFace(int face);
    /// Decodes and wears three face texts (normal, happy, sad): hidden until all three are in,
    /// then shown and the callback. A text that cannot be read is worn as a plain face; a list
    /// of another length is cut or filled up to three.
    void addFacesData(std::vector<std::string> faces, Callback callback = {});
    /// Composites one decoded face into the face hole and keeps it in `slot`.
    void addFace(size_t slot, const std::shared_ptr<BitmapData>& face);
    /// 0 hides the drawn face; 1, 2, 3 show it normal, happy or sad.
    void setFacePreview(int n);
    /// The face-hole part, or null.
    std::shared_ptr<kit::bitmapClip> getFaceRef() const;
    void hideShadow();

    // State -----------------------------------------------------------------------------------
    int vId;
    int vHue;
    std::shared_ptr<kit::bitmapClip> vPuppet;
    int vCurFace = -10;
    int vCurFaceNb = 0;
    std::vector<std::string> vFacesData;
    std::vector<std::shared_ptr<BitmapData>> vFaces;
    int vFacesDataDone = 0;
    std::vector<std::shared_ptr<BitmapData>> vBitmapDataFace;
    std::vector<std::shared_ptr<Bitmap>> vBitmapFace;
    Callback vAnimCallback;

    /// The look this puppet plays (null without one).
    const std::shared_ptr<kit::mcToBitmapAS3>& look() const { return vLook; }
    bool released() const { return vReleased; }

    /// The composite of a face picture cut by a hole picture: the face's colours stretched
    /// over the hole's pixels with the hole's alpha. Returns the picture and its display
    /// bitmap placed and scaled to cover the hole in the hole part's units.
    struct Composite {
        std::shared_ptr<BitmapData> picture;
        std::shared_ptr<Bitmap> bitmap;
    };
    static Composite compositeFace(const BitmapData& face, const kit::bitmapObject& hole);

protected:
    void onStageChanged(bool added) override;

private:
    void init();
    void play(const std::string& frames, int face, Callback end = {});
    void decodeNext();
    void release();
    static void holdLook(const std::shared_ptr<kit::mcToBitmapAS3>& look);
    static void dropLook(const std::shared_ptr<kit::mcToBitmapAS3>& look);

    // The preparation queue.
    static void schedule(std::function<void()> start);
    static void pump();
    static void finish(const Callback& callback);
    static void runPrepareUsers(const Users& users, const Callback& callback, int frames, bool purge);
    static void runPrepareStills(const Users& users, bool home, const std::function<void(Snapshots)>& callback);
    static void runPreparePuppetsIcons(const Callback& callback);

    static std::deque<std::function<void()>> vPending;
    static bool vBusy;
    /// The state of the preparation under way, owned here (its steps refer to it weakly), so
    /// that an application stopped in the middle frees it.
    static std::shared_ptr<void> vWork;
    static std::map<const kit::mcToBitmapAS3*, int> vShown;

    std::shared_ptr<kit::mcToBitmapAS3> vLook;
    Callback vFacesCallback;
    bool vReleased = false;
    uint64_t vFacesGeneration = 0;
    Scope vScope;
    Scope vLeaveScope;
};

using MyPuppetPtr = std::shared_ptr<MyPuppet>;

} // namespace vyra
