#pragma once
/// What the tree walk tells an object's paintSelf (internal to the platform).

#include "platform/display/DisplayObject.hpp"

namespace vyra {

/// The blend an object's own content is drawn with: its blend mode, unless the walk has put
/// the object in a layer that carries the blend for it.
BlendMode selfBlend(const DisplayObject& o);

/// Draws `source` as the subject of a picture: `m` and `ct` alone place and colour it; its own
/// transform, alpha and colour transform are left out (its filters and mask are kept).
void paintSource(Painter& painter, const DisplayObject& source, const Matrix& m, const ColorTransform& ct);

} // namespace vyra
