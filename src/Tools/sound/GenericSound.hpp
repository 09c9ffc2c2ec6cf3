#pragma once
/// The recurring interface and generic game sounds, each under a name of its own, so that
/// screens and games ask for "the button sound" instead of naming a sound. Each call is one
/// request to the sound manager; effect handles are not passed on (a caller that must stop a
/// sound early asks the sound manager itself).

#include <string>

namespace vyra {

class SoundManager;

class GenericSound {
public:
    /// The folder, under the assets folder, of the interface sounds played as files.
    static constexpr const char* vPath = "sfx/interface/";

    explicit GenericSound(SoundManager& sound) : vSound(sound) {}

    void buttonSimple();
    void buttonLarge();
    void slide();
    void msgbox();
    void close();
    void gamepick();
    /// The shutter of a face photo: the file sfx/interface/camera.mp3, loaded each time.
    void camera();
    void tictac();
    void bling();
    /// The result curtain's music: 200 passes, then silence.
    void playOutro();

    void gameGood(double volume = 1);
    void gameBad(double volume = 1);
    void gameChoc(double volume = 1);
    void gameRelease(double volume = 1);
    void gameSwipe(double volume = 1);
    void gameTap(double volume = 1);

private:
    SoundManager& vSound;
};

} // namespace vyra
