#include "platform/app/Paths.hpp"

#include <SDL.h>

#include <cctype>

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

std::string systemLanguage()
{
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string code;
    if (locales && locales[0].language) code = locales[0].language;
    SDL_free(locales);
    for (auto& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code.substr(0, 2);
}

} // namespace vyra
