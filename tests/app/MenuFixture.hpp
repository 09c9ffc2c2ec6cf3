#pragma once
// A runtime on a manual clock with the menus' art loaded and a host page on the stage, laid
// out at design size (one unit a pixel), with helpers that press and drag like a finger.
#include <memory>

#include "Global.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/DisplayObject.hpp"
#include "support/RuntimeFixture.hpp"

namespace vyra::test {

class MenuFixture : public RuntimeFixture {
protected:
    void SetUp() override
    {
        RuntimeFixture::SetUp();
        Global::reset();
        runtime->library().addFolder(VYRA_SOURCE_DIR "/art/menus");
        host = Sprite::make();
        stage().addChild(host);
    }
    void TearDown() override
    {
        host->removeFromParent();
        host.reset();
        Global::reset();
        RuntimeFixture::TearDown();
    }

    void down(Vec2 p, int finger = 1)
    {
        runtime->pushTouch(TouchPhase::Down, finger, p.x, p.y);
        runtime->pumpEvents();
    }
    void move(Vec2 p, int finger = 1)
    {
        runtime->pushTouch(TouchPhase::Move, finger, p.x, p.y);
        runtime->pumpEvents();
    }
    void up(Vec2 p, int finger = 1)
    {
        runtime->pushTouch(TouchPhase::Up, finger, p.x, p.y);
        runtime->pumpEvents();
    }
    void tap(Vec2 p)
    {
        down(p);
        up(p);
    }

    std::shared_ptr<Sprite> host;
};

} // namespace vyra::test
