#pragma once
/// The game field: the design area every game draws on, in units. The base clips the game
/// layer to it, the interface lays its curtain, bars and hands out around it, and the shell
/// fits it to the screen. Side 0 plays the lower half, side 1 the upper half.

namespace vyra::field {

constexpr double kWidth = 610;
constexpr double kHeight = 960;
constexpr double kCenterX = kWidth / 2;
/// The middle line between the two sides' halves.
constexpr double kMiddle = kHeight / 2;

} // namespace vyra::field
