#pragma once
// The loading screen of the first scene: in preinstalled builds a 2 s splash and the consent dialog, in every
// build a bar that fills over the ad settings' app-open protection time while the game scene loads behind
// it, then the switch into the game scene. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace SDPackage {

class LoadingProgress : public engine::Component {
public:
    static void Describe(engine::Fields<LoadingProgress>& f) {
        f.Add("num", &LoadingProgress::num)
            .Add("fill", &LoadingProgress::fill)
            .Add("splashScreen", &LoadingProgress::splashScreen)
            .Add("privacy", &LoadingProgress::privacy)
            .Add("gameStart", &LoadingProgress::gameStart)
            .Add("noThanks", &LoadingProgress::noThanks)
            .Add("accept", &LoadingProgress::accept);
    }

    // Settings-store key of the consent answer: 0 not answered, 1 accepted, 2 declined.
    static constexpr const char* kConsentKey = "Consent";
    static constexpr float kSplashSeconds = 2.0f;
    // Build index of the game scene.
    static constexpr int kGameSceneIndex = 1;

    engine::Ref<engine::ui::Text> num;
    engine::Ref<engine::ui::Image> fill;
    engine::Ref<engine::Object> splashScreen;
    float timer = 0;
    float loadNeedTime = 0;
    bool isNext = false;
    engine::Ref<engine::Object> privacy;
    std::vector<engine::Ref<engine::Object>> gameStart;
    engine::Ref<engine::ui::Button> noThanks;
    engine::Ref<engine::ui::Button> accept;

    void Accept();
    void Nothanks();

    // The background load of the game scene, once started.
    const std::shared_ptr<engine::AsyncOperation>& loadOperation() const { return operation_; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Splash();
    engine::Routine Load();
    engine::Routine LoadSceneAsync();
    void PrivacyInit();
    void Answer(int consent);
    // One bar step: the fill and the text for the time counted so far.
    void ShowProgress(float progress);

    std::shared_ptr<engine::AsyncOperation> operation_;
    bool askingConsent_ = false;
};

}  // namespace SDPackage
