#pragma once
/// The share view: what a share button would open, made with the kind of thing shared and
/// the thing itself (a picture, a player's page). Sharing is switched off in this product,
/// so the view is empty and no screen makes one.

#include <any>

#include "platform/display/DisplayObject.hpp"

namespace vyra {

class MyShare : public Sprite {
public:
    MyShare(int shareType, std::any payload) : vShareType(shareType), vPayload(std::move(payload)) {}

    int vShareType;
    std::any vPayload;
};

} // namespace vyra
