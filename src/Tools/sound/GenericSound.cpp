/*
 * Turns named game events into calls on the shared vSound, so callers need not know sound names.
 * Effects go through playFX and the outro through playMusic; nothing is kept here between calls.
 */
#include "Tools/sound/GenericSound.hpp"

#include "Tools/sound/SoundManager.hpp"

namespace vyra {

namespace {
constexpr int kOutroPasses = 200;
}

void GenericSound::buttonSimple() { vSound.playFX("soundButtonSimple"); }
void GenericSound::buttonLarge() { vSound.playFX("soundButtonLarge"); }
void GenericSound::slide() { vSound.playFX("soundSlide"); }
void GenericSound::msgbox() { vSound.playFX("soundMsgbox"); }
void GenericSound::close() { vSound.playFX("soundClose"); }
void GenericSound::gamepick() { vSound.playFX("soundGamepick"); }
// Unlike the other effects, this one is asked for by a file path built from vPath, so it depends
// on that prefix as well as the file name.
void GenericSound::camera() { vSound.playFX(std::string(vPath) + "camera.mp3"); }
void GenericSound::tictac() { vSound.playFX("soundTicTac"); }
void GenericSound::bling() { vSound.playFX("soundBling"); }
void GenericSound::playOutro() { vSound.playMusic("soundGameOutro", 1, kOutroPasses); }

// The game effects pass the caller's volume on unchanged, with no clamping here.
void GenericSound::gameGood(double volume) { vSound.playFX("g0_sfx_score-good", volume); }
void GenericSound::gameBad(double volume) { vSound.playFX("g0_sfx_score-bad", volume); }
void GenericSound::gameChoc(double volume) { vSound.playFX("g0_sfx_choc", volume); }
void GenericSound::gameRelease(double volume) { vSound.playFX("g0_sfx_release", volume); }
void GenericSound::gameSwipe(double volume) { vSound.playFX("g0_sfx_swipe", volume); }
void GenericSound::gameTap(double volume) { vSound.playFX("g0_sfx_tap", volume); }

} // namespace vyra
