#pragma once
// The one way the tests reach a game's hooks, which the base keeps protected: the base names
// this class its friend, so a hook called here runs exactly as the base would call it.
#include <memory>

#include "Games/GameXXX.hpp"
#include "Interface/InterfaceXXX.hpp"

namespace vyra {

class GameHooks {
public:
    explicit GameHooks(GameXXX& game) : vGame(game) {}

    /// Puts the game under `ui` and runs its initGame, as the interface does once its curtain
    /// covers the screen.
    static void placeUnder(GameXXX& game, const std::shared_ptr<InterfaceXXX>& ui)
    {
        ui->vGame = &game;
        game.vInterface = ui;
        game.initGame();
    }

    void initGame() { vGame.initGame(); }
    void showHandHelp() { vGame.showHandHelp(); }
    void onCloseHandHelp() { vGame.onCloseHandHelp(); }
    /// The countdown's end: the game's onStartGame, then the start of play if it did not start.
    void onStartGame()
    {
        vGame.onStartGame();
        vGame.startGame();
    }
    void onPauseGame() { vGame.onPauseGame(); }
    void onResumeGame() { vGame.onResumeGame(); }
    void onTimeUp() { vGame.onTimeUp(); }
    void onEndGame(int winner) { vGame.onEndGame(winner); }
    void onEventDown(const MyTouch& touch) { vGame.onEventDown(touch); }
    void onEventMove(const MyTouch& touch) { vGame.onEventMove(touch); }
    void onEventUp(const MyTouch& touch) { vGame.onEventUp(touch); }
    void onFrame(double dt) { vGame.onFrame(dt); }
    void onFrameIA(double dt) { vGame.onFrameIA(dt); }
    void addHashState(StateHash& hash) const { vGame.addHashState(hash); }

private:
    GameXXX& vGame;
};

} // namespace vyra
