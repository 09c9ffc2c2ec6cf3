#pragma once
/// The loading screen: the first screen at start-up. It shows the product's logo over its
/// backdrop and the number of the start-up step reached. If it is still shown 30 s after it
/// was made, start-up has stalled: it adds a button that opens a mail to the support
/// address and reports the step it stalled at, once.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Menu/MenuXXX.hpp"

namespace vyra {

class MovieClip;

class MenuLogo : public MenuXXX {
public:
    /// How long start-up may take before the mail button shows.
    static constexpr int64_t kWatchdogMs = 30000;
    /// The support address the mail button writes to (a setting).
    static std::string vSupportAddress;
    /// Opens a link; the platform's handler unless replaced (tests replace it).
    static std::function<void(const std::string&)> vOpenUrl;

    static std::shared_ptr<MenuLogo> create();
    MenuLogo();
    ~MenuLogo() override;

    /// Shows a start-up step and keeps the loading screen above anything added meanwhile.
    void setStep(int step);
    /// Shows how far a long step has come (rows read back of a damaged store) beside the
    /// step; progress made also puts off the mail button.
    void setProgress(int done, int total);
    std::string screenName() const override { return "MenuLogo"; }
    /// The "mailto:" link of the mail button.
    static std::string mailLink();

    std::shared_ptr<MovieClip> vLabel;
    std::shared_ptr<MovieClip> vLogo;
    std::shared_ptr<MovieClip> vMailButton;
    int64_t vTimer = 0;
    int vCurStep = 0;

protected:
    void onStageRemoved() override;

private:
    void showStep(int step);
    void showLabel(const std::string& html);
    void checkTimer();
    void addMailButton();

    Scope vScope;
};

} // namespace vyra
