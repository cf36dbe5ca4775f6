#pragma once
// Frames-per-second text: the mean of the per-frame rates over each interval, on real time. Shown and hidden
// by the debug overlay; lives on across scene loads.
#include "engine/object/Object.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/Text.h"

namespace SDPackage {

class FPS : public engine::Component {
public:
    static void Describe(engine::Fields<FPS>& f) {
        f.Add("fpsText", &FPS::fpsText).Add("updateInterval", &FPS::updateInterval);
    }

    engine::Ref<engine::ui::Text> fpsText;
    float updateInterval = 1;
    float accumulated = 0;
    float frames = 0;
    float timeRemaining = 0;
    float fps = 15;
    float lastSample = 0;

    // "FPS:" and the value with two decimals.
    static std::string Format(float fps);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace SDPackage
