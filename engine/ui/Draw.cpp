/*
 * Turns each canvas's object tree into a flat list of graphics and renders it from back to front.
 * CollectDrawList first gathers the scroll viewports, then Collector walks the tree, handing group
 * state and clip rectangle down to the children. DrawCanvases brings a canvas's layout up to date
 * before collecting, since the clips are read from the placed rectangles, and switches the
 * device's clip as the items require.
 */
#include "engine/ui/Draw.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/object/Object.h"
#include "engine/object/World.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {
namespace {

// Passed by value down the tree, so what a group changes reaches its descendants but not its
// siblings.
struct GroupState {
    float alpha = 1;
    bool blocksRaycasts = true;
};

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet get size 0 instead of a negative one: spans 0..10 and 20..25
    // give x 20 and width 0. DrawCanvases skips such items.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

struct Collector {
    std::vector<DrawItem> items;
    std::unordered_set<const Object*> viewports;

    void Visit(Transform& t, GroupState groups, std::optional<Rect> clip, bool isRoot) {
        Object& o = t.gameObject();
        if (!o.activeInHierarchy()) return;
        // A disabled canvas inside another hides its part; one that sorts itself is drawn on its own.
        if (!isRoot)
            if (auto* c = o.GetComponent<Canvas>(); c != nullptr && (!c->enabled() || c->overrideSorting))
                return;
        // Straight over the component list: this runs for every node of every canvas each frame.
        for (auto& comp : o.components()) {
            CanvasGroup* g = ComponentCast<CanvasGroup>(comp.get());
            if (g == nullptr || !g->enabled()) continue;
            float a = std::isfinite(g->alpha) ? std::clamp(g->alpha, 0.0f, 1.0f) : 1.0f;
            // The reset comes before the group's own values are applied: under an alpha of 0.5, an
            // ignoring group with 0.8 yields 0.8, not 0.4.
            if (g->ignoreParentGroups) groups = GroupState{};
            groups.alpha *= a;
            groups.blocksRaycasts = groups.blocksRaycasts && g->blocksRaycasts;
        }
        // Added before this object's own mask is worked out, so a mask clips its descendants but
        // not the graphic on the same object.
        for (auto& comp : o.components())
            if (Graphic* g = ComponentCast<Graphic>(comp.get()); g != nullptr && g->enabled())
                items.push_back({g, groups.alpha, groups.blocksRaycasts, clip});
        bool clips = viewports.count(&o) > 0;
        if (!clips)
            if (auto* m = o.GetComponent<RectMask2D>(); m != nullptr && m->enabled()) clips = true;
        if (clips)
            if (auto* rt = o.GetComponent<RectTransform>()) {
                Rect r = rt->screenRect();
                // Nested clips can only shrink.
                clip = clip ? Intersect(*clip, r) : r;
            }
        for (Transform* child : t.children())
            Visit(*child, groups, clip, false);
    }
};

}  // namespace

std::vector<DrawItem> CollectDrawList(Canvas& canvas) {
    Collector c;
    for (ScrollRect* s : canvas.gameObject().GetComponentsInChildren<ScrollRect>()) {
        if (!s->enabled()) continue;
        if (RectTransform* view = s->viewRect()) c.viewports.insert(&view->gameObject());
    }
    // Groups above the canvas still count.
    CanvasGroup::Effect above;
    if (Transform* p = canvas.transform().parent()) above = CanvasGroup::For(p->gameObject());
    // Groups above carry over, but the clip starts empty: a nested canvas with its own sorting is
    // not cut by masks outside it.
    c.Visit(canvas.transform(), GroupState{above.alpha, above.blocksRaycasts}, std::nullopt, true);
    return c.items;
}

void DrawCanvases() {
    // Mirrors whether a clip is set on the device. It lives outside the canvas loop because a clip
    // left by one canvas must be cleared before an unclipped graphic of the next.
    bool clipping = false;
    for (Canvas* canvas : Canvas::RootCanvasesInOrder()) {
        canvas->UpdateLayout();
        LayoutFreshScope fresh;
        for (const DrawItem& item : CollectDrawList(*canvas)) {
            Graphic* g = item.graphic;
            if (item.clip) {
                if (!(item.clip->width > 0) || !(item.clip->height > 0)) continue;
                RenderDevice::SetClip(*item.clip);
                clipping = true;
            } else if (clipping) {
                RenderDevice::ClearClip();
                clipping = false;
            }
            World::Get().Guard(*g, "Render", [&] { g->Render(g->Placement(item.alpha)); });
        }
    }
    // Leaves no clip behind for whatever is drawn afterwards.
    if (clipping) RenderDevice::ClearClip();
}

}  // namespace engine::ui
