#pragma once
/// The background layer beneath every screen. Screens hand it a background (a picture file,
/// a converted clip or a vector clip); it covers the whole screen with it, centred on the
/// fitted design area, and slides the previous one away. Each time it has sized a background
/// it tells the shell to remove the game that was left.

#include <memory>
#include <string>

#include "platform/app/Scope.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

namespace kit {
class mcToBitmapAS3;
}

/// A background: exactly one of the three is used ("jpg" over "clip" over "bg").
struct BGSource {
    std::shared_ptr<kit::mcToBitmapAS3> bg;
    std::shared_ptr<DisplayObject> clip;
    std::string jpg; ///< a path under assets/, e.g. "bg/home_01.jpg"
};

class MainBG : public Container {
public:
    static std::shared_ptr<MainBG> create();

    /// Shows a new background. With autoDestroy the layer owns the conversion (and takes it
    /// out of the source record).
    void setBG(BGSource& source, bool centred = true, bool autoDestroy = true);
    void setBG(const std::string& jpg, bool centred = false);
    /// Removes the background and destroys its conversion.
    void clean();
    /// Makes the layer owner of the current conversion and takes it out of the record.
    void canDestroy(BGSource& source);
    void resizeBG();
    /// The stage colour shows where no background covers the screen.
    void setStageColor(uint32_t rgb);

    uint32_t vStageColor = 0xCCCCCC;
    std::shared_ptr<Container> vCurBG;
    std::shared_ptr<kit::mcToBitmapAS3> vCurData;
    bool vCurAutoDestroy = false;
    /// The picture file shown now ("" for none), for the driver and tests.
    const std::string& currentPicture() const { return vCurPicture; }

private:
    Scope vScope;
    std::string vCurPicture;
};

/// Falling snow over a page (the home page at Christmas).
class Snow : public Container {
public:
    static std::shared_ptr<Snow> create();

protected:
    void onStageChanged(bool added) override;

private:
    Scope vScope;
    std::shared_ptr<kit::mcToBitmapAS3> vSnowFlake;
    std::shared_ptr<DisplayObject> vSnowSprite;
};

} // namespace vyra
