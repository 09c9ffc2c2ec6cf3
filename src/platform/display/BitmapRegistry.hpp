#pragma once
/// The ids of the pictures alive in the process, so that caches keyed by picture id can drop
/// what belongs to a picture that is gone (internal to the platform).

#include <cstdint>
#include <vector>

namespace vyra::bitmapRegistry {

bool alive(uint64_t id);
/// Those of `ids` that no longer belong to a live picture.
std::vector<uint64_t> deadAmong(const std::vector<uint64_t>& ids);

} // namespace vyra::bitmapRegistry
