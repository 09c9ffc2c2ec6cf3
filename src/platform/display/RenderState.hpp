#pragma once
/// What the tree walk tells an object's paintSelf (internal to the platform).

#include "platform/display/DisplayObject.hpp"

namespace vyra {

/// The blend an object's own content is drawn with: its blend mode, unless the walk has put
/// the object in a layer that carries the blend for it.
BlendMode selfBlend(const DisplayObject& o);

} // namespace vyra
