/*
 * Keeps a UI object's Transform in step with anchors, pivot, size and anchored position. Changes
 * go through Write, which derives the Transform's local x and y from the parent's rectangle; moves
 * made directly on the Transform come back through Absorb, which spots them by comparing with the
 * last written value. Sizes are not cached: each query walks up the parents. World and screen
 * queries first run UpdateChain, which lays out and syncs from the topmost rectangle down to this
 * one, unless a LayoutFreshScope is alive.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/Input.h"
#include "engine/object/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"

namespace engine::ui {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Looks at the direct parent and no further: a plain Transform in between gives nullptr, and the
// rectangle is then placed as if it had no parent.
RectTransform* ParentRect(const Component& c) {
    Transform* p = c.transform().parent();
    return p != nullptr ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

// Offsets have no field of their own. The setters turn them into sizeDelta_ and anchoredPosition_,
// so the result depends on the values those hold at that moment.
void ReadOffset(RectTransform& rt, const Json& j, LoadContext& ctx, bool isMin) {
    Vec2 v;
    FieldCodec<Vec2>::Read(j, v, ctx);
    if (isMin)
        rt.SetOffsetMin(v);
    else
        rt.SetOffsetMax(v);
}

}  // namespace

void RectTransform::Describe(Fields<RectTransform>& f) {
    // Offsets are applied in file order, after the anchors and pivot written before them.
    f.Add("anchorMin", &RectTransform::anchorMin_)
        .Add("anchorMax", &RectTransform::anchorMax_)
        .Add("pivot", &RectTransform::pivot_)
        .Add("sizeDelta", &RectTransform::sizeDelta_)
        .Add("anchoredPosition", &RectTransform::anchoredPosition_)
        .Custom("offsetMin",
                [](RectTransform& rt, const Json& j, LoadContext& ctx) { ReadOffset(rt, j, ctx, true); })
        .Custom("offsetMax",
                [](RectTransform& rt, const Json& j, LoadContext& ctx) { ReadOffset(rt, j, ctx, false); });
}

// If nothing has written yet, placed_ is false and Absorb does nothing, so the x and y already in
// the Transform give way to the position derived from the anchors.
void RectTransform::Awake() {
    Sync();
}

Vec2 RectTransform::anchoredPosition() const {
    Absorb();
    return anchoredPosition_;
}

// Absorb has to run before the anchor changes, because it measures an outside move against the old
// reference. With a parent 200 wide, pivots 0.5 and both anchors at 0.5, a Transform moved to x =
// 30 gives 30. With anchorMin_.x already set to 0 the reference would be -50 and the same move
// would read as 80.
void RectTransform::SetAnchorMin(Vec2 v) {
    Absorb();
    anchorMin_ = v;
    Write();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    Absorb();
    anchorMax_ = v;
    Write();
}
void RectTransform::SetPivot(Vec2 v) {
    Absorb();
    pivot_ = v;
    Write();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    Absorb();
    sizeDelta_ = v;
    Write();
}
// Needs no Absorb: the old position is replaced, and Write records the new one so that it is not
// taken for an outside move.
void RectTransform::SetAnchoredPosition(Vec2 v) {
    anchoredPosition_ = v;
    Write();
}

// Position 10, size delta 100 and pivot 0.5 give -40 here and 60 for offsetMax.
Vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - Mul(sizeDelta_, pivot_);
}
Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(sizeDelta_, Vec2{1, 1} - pivot_);
}

// Moves the lower-left corner by changing the size and shifting the pivot's share. From corners
// -40 and 60 (position 10, size delta 100, pivot 0.5), setting -20 gives offset 20, size delta 80
// and position 20, so the upper corner stays at 60.
void RectTransform::SetOffsetMin(Vec2 v) {
    Absorb();
    Vec2 offset = v - (anchoredPosition_ - Mul(sizeDelta_, pivot_));
    sizeDelta_ -= offset;
    anchoredPosition_ += Mul(offset, Vec2{1, 1} - pivot_);
    // Before the first placement just the fields change; writing here would already position the
    // object from whatever the parent holds while fields are still being read.
    if (placed_) Write();
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Absorb();
    Vec2 offset = v - (anchoredPosition_ + Mul(sizeDelta_, Vec2{1, 1} - pivot_));
    // Here a positive offset grows the rectangle: from corners -40 and 60, setting 80 gives size
    // delta 120 and position 20, and the lower corner stays at -40.
    sizeDelta_ += offset;
    anchoredPosition_ += Mul(offset, pivot_);
    if (placed_) Write();
}

Vec2 RectTransform::parentSize() const {
    RectTransform* p = ParentRect(*this);
    return p != nullptr ? p->size() : Vec2{};
}

// The anchors' share of the parent plus sizeDelta_: a parent 200 wide with anchors 0 and 1 and a
// delta of -20 gives 180. Without a parent rectangle the size is sizeDelta_ itself. Nothing stops
// it from going negative.
Vec2 RectTransform::size() const {
    Vec2 ps = parentSize();
    return Mul(ps, anchorMax_ - anchorMin_) + sizeDelta_;
}

// The pivot is the local origin, so a width of 100 with pivot 0.25 runs from -25 to 75.
Rect RectTransform::rect() const {
    Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// Takes the anchors' share off the wanted size: 300 in a parent 400 wide with anchors 0 and 1
// stores -100. The stored delta does not hold the size at 300 if the parent is resized later.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
    Absorb();
    int i = static_cast<int>(axis);
    Vec2 ps = parentSize();
    float span = i == 0 ? ps.x * (anchorMax_.x - anchorMin_.x) : ps.y * (anchorMax_.y - anchorMin_.y);
    (i == 0 ? sizeDelta_.x : sizeDelta_.y) = value - span;
    Write();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float value) {
    Absorb();
    bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    bool far = edge == Edge::Top || edge == Edge::Right;
    float a = far ? 1.0f : 0.0f;
    float& aMin = vertical ? anchorMin_.y : anchorMin_.x;
    float& aMax = vertical ? anchorMax_.y : anchorMax_.x;
    float& sd = vertical ? sizeDelta_.y : sizeDelta_.x;
    float& ap = vertical ? anchoredPosition_.y : anchoredPosition_.x;
    float pv = vertical ? pivot_.y : pivot_.x;
    // With both anchors on one point the parent's span adds nothing, so sizeDelta_ is the full
    // size on this axis.
    aMin = aMax = a;
    sd = value;
    // Places the pivot so that the near side sits at the inset. Right edge, inset 10, size 50,
    // pivot 0.5: position -35, so the rectangle runs from -60 to -10 relative to that edge.
    ap = far ? -inset - value * (1 - pv) : inset + value * pv;
    Write();
}

// Replaces the whole placement with a single Write. A Transform move not yet absorbed is dropped,
// since the position is overwritten anyway.
void RectTransform::SetPlacement(Vec2 aMin, Vec2 aMax, Vec2 sd, Vec2 ap) {
    anchorMin_ = aMin;
    anchorMax_ = aMax;
    sizeDelta_ = sd;
    anchoredPosition_ = ap;
    Write();
}

Vec2 RectTransform::AnchorReference() const {
    RectTransform* p = ParentRect(*this);
    if (p == nullptr) return {};
    Rect pr = p->rect();
    return {pr.x + pr.width * Lerp(anchorMin_.x, anchorMax_.x, pivot_.x),
            pr.y + pr.height * Lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
}

void RectTransform::Absorb() const {
    if (!placed_) return;
    Vec2 local = transform().localPosition().xy();
    // Comparing with the written value, not with a freshly derived one, keeps a parent resize from
    // looking like a move: the anchored position stays and the next Write shifts the Transform.
    if (local == written_) return;
    // Someone moved the Transform (a tween, a re-parent keeping the world position): follow it.
    if (Finite(local)) anchoredPosition_ = local - AnchorReference();
    // Recorded even when not finite; anchoredPosition_ then keeps its earlier value and the next
    // Write places the object from that.
    written_ = local;
}

void RectTransform::Write() {
    Vec2 p = AnchorReference() + anchoredPosition_;
    if (!Finite(p)) p = {};
    Vec3 local = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y, local.z});
    // Must be the very value handed to the Transform, or the next Absorb would see a move. The
    // finite check above matters here too, as NaN never compares equal to itself.
    written_ = p;
    placed_ = true;
}

void RectTransform::Sync() {
    if (Canvas* c = gameObject().GetComponent<Canvas>(); c != nullptr && c->isRootCanvas()) {
        c->Refresh();
        return;
    }
    // Absorb first, since Write would overwrite an outside move before it was seen.
    Absorb();
    Write();
}

// Does not stop at the first canvas: the last one found on the way up is the topmost.
Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t != nullptr; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

namespace {
// A count and not a flag, so that the end of a nested scope leaves the outer one active.
int g_freshScopes = 0;
}  // namespace
LayoutFreshScope::LayoutFreshScope() {
    ++g_freshScopes;
}
LayoutFreshScope::~LayoutFreshScope() {
    --g_freshScopes;
}
bool LayoutFreshScope::active() {
    return g_freshScopes > 0;
}

void RectTransform::UpdateChain() {
    if (LayoutFreshScope::active()) return;
    std::vector<RectTransform*> chain;
    for (Transform* t = &transform(); t != nullptr; t = t->parent()) {
        RectTransform* rt = t->gameObject().GetComponent<RectTransform>();
        if (rt == nullptr) break;
        chain.push_back(rt);
        if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c != nullptr && c->isRootCanvas()) break;
    }
    // Top-down, because a child's size and reference point are computed from its parent's
    // rectangle. For each rectangle the fitter comes first, then the parent's layout group; Sync
    // is last so the Transform takes up what they left in the fields.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        RectTransform* rt = *it;
        if (auto* fitter = rt->gameObject().GetComponent<ContentSizeFitter>();
            fitter && fitter->isActiveAndEnabled())
            fitter->SetLayout();
        if (RectTransform* p = ParentRect(*rt)) {
            if (auto* group = p->gameObject().GetComponent<LayoutGroup>();
                group && group->isActiveAndEnabled())
                group->SetLayout();
        }
        rt->Sync();
    }
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() {
    UpdateChain();
    Rect r = rect();
    const Transform& t = transform();
    auto w = [&](float x, float y) { return t.TransformPoint(Vec3{x, y, 0}).xy(); };
    return {w(r.x, r.y), w(r.x, r.y + r.height), w(r.x + r.width, r.y + r.height), w(r.x + r.width, r.y)};
}

Rect RectTransform::screenRect() {
    auto corners = GetWorldCorners();
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (Vec2 c : corners) {
        Vec2 s = WorldToScreen(c);
        minX = std::min(minX, s.x);
        maxX = std::max(maxX, s.x);
        minY = std::min(minY, s.y);
        maxY = std::max(maxY, s.y);
    }
    // Catches NaN corners too: std::min and std::max keep their first argument when the second is
    // NaN, so if all corners are NaN the starting infinities remain.
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY))
        return {};
    return {minX, minY, maxX - minX, maxY - minY};
}

Vec2 RectTransform::ScreenToLocal(Vec2 screenPoint) {
    UpdateChain();
    Vec2 world = ScreenToWorld(screenPoint);
    return transform().InverseTransformPoint(Vec3{world.x, world.y, 0}).xy();
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) {
    UpdateChain();
    Vec3 scale = transform().lossyScale();
    // A rectangle scaled to nothing (a panel closing to zero) covers no point.
    if (scale.x == 0 || scale.y == 0) return false;
    // Reached just with a nonzero x and y scale, which the inverse transform inside ScreenToLocal
    // depends on.
    Vec2 local = ScreenToLocal(screenPoint);
    return rect().Contains(local);
}

// The flip is its own inverse, hence the same formula in both directions: on a screen 600 high, y
// = 100 becomes 500 and 500 becomes 100.
Vec2 ScreenToWorld(Vec2 p) {
    return {p.x, static_cast<float>(Input::screenHeight()) - p.y};
}
Vec2 WorldToScreen(Vec2 p) {
    return {p.x, static_cast<float>(Input::screenHeight()) - p.y};
}

}  // namespace engine::ui
