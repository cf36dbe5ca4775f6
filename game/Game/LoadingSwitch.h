#pragma once
// Scene 0 until the loading screen exists: goes on to the game scene at once.
#include "engine/object/Component.h"
#include "engine/serialize/Fields.h"

class LoadingSwitch : public engine::Component {
public:
    static void Describe(engine::Fields<LoadingSwitch>&) {}

protected:
    void Start() override;
};
