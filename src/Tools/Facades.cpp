/*
 * Every body here is empty, so arguments are dropped, no state changes, and calls may come in any
 * order, any number of times.
 */
#include "Tools/Facades.hpp"

namespace vyra {

void GAStats::Stats_PageView(const std::string&) {}
void GAStats::Stats_Event(const std::string&, const std::string&, const std::string&, int) {}
void GAStats::Stats_Custom(const std::string&) {}
void GAStats::Stats_Error(const std::string&) {}
void GAStats::appLaunched() {}

void Achiev::onAchievDone(const std::string&) {}
void Achiev::incCounter(const std::string&, int) {}
void Achiev::open() {}
void Achiev::initAfterAll() {}
void Achiev::doSubmitAchieve(const std::string&) {}
void Achiev::resetAll() {}

} // namespace vyra
