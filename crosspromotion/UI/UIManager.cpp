/*
 * Opens panels from templates, tracks them in displayPanelList and shows or hides the three entry
 * points. OpenPanel finds the template path, creates the instance and records it; CloseUIItem
 * takes it off the list again, and PanelSwitch replaces all open panels with one. The entry points
 * are looked up among the manager's children on first need, so visibility calls work before Start.
 * Whether they may be shown is asked of the core on each call.
 */
#include "crosspromotion/UI/UIManager.h"

#include <algorithm>

#include "crosspromotion/Core/CrossPromotionCore.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/settings/Settings.h"

namespace CrossPromotion::UI {

void UIManager::Awake() {
    engine::DontDestroyOnLoad(&gameObject());
}

void UIManager::Start() {
    FindEntryPoints();
}

void UIManager::FindEntryPoints() {
    if (entriesFound_) return;
    // Set before the search and regardless of its result, so children added or renamed later are
    // not picked up.
    entriesFound_ = true;
    for (engine::Transform* child : transform().children()) {
        const std::string& name = child->gameObject().name();
        engine::Ref<engine::Object> ref(&child->gameObject());
        // The empty test makes the first child of a given name win over later ones.
        if (name == kListEntryName && !listEntryIconButton_) listEntryIconButton_ = ref;
        if (name == kSlideEntryName && !slideListEntryButton_) slideListEntryButton_ = ref;
        if (name == kBannerDisplayName && !bannerListDisplay_) bannerListDisplay_ = ref;
    }
}

UIItem* UIManager::OpenPanel(UIPanelName panel, bool isOutSideCanvas) {
    std::string path;
    if (auto it = LoadedPanels.find(panel); it != LoadedPanels.end()) {
        path = it->second;
    } else {
        const char* name = PanelNameText(panel);
        if (name == nullptr) {
            engine::Log::Warning("[CrossPromotion] 未知面板: " + std::to_string(static_cast<int>(panel)));
            return nullptr;
        }
        // For ListAppPanel this gives "Prefab/UIPanel/ListAppPanel".
        path = std::string(kPanelPathFormat) + name;
    }
    engine::Object* instance = InstantiateUIPanel(path, isOutSideCanvas);
    if (instance == nullptr) return nullptr;
    // Recorded only once an instance came out: a missing template is looked for again next time.
    LoadedPanels.emplace(panel, path);
    displayPanelList.emplace_back(instance);
    // The result is null if the template's root has no UIItem, so callers need to check it.
    return instance->GetComponent<UIItem>();
}

engine::Object* UIManager::InstantiateUIPanel(const std::string& path, bool isOutSideCanvas) {
    engine::Transform* parent = nullptr;
    if (!isOutSideCanvas) {
        if (mianCanvasRootRect)
            parent = &mianCanvasRootRect->transform();
        else
            engine::Log::Warning("[CrossPromotion] 未设置面板根节点 mianCanvasRootRect，面板放在场景根下");
    }
    return engine::Resources::Instantiate(path, parent);
}

void UIManager::PanelCloseToRemoveInList(engine::Object* panel) {
    // Entries whose object has already gone are swept out in the same pass. The pointer is only
    // compared, not followed.
    std::erase_if(displayPanelList,
                  [panel](const engine::Ref<engine::Object>& open) { return !open || open.get() == panel; });
}

void UIManager::InitRefreshCPItemDisplay() {
    if (Core::CrossPromotionCore::Instance()->CanShow()) return;
    FindEntryPoints();
    for (auto* entry : {&listEntryIconButton_, &slideListEntryButton_, &bannerListDisplay_})
        if (*entry) (*entry)->SetActive(false);
}

void UIManager::SetCPTypeVisibility(CrossPromotionShowType type, bool isVisible) {
    if (!Core::CrossPromotionCore::Instance()->CanShow()) return;
    FindEntryPoints();
    // Stays null for a show type outside the three cases, and the call then changes nothing.
    engine::Ref<engine::Object>* target = nullptr;
    switch (type) {
        case CrossPromotionShowType::BANNER:
            target = &bannerListDisplay_;
            break;
        case CrossPromotionShowType::SIDEBAR:
            target = &slideListEntryButton_;
            break;
        case CrossPromotionShowType::FLOAT:
            target = &listEntryIconButton_;
            break;
    }
    if (target != nullptr && *target) (*target)->SetActive(isVisible);
}

void UIManager::PanelSwitch(UIPanelName panel) {
    UIItem* ignored = nullptr;
    PanelSwitch(panel, ignored);
}

void UIManager::PanelSwitch(UIPanelName panel, UIItem*& targetPanel) {
    // The list is moved out first, so the loop walks its own copy and the switch handlers find no
    // old panel listed. The clear is needed because a moved-from vector has no promised content.
    auto open = std::move(displayPanelList);
    displayPanelList.clear();
    for (auto& p : open)
        if (p) engine::Destroy(p.get());
    // Listeners run between the old panels and the new one: the old are already given up for
    // destruction and the new is not yet open.
    if (!OnPanelSwitch.Empty()) OnPanelSwitch.Invoke();
    targetPanel = OpenPanel(panel, false);
}

void UIManager::SaveGameData() {
    engine::Settings::Save();
}

}  // namespace CrossPromotion::UI
