#pragma once
// A countdown that ends in an interstitial request; its last five seconds show on a panel.
// The timer and the switch are shared by every component of the class. Main thread only.
#include <string>

#include "engine/object/Object.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace SDPackage {

class ForceInterstitialHelper : public engine::Component {
public:
    static void Describe(engine::Fields<ForceInterstitialHelper>& f) {
        f.Add("countDown", &ForceInterstitialHelper::countDown)
            .Add("progress", &ForceInterstitialHelper::progress)
            .Add("time", &ForceInterstitialHelper::time);
    }

    static void StartCountDown();
    // Stops counting; the timer keeps its value.
    static void StopCountDown();
    // Timer back to the settings' forceAdsCd.
    static void ResetCountDown();
    static float GetTimer() { return _timer; }
    static bool IsEnabled() { return _enabled; }
    static void ResetForTests();

    // What the countdown panel shows: the bar's fill (0..1) and the seconds left as a whole number.
    static float ProgressFill(float timer);
    static std::string TimeText(float timer);

    // The countdown panel, shown for the last five seconds.
    engine::Ref<engine::Object> countDown;
    engine::Ref<engine::ui::Image> progress;
    engine::Ref<engine::ui::Text> time;
    // Last values given to the panel's bar and text.
    float progressFill = 0;
    std::string timeText;

protected:
    void Update() override;

private:
    static inline float _timer = 0;
    static inline bool _enabled = false;
};

}  // namespace SDPackage
