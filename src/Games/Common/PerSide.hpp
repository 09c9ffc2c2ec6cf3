#pragma once

#include <array>
#include <cstddef>

namespace vyra {

/// One value for each of the two sides, indexed by the side itself (0 or 1). It is a
/// `std::array<T, 2>` in all else: aggregate initialisation (`PerSide<int> v{1, 2}`), range for,
/// `fill` and `size`.
template <class T>
struct PerSide : std::array<T, 2> {
    constexpr T& operator[](int side) { return std::array<T, 2>::operator[](std::size_t(side)); }
    constexpr const T& operator[](int side) const { return std::array<T, 2>::operator[](std::size_t(side)); }
};

} // namespace vyra
