// Components that only work where a scene or template holds them: each must be in the shipped scenes and
// templates, or the app never runs it (its own tests would still pass, since they build it themselves).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "crosspromotion/CrossPromotionComponents.h"
#include "engine/core/Files.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/serialize/Registry.h"
#include "engine/ui/Ui.h"
#include "game/GameComponents.h"
#include "sdk/AnalyticsPackage.h"
#include "sdk/SdkComponents.h"
#include "vexaads/VexaAdsComponents.h"

namespace {

using nlohmann::json;

struct Placement {
    const char* component;
    // A scene of the build list, or a template the code instantiates by name; templates that a holder
    // names are searched too.
    const char* holder;
    // Slash-separated path of the object that carries it or holds it among its descendants; empty: anywhere.
    const char* object;
};

const Placement kPlacements[] = {
    // the game
    {"GameManager", "scenes/GameScene", "GameManager"},
    {"GameInit", "scenes/GameScene", "GameInit"},
    {"CameraController", "scenes/GameScene", "Main Camera"},
    {"Line", "scenes/GameScene", "Game/Line"},
    {"FollowCircle", "scenes/GameScene", "Game/Line/Follow"},
    {"MusicMgr", "scenes/GameScene", ""},
    {"GamePanel", "scenes/GameScene", "Canvas/GamePanel"},
    {"ShopPanel", "scenes/GameScene", "Canvas/ShopPanel"},
    {"SettingPanel", "scenes/GameScene", "Canvas/SettingPanel"},
    {"EndPanel", "scenes/GameScene", "Canvas/EndPanel"},
    {"FailPanel", "scenes/GameScene", "Canvas/FailPanel"},
    {"LoadingPanel", "scenes/GameScene", "Canvas/LoadingPanel"},
    {"ShowMoney", "MoneyFX", ""},
    // the ad layer and the analytics wrappers: the first scene
    {"SDKSwitcher", "scenes/Loading", "SDKSwitcher"},
    {"SDKHelper", "scenes/Loading", "SDKSwitcher"},
    {"LoadingProgress", "scenes/Loading", ""},
    {"HyperLink", "scenes/Loading", ""},
    {"DebugManager", "scenes/Loading", ""},
    {"FPS", "scenes/Loading", ""},
    {"UIAds", "scenes/Loading", ""},
    {"ForceInterstitialHelper", "scenes/Loading", ""},
    {"TrackHelper", "scenes/Loading", "TrackHelper"},
    // every rewarded button of the game: five times, skip level (HUD and fail panel), shop money
    {"RewardedAdsButtonSelfCheck", "scenes/GameScene", "Canvas/EndPanel/Frame/BtnAds"},
    {"RewardedAdsButtonSelfCheck", "scenes/GameScene", "Canvas/GamePanel/BtnSkip"},
    {"RewardedAdsButtonSelfCheck", "scenes/GameScene", "Canvas/FailPanel/Frame/BtnAds"},
    {"RewardedAdsButtonSelfCheck", "scenes/GameScene", "Canvas/ShopPanel/Frame/BtnAds"},
    // the native-ad client
    {"Test", "scenes/GameScene", "VexaAds"},
    {"IconAds", "scenes/GameScene", "VexaIconAds"},
    {"IconController", "scenes/GameScene", "VexaIconAds"},
    {"VexaNativeAds", "Profabs/NativeAds", ""},
    // the cross-promotion package
    {"UIManager", "scenes/GameScene", "CrossPromotionUI"},
    {"IconEntry", "scenes/GameScene", "CrossPromotionUI"},
    {"TweenerInspector", "scenes/GameScene", "CrossPromotionUI"},
    {"GameItem", "Prefab/UIItem/GameItem", ""},
    {"RewardItem", "Prefab/UIItem/RewardItem", ""},
    {"GetRewardPanel", "Prefab/UIPanel/GetRewardPanel", ""},
    {"ListAppPanel", "Prefab/UIPanel/ListAppPanel", ""},
    {"SlideListAppPanel", "Prefab/UIPanel/SlideListAppPanel", ""},
};

std::string AssetPath(const std::string& resource) {
    return std::string(PENROAD_ASSETS_DIR) + "/" + resource + ".json";
}

json Load(const std::string& resource) {
    auto text = engine::ReadFile(AssetPath(resource));
    if (!text) return nullptr;
    json j = json::parse(*text, nullptr, false);
    return j.is_discarded() ? json(nullptr) : j;
}

// Where `type` sits: the object paths (from the holder's root objects) of every object carrying it, through
// the templates the objects name. `depth` guards against a template that names itself.
void Find(const json& object, const std::string& path, const std::string& type, std::vector<std::string>& out,
          int depth) {
    if (!object.is_object() || depth > 16) return;
    if (auto it = object.find("components"); it != object.end() && it->is_array())
        for (const auto& c : *it)
            if (c.is_object() && c.value("type", "") == type) out.push_back(path);
    if (auto it = object.find("template"); it != object.end() && it->is_string()) {
        // An instance: its own root is this object.
        json t = Load(it->get<std::string>());
        if (t.is_object()) {
            json root = t;
            root.erase("name");
            Find(root, path, type, out, depth + 1);
        }
    }
    for (const char* key : {"children", "objects"})
        if (auto it = object.find(key); it != object.end() && it->is_array())
            for (const auto& child : *it)
                Find(child, (path.empty() ? "" : path + "/") + child.value("name", "?"), type, out,
                     depth + 1);
}

TEST(PlacementTest, EveryComponentThatMustBePlacedIsInTheShippedScenesAndTemplates) {
    auto& registry = engine::Registry::Get();
    if (registry.Find("Rigidbody2D") == nullptr) engine::RegisterPhysicsComponents(registry);
    if (registry.Find("Camera") == nullptr) engine::RegisterRenderComponents(registry);
    if (registry.Find("Button") == nullptr) engine::RegisterUiComponents(registry);
    if (registry.Find("UIManager") == nullptr) CrossPromotion::RegisterComponents(registry);
    if (registry.Find("GameManager") == nullptr) RegisterGameComponents(registry);
    if (registry.Find("IconAds") == nullptr) VexaAds::RegisterComponents(registry);
    if (registry.Find("SDKSwitcher") == nullptr) SDPackage::RegisterComponents(registry);
    if (registry.Find("TrackHelper") == nullptr) SDPackage::RegisterAnalyticsComponents(registry);

    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(std::string(p.component) + " in " + p.holder);
        // A name the app does not register would be a stale row, not a placement.
        EXPECT_NE(registry.Find(p.component), nullptr) << "not a registered component";
        json holder = Load(p.holder);
        ASSERT_TRUE(holder.is_object()) << AssetPath(p.holder) << " is missing or not JSON";
        std::vector<std::string> found;
        // A scene's objects hang off its root; a template is one object, named by its resource.
        if (holder.contains("objects"))
            Find(holder, "", p.component, found, 0);
        else
            Find(holder, holder.value("name", "?"), p.component, found, 0);
        if (*p.object == '\0') {
            EXPECT_FALSE(found.empty()) << "placed nowhere";
        } else {
            std::string want =
                holder.contains("objects") ? p.object : holder.value("name", "?") + "/" + p.object;
            bool under = std::any_of(found.begin(), found.end(), [&](const std::string& at) {
                return at == want || at.rfind(want + "/", 0) == 0;
            });
            std::string where;
            for (const auto& at : found)
                where += " '" + at + "'";
            EXPECT_TRUE(under) << "not on or under " << want << "; found on:" << where;
        }
    }
}

// The check itself: a type placed nowhere is reported.
TEST(PlacementTest, ATypeThatNoSceneHoldsIsNotFound) {
    for (const char* holder : {"scenes/Loading", "scenes/GameScene"}) {
        std::vector<std::string> found;
        Find(Load(holder), "", "NoSuchComponent", found, 0);
        EXPECT_TRUE(found.empty()) << holder;
        Find(Load(holder), "", "EventSystem", found, 0);
        EXPECT_NE(std::find(found.begin(), found.end(), "EventSystem"), found.end()) << holder;
    }
}

}  // namespace
