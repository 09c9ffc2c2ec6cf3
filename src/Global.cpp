/*
 * Defines the storage behind the application's shared state, with its starting values, and the few
 * operations that work on it. Text, music and configuration lookups tolerate a service or key that
 * is absent. The seasonal period is computed from the clock unless a forced one is set, and it
 * selects the menu music. At the end of a run, reset() drops the services first, then destroys the
 * art caches and restores the starting values.
 */
#include "Global.hpp"

#include "Tools/Field.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/display/DisplayObject.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "Tools/sound/SoundManager.hpp"
#include "Tools/languages/VYRA_Lang.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"

namespace vyra {

Shell* Global::vMain = nullptr;
Stage* Global::vStage = nullptr;
std::shared_ptr<MainBG> Global::vMainBG;
std::shared_ptr<SoundManager> Global::vSound;
std::shared_ptr<GenericSound> Global::vGenericSound;
std::shared_ptr<VYRA_Games> Global::vGames;
std::shared_ptr<VYRA_Save> Global::vSave;
std::map<std::string, Value> Global::vConfig;
std::shared_ptr<NewTag> Global::vNewTag;
std::shared_ptr<VYRA_Lang> Global::vLang;
std::shared_ptr<GAStats> Global::vStats;
std::shared_ptr<Achiev> Global::vAchieve;
std::shared_ptr<AppRater> Global::vAppRater;

std::shared_ptr<GameMode> Global::vGameMode;
ScreenFactory Global::vCurMenu;
std::string Global::vCurMenuName;
bool Global::vShortCutGameModes = false;
int Global::vLastGamePlayed = 0;

ImageCache Global::vImages;
int Global::vImagesGameId = -1;
ImageCache Global::vImagesGameMode;
std::unique_ptr<ImageCache> Global::vImagesInterface;
ImageCache Global::vImagesIcons;
ImageCache Global::vImagesUsers;
ImageCache Global::vImagesPuppets;

const Vec2 Global::vSizeFull{640, 960};
const Vec2 Global::vSizeGame{field::kWidth, field::kHeight};
Vec2 Global::vSize{640, 960};
Vec2 Global::vSizeGameReal{field::kWidth, field::kHeight};
Vec2 Global::vScreenDelta{0, 0};
double Global::vResolution = 1;
int Global::vScoreSize = 30;
InterfaceSize Global::vInterfaceSize;
double Global::vCoefPuppetResolution = 0.75;
bool Global::vPaysage = false;

int Global::vTutorialStep = 0;
int Global::vTutorialIA = 0;
std::vector<int> Global::vTutorialGames;

std::vector<Notice> Global::vUnlocked;
std::vector<std::string> Global::vLangOpen;
std::string Global::vVersion;
bool Global::vAndroid = false;
std::string Global::vPeriodForced;

void Global::destroyCache(ImageCache& cache)
{
    // The entries are moved out and the cache emptied before anything is destroyed, so a lookup
    // made meanwhile cannot find a half-destroyed conversion. Null entries are skipped.
    auto taken = std::move(cache);
    cache.clear();
    for (auto& [name, conv] : taken)
        if (conv) conv->destroyAll();
}

std::string Global::getText(const std::string& key, bool sans)
{
    if (!vLang) return "[" + key + "]";
    return vLang->getText(key, sans);
}

void Global::adjustPos(DisplayObject& o, double fx, double fy)
{
    if (vResolution <= 0) return;
    // Dividing by the resolution turns the band into the object's units: a band of 60 at
    // resolution 1.5 with fx = 1 moves it by 40. The shift adds to the current position, so
    // calling twice moves it twice.
    o.setX(o.x() + fx * vScreenDelta.x / vResolution);
    o.setY(o.y() + fy * vScreenDelta.y / vResolution);
}

std::string Global::periodOf(int month, int day)
{
    // Both ends of each range are included, and Christmas runs over the new year: 4 January is
    // still "christmas", 5 January is "default".
    if ((month == 10 && day >= 25) || (month == 11 && day <= 3)) return "halloween";
    if (month == 12 || (month == 1 && day <= 4)) return "christmas";
    if (month == 2 && day >= 10 && day <= 16) return "valentin";
    return "default";
}

std::string Global::getPeriod()
{
    if (!vPeriodForced.empty()) return vPeriodForced;
    Date d = Runtime::get().clock().today();
    return periodOf(d.month, d.day);
}

std::string Global::interfaceMusic()
{
    std::string p = getPeriod();
    // The "valentin" period has no branch here, so it plays the plain "music/menu.mp3".
    std::string name = "menu";
    if (p == "halloween") name += "_halloween";
    if (p == "christmas") name += "_christmas";
    return "music/" + name + ".mp3";
}

void Global::startInterfaceMusic()
{
    if (vSound) vSound->playMusic(interfaceMusic(), 1);
}

double Global::configNumber(const std::string& key)
{
    // Uses find() because operator[] would add an empty entry for an unknown key.
    auto it = vConfig.find(key);
    if (it == vConfig.end()) return 0;
    return asNumber(it->second).value_or(0);
}

void Global::reset()
{
    vMain = nullptr;
    vStage = nullptr;
    vMainBG.reset();
    vSound.reset();
    vGenericSound.reset();
    vGames.reset();
    vSave.reset();
    vConfig.clear();
    vNewTag.reset();
    vLang.reset();
    vStats.reset();
    vAchieve.reset();
    vAppRater.reset();
    vGameMode.reset();
    vCurMenu = nullptr;
    vCurMenuName.clear();
    vShortCutGameModes = false;
    vLastGamePlayed = 0;
    destroyCache(vImages);
    vImagesGameId = -1;
    destroyCache(vImagesGameMode);
    // The conversions are destroyed while the map still exists; the pointer then goes null, which
    // is what makes the next curtain set-up convert the art again.
    if (vImagesInterface) destroyCache(*vImagesInterface);
    vImagesInterface.reset();
    destroyCache(vImagesIcons);
    destroyCache(vImagesUsers);
    destroyCache(vImagesPuppets);
    // A preparation of puppets cut short by the end of the application never calls back; the
    // queue it held must not stay busy for the next start.
    MyPuppet::resetAll();
    vSize = vSizeFull;
    vSizeGameReal = vSizeGame;
    vScreenDelta = {};
    // The literals from here on repeat the initialisers at the top of the file, so a changed
    // starting value must be changed in both places.
    vResolution = 1;
    vScoreSize = 30;
    vInterfaceSize = {};
    vCoefPuppetResolution = 0.75;
    vPaysage = false;
    vTutorialStep = 0;
    vTutorialIA = 0;
    vTutorialGames.clear();
    vUnlocked.clear();
    vLangOpen.clear();
    vVersion.clear();
    vAndroid = false;
    vPeriodForced.clear();
}

} // namespace vyra
