#pragma once
/// A game's art table as the games name it; it is defined with the services below the games.
#include "Tools/ArtTable.hpp"
