/*
 * Fills in player records and copies computer players, drawing each copy's id from one counter
 * shared by the program.
 */
#include "Tools/store/VYRA_User.hpp"

namespace vyra {

int VYRA_User::vIACountId = -10;

VYRA_User::VYRA_User(int id, std::string name) : vId(id), vUsername(std::move(name)) {}

void VYRA_User::setPuppetData(int puppet, int hue, std::string face0, std::string face1, std::string face2)
{
    vPuppetId = puppet;
    vHue = hue;
    vFaces = {std::move(face0), std::move(face1), std::move(face2)};
}

void VYRA_User::setIA(int level)
{
    vIA = level;
    vPuppetId = -level;
}

std::shared_ptr<VYRA_User> VYRA_User::duplicateIA() const
{
    // Lowered before use, so the first copy gets -11, clear of the shared players' -1 to -3.
    auto copy = std::make_shared<VYRA_User>(--vIACountId, vUsername);
    copy->setIA(vIA);
    return copy;
}

} // namespace vyra
