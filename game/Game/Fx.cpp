/*
 * Looks up animators and particle systems in an object's hierarchy, so callers need to hold just
 * the root object.
 */
#include "game/Game/Fx.h"

#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"

void Fx::SetTrigger(engine::Object& obj, const std::string& trigger) {
    if (auto* a = obj.GetComponentInChildren<engine::Animator>()) a->SetTrigger(trigger);
}

void Fx::PlayParticles(engine::Object& obj) {
    // Activated before playing, so an effect kept hidden until now can show.
    obj.SetActive(true);
    for (auto* p : obj.GetComponentsInChildren<engine::ParticleSystem>())
        p->Play();
}
