/*
 * Maps mode names to their factories in one table shared by the whole program, which modes fill
 * and menus query.
 */
#include "Tools/Shell.hpp"

#include <map>
#include <utility>

namespace vyra {

namespace {
std::map<std::string, ModeFactory>& modeTable()
{
    // Built on first use, so a registration made during static initialisation finds it ready.
    static std::map<std::string, ModeFactory> t;
    return t;
}
} // namespace

bool ModeRegistry::add(const std::string& name, ModeFactory make)
{
    modeTable()[name] = std::move(make);
    return true;
}

bool ModeRegistry::has(const std::string& name) { return modeTable().count(name) != 0; }

ModeFactory ModeRegistry::factory(const std::string& name)
{
    auto it = modeTable().find(name);
    return it == modeTable().end() ? ModeFactory{} : it->second;
}

} // namespace vyra
