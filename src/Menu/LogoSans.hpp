#pragma once
/// The product's logo for the languages drawn in the system's sans-serif font: two lines of
/// words from the language file, as coloured letters laid on two concentric arcs, with a glow
/// and shadows, converted into one picture. One builder for the whole application; requests
/// come one at a time (the home screen asks once per build and frees its previous picture).
///
/// The request text is "line 1,line 2,scale,blur,arc": the three last fields may be missing
/// (scale 1, blur 1, arc on). A field that does not read as a positive number (scale) or a
/// number of at least 0 (blur) takes its default, so a stray comma in a line cannot make the
/// logo vanish; an empty line simply has no letters. Letters are whole characters.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Scope.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

namespace kit {
class mcToBitmapAS3;
}

class LogoSans : public Sprite {
public:
    using Callback = std::function<void(std::shared_ptr<kit::mcToBitmapAS3>)>;

    /// The colours of the letters, by index in the line modulo 5.
    static constexpr uint32_t kColors[5] = {0xFF5200, 0xF57AB0, 0x4ECAEF, 0x94DE3E, 0xFFEF3E};
    static constexpr double kFontSize = 96;
    static constexpr double kRadius = 800;
    static constexpr double kAngleFactor = 0.09;

    /// What a request text says.
    struct Request {
        std::vector<std::string> line1, line2; ///< the letters, one character each
        double scale = 1;
        double blur = 1; ///< already multiplied by the scale
        bool arc = true;
    };
    static Request parse(const std::string& text);

    static LogoSans& getInstance();
    /// Builds the logo at `resolution` and calls back once with its conversion (owned by the
    /// caller), never before this call has returned. A request made while one runs replaces
    /// the waiting callback's turn: it is answered after the running one.
    void createLogoSans(const std::string& text, double resolution = 1, Callback callback = {});

    /// The angle (degrees, clockwise) of each letter of a line whose widths are given.
    static std::vector<double> letterAngles(const std::vector<double>& widths, double scale);
    /// The rotation given back to a line's holder: half the last letter's angle.
    static double lineTurn(const std::vector<double>& angles);

    bool busy() const { return vBusy; }

private:
    struct Job {
        std::string text;
        double resolution;
        Callback callback;
    };
    void start(Job job);
    void layOut();
    void finish();

    bool vBusy = false;
    std::vector<Job> vWaiting;
    Job vJob;
    Request vRequest;
    /// The width of ".": what a space takes.
    double vSpaceWidth = 0;
    std::shared_ptr<Sprite> vGroup;
    std::shared_ptr<Sprite> vLines[2];
    std::vector<std::shared_ptr<kit::mcToBitmapAS3>> vLetters[2];
    std::shared_ptr<kit::mcToBitmapAS3> vResult;
    Scope vScope;
};

} // namespace vyra
