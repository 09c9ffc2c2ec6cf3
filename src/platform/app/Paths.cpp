#include "platform/app/Paths.hpp"

#include <SDL.h>

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>


namespace vyra {

std::string executableDir()
{
    char* p = SDL_GetBasePath();
    std::string s = p ? p : "./";
    SDL_free(p);
    return s;
}

std::string userStorageDir()
{
    // The base directory rules: a path that is not absolute is ignored, an empty one is
    // unset. Without a usable HOME the home folder comes from the password database.
    auto absolute = [](const char* p) { return p && p[0] == '/' ? std::string(p) : std::string(); };
    std::string base = absolute(std::getenv("XDG_DATA_HOME"));
    if (base.empty()) {
        std::string home = absolute(std::getenv("HOME"));
        if (home.empty()) {
            if (const passwd* pw = ::getpwuid(::getuid())) home = absolute(pw->pw_dir);
        }
        if (home.empty() || home == "/") return {};
        base = home + "/.local/share";
    }
    return base + "/Kestro/BrimbleFrolix/";
}

} // namespace vyra
