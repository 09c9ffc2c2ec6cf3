#include "platform/app/Paths.hpp"

#include <SDL.h>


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
    char* p = SDL_GetPrefPath("Kestro", "BrimbleFrolix");
    std::string s = p ? p : "./";
    SDL_free(p);
    return s;
}

} // namespace vyra
