#pragma once
/// The game field as the games name it; it is defined below the games, with the fitting.
#include "Tools/Field.hpp"
