#pragma once
// The package's own small UI layer: opens panels from their templates inside the package's canvas, keeps
// the list of open panels, and owns the three entry points, which it hides when the area may not show them.
// The scene that holds it gives it the entry points as direct children and the canvas root to open into.
#include <map>
#include <string>
#include <vector>

#include "crosspromotion/Core/CP_MonoSingleton.h"
#include "crosspromotion/Network/Records.h"
#include "crosspromotion/UI/Base/UIItem.h"
#include "engine/core/Callback.h"
#include "engine/object/Object.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/RectTransform.h"

namespace CrossPromotion::UI {

class UIManager : public Core::CP_MonoSingleton<UIManager> {
public:
    static const char* FullTypeName() { return "CrossPromotion.UI.UIManager"; }
    static void Describe(engine::Fields<UIManager>& f) {
        f.Add("mianCanvasRootRect", &UIManager::mianCanvasRootRect);
    }
    static constexpr const char* kPanelPathFormat = "Prefab/UIPanel/";
    static constexpr const char* kListEntryName = "ListEntryIconButton";
    static constexpr const char* kSlideEntryName = "SlideListEntryButton";
    static constexpr const char* kBannerDisplayName = "BannerListDisplay";

    // Parent of the panels opened inside the canvas.
    engine::Ref<engine::ui::RectTransform> mianCanvasRootRect;
    // Templates already opened once, by panel: their resource paths (the store keeps the parsed file).
    std::map<UIPanelName, std::string> LoadedPanels;
    engine::Event<> OnPanelSwitch;
    // Open panels in opening order.
    std::vector<engine::Ref<engine::Object>> displayPanelList;

    // A new instance of the panel from its template, tracked until it closes; none when the template is
    // missing or broken, or for a value that names no panel.
    UIItem* OpenPanel(UIPanelName panel, bool isOutSideCanvas);
    void PanelCloseToRemoveInList(engine::Object* panel);
    // Hides the three entry points when the core's CanShow is false; never shows them.
    void InitRefreshCPItemDisplay();
    // Shows or hides the entry point of one show type, only while CanShow is true.
    void SetCPTypeVisibility(CrossPromotionShowType type, bool isVisible);
    // Destroys every open panel (without their close steps) and opens one.
    void PanelSwitch(UIPanelName panel);
    void PanelSwitch(UIPanelName panel, UIItem*& targetPanel);

    engine::Object* listEntryIconButton() const { return listEntryIconButton_.get(); }
    engine::Object* slideListEntryButton() const { return slideListEntryButton_.get(); }
    engine::Object* bannerListDisplay() const { return bannerListDisplay_.get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Object* InstantiateUIPanel(const std::string& path, bool isOutSideCanvas);
    // Looks the entry points up among the direct children (once; also before Start when asked early).
    void FindEntryPoints();
    void SaveGameData();

    engine::Ref<engine::Object> listEntryIconButton_;
    engine::Ref<engine::Object> slideListEntryButton_;
    engine::Ref<engine::Object> bannerListDisplay_;
    bool entriesFound_ = false;
};

}  // namespace CrossPromotion::UI
