#include "game/Game/Fx.h"

void Fx::SetTrigger(engine::Object& obj, const std::string& trigger) {
    (void)obj;
    (void)trigger;
}

void Fx::PlayParticles(engine::Object& obj) {
    obj.SetActive(true);
}
