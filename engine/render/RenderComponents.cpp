/*
 * Ties template names to component types in one chain on the caller's registry, so a template can
 * name these components only after this has run; the strings must match those templates use.
 */
#include "engine/render/RenderComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void RegisterRenderComponents(Registry& registry) {
    registry.Register<Camera>("Camera")
        .Register<SpriteRenderer>("SpriteRenderer")
        .Register<LineRenderer>("LineRenderer")
        .Register<ParticleSystem>("ParticleSystem")
        .Register<Animator>("Animator")
        .Register<AudioSource>("AudioSource");
}

}  // namespace engine
