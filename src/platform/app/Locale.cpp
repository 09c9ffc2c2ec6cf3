/*
 * Asks SDL for the preferred locales and joins the first one's language and country with an
 * underscore, freeing the list.
 */
#include "platform/app/Locale.hpp"

#include <SDL.h>

namespace vyra {

std::string systemLanguage()
{
    std::string out;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) {
            out = locales[0].language;
            if (locales[0].country) out += std::string("_") + locales[0].country;
        }
        SDL_free(locales);
    }
    return out;
}

} // namespace vyra
