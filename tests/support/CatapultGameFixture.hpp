#pragma once
// The fixture of the games that throw rocks from catapults across the field (the shared aim
// and flight of Games/Common/spriteOBJ): the game placed and started, frames of play with the
// bare interface's timer, touches, and a rock put down where a flight's last step leaves it.
#include "Games/Common/spriteOBJ.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "support/GameFixture.hpp"

namespace vyra::test {

template <class G>
class CatapultGameFixture : public GameFixture<Handicaps, G> {
protected:
    void makeGame(int level = 0)
    {
        ui = this->placeGame(level, [this] { return bool(this->game->vSide[1].vSRock); });
        ASSERT_TRUE(this->game->vSide[1].vSRock) << "the art was never converted";
    }
    void start()
    {
        this->startPlay();
        ASSERT_TRUE(this->game->isRunning());
    }
    /// Frame steps of play, the bare interface's timer counted down with them.
    void frame(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            this->ticks();
        }
    }
    Vec2 rest(int side) const { return this->game->vSide[size_t(side)].vSPuppet->vEndPosition; }
    void down(Vec2 p, int id = 1) { this->hooks().onEventDown(MyTouch(p.x, p.y, id)); }
    void move(Vec2 p, int id = 1) { this->hooks().onEventMove(MyTouch(p.x, p.y, id)); }
    void up(Vec2 p, int id = 1) { this->hooks().onEventUp(MyTouch(p.x, p.y, id)); }
    /// Side's rock of `size` lying at `at`, as its flight's last step leaves it; the game then
    /// resolves the landing.
    spriteOBJ& putRock(int side, Vec2 at, int size)
    {
        spriteOBJ& rock = *this->game->vSide[size_t(side)].vSRock;
        rock.vLaunched = true;
        rock.vRock = size;
        rock.setPosition(at.x, at.y);
        rock.setScale(0.5);
        return rock;
    }

    std::shared_ptr<InterfaceXXX> ui;
};

} // namespace vyra::test
