#pragma once
/// A player, human or computer: plain data with a few operations. It stores nothing itself;
/// the database service builds one record per stored player and keeps the three shared
/// computer players.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vyra {

class MyPuppet;
class Sprite;

class VYRA_User {
public:
    VYRA_User(int id, std::string name);

    /// Identity: the stored id of a human (1 and up), -1..-3 for the shared computer players,
    /// -11 and down for private computer copies, -1 for a player not stored yet.
    int vId;
    std::string vUsername;
    /// Puppet body 0..7; minus the level for a computer player.
    int vPuppetId = 0;
    /// Hue rotation in degrees, -180..180.
    int vHue = 0;
    /// Face photos normal, happy, sad (Base64 JPEG text); empty for a computer player.
    std::vector<std::string> vFaces;
    /// 0 for a human, else the computer level 1..3.
    int vIA = 0;
    /// Skill level 1..3.
    int vLevel = 2;

    // Written only by the running mode.
    int vScore = 0;
    int vOrder = 0;
    std::any vExtra;
    std::shared_ptr<MyPuppet> vPuppet;
    bool vForceUserChoice = false;

    /// Sets puppet and hue and replaces the face list by a new one with the three texts.
    void setPuppetData(int puppet, int hue, std::string face0, std::string face1, std::string face2);
    /// Makes this a computer player of that level; its puppet becomes minus the level.
    void setIA(int level);
    bool isIA() const { return vIA > 0; }
    /// Minus the level for every computer record, else vId: the key of icons and selections.
    int getId() const { return isIA() ? -vIA : vId; }
    /// A private computer copy with the next copy id (-11, -12, ... for the whole run), the
    /// same name and level; every other field at its default.
    std::shared_ptr<VYRA_User> duplicateIA() const;

    /// A new puppet of this player, started on `animation` (MyPuppet::ANIM_*). A computer
    /// player's puppet starts at once and the callback has run before this returns; a human's
    /// is returned hidden and starts, shows and calls back once its three faces are in. The
    /// look must have been prepared (MyPuppet::prepareUsers).
    std::shared_ptr<MyPuppet> getPuppet(int animation = 1, std::function<void()> callback = {}) const;
    /// A new container showing this player's icon at 0.35 x scale of the puppet's design size.
    /// Throws std::runtime_error "Global.vImagesUsers[id] not ready" when it was not prepared
    /// (MyPuppet::prepareUsersIcons).
    std::shared_ptr<Sprite> getIcon(double scale = 1) const;

    /// The counter of copy ids: lowered before each use, never reset while the program runs.
    static int vIACountId;
};

using UserPtr = std::shared_ptr<VYRA_User>;

} // namespace vyra
