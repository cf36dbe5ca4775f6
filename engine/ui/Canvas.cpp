/*
 * Keeps the enabled canvases in a shared list, fits each root canvas to the screen and runs the
 * layout below it. Refresh sets the canvas rectangle from the scale, then UpdateLayout walks the
 * tree twice, first for sizes and then for positions. RootCanvasesInOrder gives the order in which
 * canvases are updated and drawn. CanvasScaler supplies the scale, and CanvasGroup combines the
 * settings found on the way up from an object.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/input/Input.h"
#include "engine/object/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Serials only grow, so a canvas that is disabled and enabled again gets a new one and moves
// behind its equals in the order, which draws it over them.
struct CanvasList {
    std::vector<std::pair<Ref<Canvas>, uint64_t>> enabled;
    uint64_t serial = 0;
};
// Allocated once and not destroyed, so canvases disabled while the program exits still find a
// valid list.
CanvasList& Canvases() {
    static CanvasList* list = new CanvasList();
    return *list;
}

// Sizes that fit their content, children before parents.
void FitBottomUp(Transform& t) {
    if (!t.gameObject().activeInHierarchy()) return;
    for (Transform* child : t.children())
        FitBottomUp(*child);
    if (auto* fitter = t.gameObject().GetComponent<ContentSizeFitter>(); fitter && fitter->enabled())
        fitter->SetLayout();
}

// Anchors and groups, parents before children.
void PlaceTopDown(Transform& t) {
    Object& o = t.gameObject();
    if (!o.activeInHierarchy()) return;
    // The object's own anchors are resolved before its group arranges the children, and both
    // before the walk goes deeper.
    if (auto* rt = o.GetComponent<RectTransform>()) rt->Sync();
    if (auto* group = o.GetComponent<LayoutGroup>(); group && group->enabled()) group->SetLayout();
    for (Transform* child : t.children())
        PlaceTopDown(*child);
}

}  // namespace

void Canvas::Describe(Fields<Canvas>& f) {
    f.Add("sortingOrder", &Canvas::sortingOrder);
    f.Add("overrideSorting", &Canvas::overrideSorting);
}

void Canvas::Awake() {
    // The rectangle has to exist before Refresh, which returns early without one.
    if (GetComponent<RectTransform>() == nullptr) gameObject().AddComponent<RectTransform>();
    InstallUi();
    Refresh();
}

void Canvas::OnEnable() {
    auto& list = Canvases();
    enableSerial_ = ++list.serial;
    list.enabled.emplace_back(Ref<Canvas>(this), enableSerial_);
}

void Canvas::OnDisable() {
    auto& v = Canvases().enabled;
    // Also drops entries whose canvas is already gone.
    v.erase(std::remove_if(v.begin(), v.end(), [this](auto& e) { return !e.first || e.first.get() == this; }),
            v.end());
}

// Enabled or not, a canvas on any ancestor makes this one nested.
bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>() != nullptr) return false;
    return true;
}

RectTransform* Canvas::rectTransform() const {
    return GetComponent<RectTransform>();
}

float Canvas::scaleFactor() const {
    Vec2 screen{static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())};
    auto* scaler = GetComponent<CanvasScaler>();
    float s = (scaler != nullptr && scaler->enabled()) ? scaler->ComputeScale(screen) : 1.0f;
    // The result is finite and above 0, so size() and Refresh can divide by it.
    return (std::isfinite(s) && s > 0) ? s : 1.0f;
}

Vec2 Canvas::size() const {
    float s = scaleFactor();
    return {static_cast<float>(Input::screenWidth()) / s, static_cast<float>(Input::screenHeight()) / s};
}

void Canvas::Refresh() {
    RectTransform* rt = rectTransform();
    if (rt == nullptr || !isRootCanvas()) return;
    float s = scaleFactor();
    float w = static_cast<float>(Input::screenWidth()), h = static_cast<float>(Input::screenHeight());
    // Anchors and pivot sit in the centre, so the position used below is the middle of the screen
    // in pixels. The size is in canvas units and the scale turns it back into pixels: a 540 pixel
    // wide screen at scale 0.5 gives 1080 units.
    rt->anchorMin_ = rt->anchorMax_ = rt->pivot_ = {0.5f, 0.5f};
    rt->sizeDelta_ = {w / s, h / s};
    rt->anchoredPosition_ = {};
    Transform& t = transform();
    if (t.parent() == nullptr) {
        t.SetLocalPosition({w / 2, h / 2, t.localPosition().z});
        t.SetLocalScale({s, s, 1});
        t.SetLocalEulerAngles({0, 0, 0});
    } else {
        // Under a parent the canvas must still cover the screen, so position and rotation are set
        // in world space and the parent's scale is divided out: s = 0.5 under a parent scaled by 2
        // gives 0.25. An axis with parent scale 0 keeps s.
        t.SetPosition({w / 2, h / 2, t.position().z});
        Vec3 ps = t.parent()->lossyScale();
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        t.SetLocalScale({div(s, ps.x), div(s, ps.y), 1});
        t.SetEulerAngles({0, 0, 0});
    }
    rt->placed_ = true;
    rt->written_ = t.localPosition().xy();
}

void Canvas::UpdateLayout() {
    // The canvas size comes first because anchors below it resolve against that rectangle.
    Refresh();
    FitBottomUp(transform());
    PlaceTopDown(transform());
}

std::vector<Canvas*> Canvas::RootCanvasesInOrder() {
    auto& list = Canvases().enabled;
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& e) { return !e.first; }), list.end());
    std::vector<std::pair<Canvas*, uint64_t>> roots;
    for (auto& [ref, serial] : list) {
        Canvas* c = ref.get();
        // A nested canvas that overrides the sorting is listed as well, so it gets its own turn
        // among the roots.
        if (c->isActiveAndEnabled() && (c->isRootCanvas() || c->overrideSorting) &&
            !c->gameObject().isPendingDestroy())
            roots.emplace_back(c, serial);
    }
    // Orders 0, 5, 0 with serials 3, 1, 2 come out as serials 2, 3, 1.
    std::stable_sort(roots.begin(), roots.end(), [](auto& a, auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder)
            return a.first->sortingOrder < b.first->sortingOrder;
        return a.second < b.second;
    });
    std::vector<Canvas*> out;
    out.reserve(roots.size());
    for (auto& r : roots)
        out.push_back(r.first);
    return out;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : RootCanvasesInOrder())
        c->UpdateLayout();
}

void CanvasScaler::Describe(Fields<CanvasScaler>& f) {
    f.Add("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Add("referenceResolution", &CanvasScaler::referenceResolution)
        .Add("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Add("scaleFactor", &CanvasScaler::scaleFactor);
}

float CanvasScaler::ComputeScale(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return (std::isfinite(scaleFactor) && scaleFactor > 0) ? scaleFactor : 1.0f;
    // Written as negated comparisons so that NaN is caught along with zero and negative sizes,
    // which have no usable logarithm.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(screen.x > 0) || !(screen.y > 0))
        return 1.0f;
    float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    // Blending the logarithms treats doubling and halving alike. With a 1080x1920 reference, a
    // 2160x1920 screen has logW 1 and logH 0; match 0.5 gives 2^0.5, about 1.41.
    float s = std::exp2(logW + (logH - logW) * match);
    return (std::isfinite(s) && s > 0) ? s : 1.0f;
}

void CanvasGroup::Describe(Fields<CanvasGroup>& f) {
    f.Add("alpha", &CanvasGroup::alpha)
        .Add("interactable", &CanvasGroup::interactable)
        .Add("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

CanvasGroup::Effect CanvasGroup::For(const Object& object) {
    Effect e;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            // A disabled group has no say, and its ignoreParentGroups does not stop the walk
            // either.
            if (!g->enabled()) continue;
            e.alpha *= std::isfinite(g->alpha) ? std::clamp(g->alpha, 0.0f, 1.0f) : 1.0f;
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Checked after the object's groups are all combined, so a group that ignores its parents
        // still applies its own values.
        if (stop) break;
    }
    return e;
}

}  // namespace engine::ui
