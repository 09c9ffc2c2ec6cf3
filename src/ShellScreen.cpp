/*
 * Keeps a map from screen name to factory; asking for a screen runs its factory anew, and an
 * unknown name gives null.
 */
#include "ShellScreen.hpp"

#include <map>

#include "platform/display/DisplayObject.hpp"

namespace vyra {

namespace {
// Built on first use, so registrations made from other files' static initialisers find the map
// ready.
std::map<std::string, ScreenRegistry::Factory>& table()
{
    static std::map<std::string, ScreenRegistry::Factory> t;
    return t;
}
} // namespace

bool ScreenRegistry::add(const std::string& name, Factory make)
{
    table()[name] = std::move(make);
    return true;
}

bool ScreenRegistry::has(const std::string& name) { return table().count(name) != 0; }

std::shared_ptr<DisplayObject> ScreenRegistry::make(const std::string& name)
{
    auto it = table().find(name);
    return it == table().end() ? nullptr : it->second();
}

} // namespace vyra
