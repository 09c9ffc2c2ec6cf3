#pragma once
/// Where the application's files are: the packaged assets beside the program, and the
/// per-user storage folder.

#include <string>

namespace vyra {

/// The folder holding the running program, with a trailing slash.
std::string executableDir();
/// The per-user storage folder for this application (created if missing), trailing slash.
std::string userStorageDir();

} // namespace vyra
