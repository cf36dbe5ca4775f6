#pragma once
// Effects the game fires on its pictures: animator triggers and particle bursts.
#include <string>

#include "engine/object/Object.h"

class Fx {
public:
    static void SetTrigger(engine::Object& obj, const std::string& trigger);
    static void PlayParticles(engine::Object& obj);
};
