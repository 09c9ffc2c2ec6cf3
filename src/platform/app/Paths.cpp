#include "platform/app/Paths.hpp"

#include <SDL.h>

#include <cstdlib>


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
    // An empty XDG_DATA_HOME means the default, as if it were unset (read as it stands it
    // would put the folder at the root of the file system).
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && !*xdg) ::unsetenv("XDG_DATA_HOME");
    char* p = SDL_GetPrefPath("Kestro", "BrimbleFrolix");
    std::string s = p ? p : "./";
    SDL_free(p);
    return s;
}

} // namespace vyra
