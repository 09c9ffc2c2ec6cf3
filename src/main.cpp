// Brimble Frolix: the game's entry point. The whole application lives in AppHost; this runs
// it on the real clock until the player leaves.
#include <exception>
#include <iostream>

#include "AppHost.hpp"
#include "platform/app/Runtime.hpp"

int main(int, char**)
{
    try {
        vyra::AppHost app(vyra::AppHostOptions{});
        app.runtime().run();
    } catch (const std::exception& e) {
        std::cerr << "Brimble Frolix could not start: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
