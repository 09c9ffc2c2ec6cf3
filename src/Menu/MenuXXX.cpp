/*
 * Turns stage changes into one init on the first arrival and a clean-up on each later departure.
 */
#include "Menu/MenuXXX.hpp"

#include "Menu/Screen.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"

namespace vyra {

MenuXXX::MenuXXX() = default;
MenuXXX::~MenuXXX() = default;

void MenuXXX::onStageChanged(bool added)
{
    Container::onStageChanged(added);
    if (added && !vAdded) onStageAdded();
    else if (!added && vAdded) onStageRemovedXXX();
}

void MenuXXX::onStageAdded()
{
    vAdded = true;
    init();
}

void MenuXXX::onStageRemovedXXX()
{
    if (vImages) {
        auto images = std::move(vImages);
        // Nulled before the destruction, so code reached from it finds no cache.
        vImages = nullptr;
        Global::destroyCache(*images);
    }
    onStageRemoved();
}

} // namespace vyra
