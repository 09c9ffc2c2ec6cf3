#pragma once
/// Quick play: two players (or one and a computer opponent) play one game after another,
/// without scores, standings or an end. The slots' two buttons choose how every game of the
/// run is picked: the mosaic (first tap wins) or the roulette. Cancelling a game choice goes
/// back to the slots; the back key there goes home.

#include "GameMode/GameMode.hpp"

namespace vyra {

class SimplePlay : public GameMode {
public:
    SimplePlay();

protected:
    void init() override;
    void afterGame(bool finished, double score1, double score2) override;

private:
    void nextDuel();
};

} // namespace vyra
