// The player record's puppet and icon.
#include <stdexcept>

#include "Global.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "Tools/store/VYRA_User.hpp"
#include "bitmapkit/bitmapClip.hpp"

namespace vyra {

namespace {
/// The icons are converted at this share of the fitting scale.
constexpr double kIconScale = 0.35;
} // namespace

std::shared_ptr<MyPuppet> VYRA_User::getPuppet(int animation, std::function<void()> callback) const
{
    // A computer player wears no photos, so its animation starts at once and the callback runs
    // before the caller has the returned puppet. Level 2 asks for puppet -2 at hue 0, look key
    // "-2_0".
    if (isIA()) {
        auto puppet = MyPuppet::create(-vIA, 0);
        puppet->playAnim(animation);
        if (callback) callback();
        return puppet;
    }
    auto puppet = MyPuppet::create(vPuppetId, vHue);
    // The puppet holds this callback while its faces decode, so a strong pointer here would keep
    // it alive through itself. If the puppet is gone by then, neither the animation nor the
    // callback runs.
    std::weak_ptr<MyPuppet> weak = puppet;
    puppet->addFacesData(vFaces, [weak, animation, callback] {
        auto p = weak.lock();
        if (!p) return;
        p->playAnim(animation);
        if (callback) callback();
    });
    return puppet;
}

std::shared_ptr<Sprite> VYRA_User::getIcon(double scale) const
{
    const std::string key = std::to_string(getId());
    auto it = Global::vImagesUsers.find(key);
    // prepareUsersIcons must have filled the cache first; a null entry counts as missing.
    if (it == Global::vImagesUsers.end() || !it->second)
        throw std::runtime_error("Global.vImagesUsers[" + key + "] not ready");
    auto holder = Sprite::make();
    auto icon = kit::bitmapClip::create(it->second, "stop", false);
    // The scale goes on the inner clip, so the holder's own stays free for the caller: 2 gives 0.7
    // here.
    icon->setScale(kIconScale * scale);
    holder->addChild(icon);
    return holder;
}

} // namespace vyra
