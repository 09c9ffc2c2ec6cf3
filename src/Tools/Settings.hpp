#pragma once
/// Settings of the application that are not user preferences: values that a build may change
/// without touching the code that uses them. Read at run time through these accessors only.

#include <string>

namespace vyra::settings {

/// The password from which the database key is derived. The key itself comes from the
/// platform's key derivation with this installation's salt, so the value alone opens nothing.
/// Changing it makes existing databases unreadable: they would be set aside and a new one made.
inline const std::string& databasePassword()
{
    static const std::string value = "Fr0lix#Br1mb";
    return value;
}

/// The database file in the application's storage directory, and the salt file beside it.
inline const char* const kDatabaseFile = "vyra3.db";
inline const char* const kDatabaseSaltFile = "vyra3.salt";

/// The address the loading screen's mail button writes to when start-up has stalled.
inline const std::string& supportAddress()
{
    static const std::string value = "help@kestro.games";
    return value;
}

/// The product's pages on its two social networks (the options' friends and news buttons).
inline const std::string& socialPageFriends()
{
    static const std::string value = "https://kestro.games/brimble-frolix/friends";
    return value;
}
inline const std::string& socialPageNews()
{
    static const std::string value = "https://kestro.games/brimble-frolix/news";
    return value;
}

/// The four web pages of the credits: the maker, the libraries the game is built with, the
/// music's sound font and the typefaces.
inline const std::string& creditsMakerPage()
{
    static const std::string value = "https://kestro.games";
    return value;
}
inline const std::string& creditsLibrariesPage()
{
    static const std::string value = "https://kestro.games/brimble-frolix/built-with";
    return value;
}
inline const std::string& creditsMusicPage()
{
    static const std::string value = "https://kestro.games/brimble-frolix/music";
    return value;
}
inline const std::string& creditsFontsPage()
{
    static const std::string value = "https://kestro.games/brimble-frolix/fonts";
    return value;
}

/// The hidden developer code: typed as a player's name it stores two test players and goes
/// straight to the home screen. Compared exactly, so a name differing in case is a name.
inline const std::string& developerCode()
{
    static const std::string value = "kestro77";
    return value;
}

} // namespace vyra::settings
