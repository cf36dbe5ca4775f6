#pragma once
// Registers the scene's rendering and sound components under their template names: "Camera",
// "SpriteRenderer", "LineRenderer", "ParticleSystem", "Animator", "AudioSource".
#include "engine/serialize/Registry.h"

namespace engine {

void RegisterRenderComponents(Registry& registry);

}  // namespace engine
