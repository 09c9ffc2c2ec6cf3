#pragma once
/// The base of every menu the shell shows as its current screen: the loading screen, the
/// home screen and the player list.
///
/// A menu builds itself in `init`, which runs once, when the menu first reaches the stage
/// (the shell adds a new menu to its container at once, before fitting it). It converts its
/// art into `vImages` there and builds its first `Screen` page. When the menu leaves the
/// stage every conversion of `vImages` is destroyed and `vImages` becomes null; only then
/// does the subclass's `onStageRemoved` run.

#include <memory>

#include "Global.hpp"
#include "ShellScreen.hpp"
#include "platform/app/Scope.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

class Screen;

class MenuXXX : public Container, public ShellScreen {
public:
    MenuXXX();
    ~MenuXXX() override;

    /// The menu's image cache: null until the subclass fills it, null again once it has left.
    std::shared_ptr<ImageCache> vImages;

protected:
    /// The subclass builds itself here.
    virtual void init() {}
    /// The subclass's clean-up; the image cache is already freed.
    virtual void onStageRemoved() {}

    void onStageChanged(bool added) override;
    void onStageAdded();
    void onStageRemovedXXX();

    /// The menu's current page.
    std::shared_ptr<Screen> vCurScreen;

private:
    bool vAdded = false;
};

} // namespace vyra
