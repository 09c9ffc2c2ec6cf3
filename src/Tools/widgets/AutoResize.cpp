#include "Tools/widgets/AutoResize.hpp"

#include <cmath>

#include "Tools/Field.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

FitRecord AutoResize::fit(double W, double H, double fw, double fh)
{
    fw = std::floor(fw);
    fh = std::floor(fh);
    double nw = W, nh = W * fh / fw;
    if (nh > H) {
        nw = H * fw / fh;
        nh = H;
    }
    FitRecord r;
    r.deltaX = (W - nw) / 2;
    r.deltaY = (H - nh) / 2;
    r.scaleX = nw / fw;
    r.scaleY = nh / fh;
    r.screenW = W;
    r.screenH = H;
    return r;
}

FitRecord AutoResize::doResize(Vec2 screen, DisplayObject& o, double fw, double fh)
{
    FitRecord r = fit(screen.x, screen.y, fw, fh);
    o.setPosition(r.deltaX, r.deltaY);
    o.setScaleX(r.scaleX);
    o.setScaleY(r.scaleY);
    return r;
}

GameLayout fitGame(double W, double H, double scoreSize)
{
    GameLayout g;
    g.fit = AutoResize::fit(W, H, field::kWidth, field::kHeight);
    g.sizeGameReal = {field::kWidth, field::kHeight};
    // A side band narrower than half the score strip: enlarge the area until the strip fits.
    if (g.fit.deltaX > 0 && g.fit.deltaX / g.fit.scaleX < scoreSize / 2) {
        double w = field::kWidth + (scoreSize - 2 * g.fit.deltaX / g.fit.scaleX);
        double h = w * field::kHeight / field::kWidth;
        g.sizeGameReal = {w, h};
        g.fit = AutoResize::fit(W, H, w, h);
    }
    if (g.fit.deltaX > 0) {
        g.type = 1;
        g.x = 0; // the field touches the left edge; the strip lies at the right
        return g;
    }
    // Top and bottom bands thinner than the score strip would leave the score bars and the
    // timer tab over the field's edges (screens near the field's own proportion, such as
    // 10:16): the field shrinks until each band holds the strip, centred across the screen.
    if (g.fit.deltaY / g.fit.scaleY < scoreSize) {
        const double h = field::kHeight + 2 * scoreSize;
        const double scale = H / h;
        g.fit.scaleX = g.fit.scaleY = scale;
        g.fit.deltaY = scoreSize * scale;
        g.fit.deltaX = (W - field::kWidth * scale) / 2;
        g.sizeGameReal = {W / scale, h};
    }
    g.type = 2;
    g.x = g.fit.deltaX;
    return g;
}

} // namespace vyra
