#include "DemoGame.h"

#include "UnitGame.h"

void PlayDemoGame(unsigned, const std::function<void(const TGame&)>&) {}
