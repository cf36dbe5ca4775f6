#pragma once
// The game's component types and its physics layers.
#include "engine/serialize/Registry.h"

void RegisterGameComponents(engine::Registry& registry);

// Names the layers "Car", "Element" and "Circle" ("Default" is the drawable surface) and sets the collision
// matrix: the pen on "Circle" collides with nothing, yet the pen-clear check still finds it. Idempotent; test
// fixtures, the solver and the benchmark run it again after an engine reset (which forgets layers and the
// matrix).
void SetupGameLayers();
