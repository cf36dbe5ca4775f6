#pragma once
// The in-game icon ad: one exchange ad shown as a tappable icon on a pedestal. It asks for its first ad 5 s
// after it starts, replaces the ad 60 s after each successful load (3 s after a failed one, without end),
// sends the impression trackers of each new ad and, on a tap, opens the target, opens the reward panel while
// a reward is claimable, sends the click trackers and asks for a fresh ad unless the refresh is cooling down.
// Main thread only; every wait is on scaled game time.
#include <memory>
#include <string>

#include "engine/json/Json.h"
#include "engine/object/Object.h"
#include "engine/routine/Task.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "vexaads/Common/MonoSingleton.h"

namespace VexaAds {

class IconController;

class IconAds : public MonoSingleton<IconAds> {
public:
    static void Describe(engine::Fields<IconAds>& f);

    // Holds the refresh back for a while after a load, so taps in quick succession do not each ask for a
    // new ad.
    class ButtonCooldown : public std::enable_shared_from_this<ButtonCooldown> {
    public:
        explicit ButtonCooldown(float duration) : cooldownDuration(duration) {}
        bool IsCoolingDown() const { return isCoolingDown; }
        engine::Task<void> StartCooldownAsync();

    private:
        bool isCoolingDown = false;
        const float cooldownDuration;
    };

    engine::Ref<engine::Object> pedestal;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Button> adsButton;
    engine::Ref<engine::ui::Button> fakeCloseButton;
    engine::Ref<IconController> iconController;

    // Fire and forget: waits `duration` s (cancelled by a newer call), then loads one ad and cools down.
    engine::Task<void> WaitForSecondsToShowVexaAds(int duration);
    engine::Task<void> LoadInterActAds();
    void OnAdsLoaded(const std::string& title, engine::ui::SpritePtr image, const std::string& url,
                     std::shared_ptr<engine::Json> jsonnode);
    void OnSceneChanged(engine::Scene& scene);

    bool isLoaded() const { return isLoaded_; }
    const std::string& target() const { return targetUrl; }
    bool coolingDown() const { return _cooldown && _cooldown->IsCoolingDown(); }

protected:
    void Start() override;

private:
    static constexpr const char* VexaAdsName = "Vexa";

    engine::Task<void> StartSequence();
    engine::Task<void> ClickRoutine();
    void Fit(const engine::ui::Sprite& creative);
    void ShowIcon(bool shown);
    static engine::Task<void> SendImpressions(std::shared_ptr<engine::Json> adm);

    std::shared_ptr<engine::CancellationTokenSource> _cts;
    float cooldownTime = 1.0f;
    std::shared_ptr<ButtonCooldown> _cooldown;
    float width = 0;
    float height = 0;
    std::string targetUrl;
    std::shared_ptr<engine::Json> adm;
    bool isLoaded_ = false;
};

}  // namespace VexaAds
