#pragma once
/// What the tree walk tells an object's paintSelf (internal to the platform).

#include <vector>

#include "platform/display/DisplayObject.hpp"

namespace vyra {

/// The blend an object's own content is drawn with: its blend mode, unless the walk has put
/// the object in a layer that carries the blend for it.
BlendMode selfBlend(const DisplayObject& o);

/// While a picture's paintSelf runs: the parts of its box, in screen pixels, that no opaque
/// picture above it hides, when opaque pictures hide a good part of it; else null (draw it
/// whole). A painter that skips what is covered may draw only these.
const std::vector<Rect>* uncoveredParts();

/// Draws `source` as the subject of a picture: `m` and `ct` alone place and colour it; its own
/// transform, alpha and colour transform are left out (its filters and mask are kept).
void paintSource(Painter& painter, const DisplayObject& source, const Matrix& m, const ColorTransform& ct);

} // namespace vyra
