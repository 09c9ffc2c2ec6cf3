/*
 * Fills the loading screen and watches for a stalled start. The constructor places the art, shows
 * step 1 and registers a tick that compares the clock with vTimer; setProgress moves vTimer
 * forward, while setStep changes only the number and the stacking order. Once the limit has
 * passed, the tick stops itself and leaves a mail button and an error report behind.
 */
#include "Menu/MenuLogo.hpp"

#include "Menu/MainBG.hpp"
#include "Menu/Screen.hpp"
#include "Tools/Facades.hpp"
#include "Tools/Settings.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"

namespace vyra {

namespace {
const Vec2 kLabelPos{0.5, 0.9};
const Vec2 kLogoPos{0.5, 0.4};
const Vec2 kMailPos{0.5, 0.2};
} // namespace

std::string MenuLogo::vSupportAddress = settings::supportAddress();
std::function<void(const std::string&)> MenuLogo::vOpenUrl = [](const std::string& url) {
    Runtime::get().openUrl(url);
};

VYRA_REGISTER_SCREEN("MenuLogo", MenuLogo);

std::shared_ptr<MenuLogo> MenuLogo::create() { return std::make_shared<MenuLogo>(); }

MenuLogo::MenuLogo()
{
    if (Global::vMainBG) Global::vMainBG->setBG("bg/menulogo.png", false);

    auto& lib = Runtime::get().library();
    if (lib.has("MenuLogo_Logo")) {
        vLogo = lib.create("MenuLogo_Logo");
        Vec2 p = Screen::placeOf(kLogoPos);
        vLogo->setPosition(p.x, p.y);
        addChild(vLogo);
    }
    vLabel = lib.create("MenuLabel");
    if (vLabel) {
        vLabel->gotoAndStop(1);
        Vec2 p = Screen::placeOf(kLabelPos);
        vLabel->setPosition(p.x, p.y);
        addChild(vLabel);
    }
    // Comes after vLabel is made, because showLabel drops the text when there is no label.
    showStep(1);

    vTimer = Runtime::get().clock().millis();
    Runtime::get().onTick(vScope, [this] { checkTimer(); });
}

MenuLogo::~MenuLogo() = default;

void MenuLogo::setStep(int step)
{
    if (auto* p = parent()) p->setChildIndex(this, p->numChildren() - 1);
    showStep(step);
}

void MenuLogo::showStep(int step)
{
    vCurStep = step;
    showLabel("<b>" + std::to_string(step) + "</b>");
}

void MenuLogo::setProgress(int done, int total)
{
    vTimer = Runtime::get().clock().millis();
    // 100LL makes the product 64-bit, so large row counts do not overflow. The division truncates:
    // 2 of 3 gives 66. A total of zero or less shows 0.
    const int percent = total > 0 ? static_cast<int>(100LL * done / total) : 0;
    showLabel("<b>" + std::to_string(vCurStep) + "</b> · " + std::to_string(percent) + " %");
}

void MenuLogo::showLabel(const std::string& html)
{
    if (!vLabel) return;
    if (auto field = std::dynamic_pointer_cast<TextField>(vLabel->child("txtLabel"))) field->setHtmlText(html);
}

void MenuLogo::checkTimer()
{
    if (Runtime::get().clock().millis() - vTimer <= kWatchdogMs) return;
    // Cancelling first ends the tick, so the report goes out once. The mail button then registers
    // its listener in the same scope, so a cancel placed after it would remove that listener too.
    vScope.cancel();
    addMailButton();
    if (Global::vStats)
        Global::vStats->Stats_Error("INIT ERROR (ver " + Global::vVersion + ") InitStep:" + std::to_string(vCurStep));
}

std::string MenuLogo::mailLink() { return "mailto:" + vSupportAddress; }

void MenuLogo::addMailButton()
{
    vMailButton = Runtime::get().library().create("MenuButton_Mail");
    if (!vMailButton) return;
    Vec2 p = Screen::placeOf(kMailPos);
    vMailButton->setPosition(p.x, p.y);
    vMailButton->mouseChildren = false;
    vMailButton->addListener(EventType::MouseDown, vScope, [](const Event&) {
        if (vOpenUrl) vOpenUrl(mailLink());
    });
    addChild(vMailButton);
}

void MenuLogo::onStageRemoved() { vScope.cancel(); }

} // namespace vyra
