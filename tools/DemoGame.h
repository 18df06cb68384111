// The demonstration game: a complete game from the start position to its
// end, played by a seeded policy of legal moves, so that every build gives
// the same game.
#pragma once

#include <functional>

class TGame;

inline constexpr unsigned DemoSeed = 20261212;

// Plays the game and hands every evaluated position after a move to Row.
void PlayDemoGame(unsigned Seed, const std::function<void(const TGame&)>& Row);
