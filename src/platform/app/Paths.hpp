#pragma once
/// Where the application's files are: the packaged assets beside the program, and the
/// per-user storage folder.

#include <string>

namespace vyra {

/// The folder holding the running program, with a trailing slash.
std::string executableDir();
/// The per-user storage folder for this application, with a trailing slash: under
/// XDG_DATA_HOME when it is an absolute path, else under the home folder (HOME when it is an
/// absolute path, else the user's entry in the password database). Empty when the user has
/// no usable home. Nothing is made here: the storage layer makes the folder.
std::string userStorageDir();

} // namespace vyra
