#pragma once
// The short intro bar of the game scene: a pencil runs along a filling bar, the car drives off, then the
// game and the HUD are revealed.
#include "engine/object/Object.h"
#include "engine/serialize/Fields.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

class LoadingPanel : public engine::Component {
public:
    static void Describe(engine::Fields<LoadingPanel>& f) {
        f.Add("game", &LoadingPanel::game)
            .Add("pencil", &LoadingPanel::pencil)
            .Add("loadingbar", &LoadingPanel::loadingbar)
            .Add("car", &LoadingPanel::car)
            .Add("txtProcess", &LoadingPanel::txtProcess)
            .Add("waitTime", &LoadingPanel::waitTime);
    }

    // Ends the intro now, as its last step would (runs and tools that start playing at once).
    void Finish();
    void DelayStart();
    bool finished() const { return finished_; }

    engine::Ref<engine::Object> game;
    engine::Ref<engine::ui::Image> pencil;
    engine::Ref<engine::ui::Image> loadingbar;
    engine::Ref<engine::ui::Image> car;
    engine::Ref<engine::ui::Text> txtProcess;
    float waitTime = 0;

    // Anchored x the car drives to at the end.
    static constexpr float kCarEndX = 408;

protected:
    void Start() override;

private:
    engine::Routine Loading();
    engine::TweenHandle drive_;
    bool finished_ = false;
};
