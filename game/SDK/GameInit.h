#pragma once
// Start-up of the vendor ad SDK, Firebase and Facebook, from a component placed in a scene.
#include <string>

#include "engine/object/Object.h"
#include "engine/serialize/Fields.h"

class GameInit : public engine::Component {
public:
    static void Describe(engine::Fields<GameInit>& f) { f.Add("appId", &GameInit::appId); }

    // The vendor ad SDK's application id (eight decimal digits), set on the scene object.
    std::string appId;

protected:
    void Start() override;
};

// An empty hook the engine runs once before the first scene loads.
class AppMetricaActivator {
public:
    static void Activate() {}
    static bool IsFirstLaunch() { return true; }
    // Adds Activate to the engine's start-up hooks (once per process).
    static void Register();
};
