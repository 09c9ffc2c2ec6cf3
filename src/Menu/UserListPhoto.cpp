// The player list's photo step: the face photo step run on the player list's pages.
#include <memory>

#include "Menu/TakePicture.hpp"
#include "Menu/UserList.hpp"
#include "Tools/store/VYRA_User.hpp"

namespace vyra {

namespace {

// Adapts the shared picture-taking step to the player list: the host callbacks give it a fresh
// page to draw on, the menu's step number and its cancel action, and the finished faces go back to
// the menu. The step holds a reference to the menu, so the menu must outlive it.
class UserListPhoto : public UserPhotoStep {
public:
    explicit UserListPhoto(UserList& menu)
        : vMenu(menu),
          vStep(TakePictureHost{
              .resetScreen =
                  [&menu] {
                      menu.resetScreen();
                      return menu.page();
                  },
              .getStep = [&menu] { return menu.vNewUserStep; },
              .setStep = [&menu](int step) { menu.vNewUserStep = step; },
              .cancel = [&menu] { menu.cancelNewUser(); },
              .allPictureDone =
                  [this, &menu](const std::vector<std::string>& faces) {
                      // Copied first, because allPictureDone destroys this object and vStep with
                      // it.
                      menu.vCameraOK = vStep.vCameraOK;
                      menu.allPictureDone(faces); // lets this step go
                  },
          })
    {
    }

    void start() override
    {
        // A negative id marks a player not stored yet.
        const bool newUser = !vMenu.vCurUser || vMenu.vCurUser->vId < 0;
        vStep.startTakePicture(vMenu.vNewPuppetId, vMenu.vNewHue, newUser);
    }
    void leave() override { vStep.leave(); }
    bool isTakingPicture() const override { return vStep.isTakingPicture; }
    void onDeactivate() override { vStep.onDeactivate(); }

private:
    UserList& vMenu;
    TakePicture vStep;
};

// Runs during static initialisation, so startTakePicture finds a maker later.
[[maybe_unused]] const bool kRegistered = UserPhotoStep::registerMaker(
    [](UserList& menu) -> std::unique_ptr<UserPhotoStep> { return std::make_unique<UserListPhoto>(menu); });

} // namespace

} // namespace vyra
