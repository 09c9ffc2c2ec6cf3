// vyra-drive: runs the real application with no display, on a simulated clock of 60 ticks a
// second, from a script. See docs/driver.md for the commands and the state it reports.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Driver.hpp"

// Turns the command line into an Options, picks the script's stream and passes both to run, whose
// result becomes the exit code. A bad option, a missing or malformed value or an unreadable script
// ends with code 2 before run is reached.
int main(int argc, char** argv)
{
    vyra::drive::Options opts;
    std::string script;
    // Takes i by reference and moves it on, so the loop does not read the value as an option. The
    // next argument is taken whatever it looks like: after --locale, even --seed is a value.
    auto need = [&](int& i) -> std::string {
        if (i + 1 >= argc) {
            std::cerr << "vyra-drive: " << argv[i] << " needs a value\n";
            std::exit(2);
        }
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--size") {
            std::string v = need(i);
            if (std::sscanf(v.c_str(), "%dx%d", &opts.width, &opts.height) != 2 || opts.width <= 0 ||
                opts.height <= 0) {
                std::cerr << "vyra-drive: --size takes WxH\n";
                return 2;
            }
        } else if (a == "--seed") {
            opts.seed = std::strtoull(need(i).c_str(), nullptr, 10);
        } else if (a == "--data") {
            opts.dataDir = need(i);
        } else if (a == "--date") {
            std::string v = need(i);
            vyra::Date d;
            if (std::sscanf(v.c_str(), "%d-%d-%d", &d.year, &d.month, &d.day) != 3) {
                std::cerr << "vyra-drive: --date takes YYYY-MM-DD\n";
                return 2;
            }
            // Without --date the optional stays empty, so run can tell that no date was given.
            opts.date = d;
        } else if (a == "--locale") {
            opts.locale = need(i);
        } else if (a == "--camera") {
            opts.cameras.push_back(need(i));
        } else if (a == "-h" || a == "--help") {
            std::cout << "vyra-drive [--size WxH] [--seed N] [--data DIR] [--date YYYY-MM-DD] [--locale CODE] "
                         "[--camera PICTURE] [SCRIPT]\n";
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "vyra-drive: unknown option " << a << "\n";
            return 2;
        } else {
            // The last bare argument wins if several are given.
            script = a;
        }
    }
    // Declared outside the if below because in may point to it until run returns.
    std::ifstream file;
    std::istream* in = &std::cin;
    if (!script.empty()) {
        file.open(script);
        if (!file) {
            std::cerr << "vyra-drive: cannot read " << script << "\n";
            return 2;
        }
        in = &file;
    }
    return vyra::drive::run(opts, *in);
}
