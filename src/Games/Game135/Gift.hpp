#pragma once
/// One gift of the heap: a disc that the others push aside, held inside the field's margins by
/// the game, drawn as a wrapped box of its colour turned at random.

#include <memory>

#include "Games/Common/Dyna.hpp"
#include "platform/Geometry.hpp"

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game135 {

class Game135;

class Gift final : public Dyna {
public:
    static constexpr double kRadius = 45;
    static constexpr double kMass = 5;
    static constexpr double kDamp = 5;

    /// A gift of colour 1 to 4 at (x, y), its picture on top of the gift layer, fading in.
    Gift(Game135& game, int color, double x, double y);
    ~Gift() override;

    /// Takes the picture away; nothing when it is gone already.
    void destroy();

    int vColor;
    std::shared_ptr<kit::bitmapClip> vGraf;

protected:
    void refresh() override;
};

} // namespace vyra::game135
