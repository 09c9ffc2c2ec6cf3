// Brimble Frolix: the game's entry point. The whole application lives in AppHost; this runs
// it on the real clock until the player leaves.
#include <exception>
#include <iostream>
#include <string_view>

#include "AppHost.hpp"
#include "platform/app/Runtime.hpp"

namespace {

constexpr std::string_view kUsage = "Usage: vyra [--help]\n";

} // namespace

int main(int argc, char** argv)
{
    // The arguments are read before anything starts: the game takes none but the help.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage
                      << "\nStarts Brimble Frolix: short touch games for two people on one device, or one "
                         "against the computer.\n\n"
                         "  -h, --help  shows this and exits\n";
            return 0;
        }
        std::cerr << "vyra: unknown argument '" << arg << "'\n" << kUsage;
        return 2;
    }
    try {
        vyra::AppHost app(vyra::AppHostOptions{});
        app.runtime().run();
    } catch (const std::exception& e) {
        std::cerr << "Brimble Frolix could not start: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
