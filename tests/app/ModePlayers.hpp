#pragma once
// The players the mode tests hand to a mode, as the slots would.
#include <memory>
#include <string>

#include "Tools/store/VYRA_User.hpp"

namespace vyra::test {

/// A person "P<id>" at skill `level`. Faces that do not decode are worn as drawn faces, so the
/// puppet shows and can be tapped.
inline UserPtr human(int id, int level = 2)
{
    auto u = std::make_shared<VYRA_User>(id, "P" + std::to_string(id));
    u->vLevel = level;
    u->setPuppetData(id % 8, 0, "x", "x", "x");
    return u;
}

/// The computer at `level`.
inline UserPtr computer(int level)
{
    auto u = std::make_shared<VYRA_User>(-level, "CPU");
    u->setIA(level);
    return u;
}

} // namespace vyra::test
