/*
 * Scrolls a content rectangle by changing its anchored position, with the view and content bounds
 * compared in the view's local space. A drag places the content relative to where it started,
 * while LateUpdate measures the drag's speed and lets the content glide on afterwards.
 * CalculateOffset supplies the correction that keeps the view covered. Bounds are worked out anew
 * for each query, so a resized content or view needs no notice. Listeners are told after the
 * content has moved.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/object/Object.h"

namespace engine::ui {
namespace {
bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

void ScrollRect::Describe(Fields<ScrollRect>& f) {
    f.Add("content", &ScrollRect::content)
        .Add("viewport", &ScrollRect::viewport)
        .Add("horizontal", &ScrollRect::horizontal)
        .Add("vertical", &ScrollRect::vertical)
        .Add("movementType", &ScrollRect::movementType)
        .Add("inertia", &ScrollRect::inertia)
        .Add("decelerationRate", &ScrollRect::decelerationRate);
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

// UpdateChain comes before rect(), so that the size reflects the current layout of the parents.
ScrollRect::Bounds ScrollRect::ViewBounds() {
    RectTransform* view = viewRect();
    if (view == nullptr) return {};
    view->UpdateChain();
    Rect r = view->rect();
    return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

// Converts the content's world corners to view space and takes their bounding box, so a rotated or
// scaled content is measured as it appears. A missing view or content, or corners that are not
// finite, give empty bounds.
ScrollRect::Bounds ScrollRect::ContentBounds() {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (view == nullptr || c == nullptr) return {};
    auto corners = c->GetWorldCorners();
    Bounds b{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (Vec2 w : corners) {
        Vec2 p = view->transform().InverseTransformPoint(Vec3{w.x, w.y, 0}).xy();
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    if (!Finite(b.min) || !Finite(b.max)) return {};
    // Content smaller than the view counts as view-sized, placed by its pivot.
    Bounds v = ViewBounds();
    Vec2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // In a view of 100, content of 60 with pivot 1 has an excess of 40: the low bound drops by
        // 40 and the high one stays. Callers can thus count on the content being no smaller than
        // the view, apart from rounding.
        float excess = v.size().At(axis) - b.size().At(axis);
        if (excess > 0) {
            b.min.At(axis) -= excess * pivot.At(axis);
            b.max.At(axis) += excess * (1 - pivot.At(axis));
        }
    }
    return b;
}

// A gap shows when the content's low edge lies above the view's, or its high edge below. View 0 to
// 100, content -50 to 150, delta 70: the content would span 20 to 220, so the offset is -20 and 50
// of the 70 remain. One branch per axis is enough, because content at least as large as the view
// cannot leave a gap on both sides.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Bounds c = ContentBounds(), v = ViewBounds();
    bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) continue;
        float lo = c.min.At(axis) + delta.At(axis), hi = c.max.At(axis) + delta.At(axis);
        float minOffset = v.min.At(axis) - lo, maxOffset = v.max.At(axis) - hi;
        if (minOffset < -0.001f)
            offset.At(axis) = minOffset;
        else if (maxOffset > 0.001f)
            offset.At(axis) = maxOffset;
    }
    return offset;
}

// An axis switched off keeps its current value. Leaving early when nothing changes keeps listeners
// from being called for a position that is the same.
void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (c == nullptr || !Finite(p)) return;
    Vec2 now = c->anchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p == now) return;
    c->SetAnchoredPosition(p);
    onValueChanged.Invoke(normalizedPosition());
}

Vec2 ScrollRect::normalizedPosition() {
    Vec2 out;
    if (!content) return out;
    Bounds c = ContentBounds(), v = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
        // The length that does not fit in the view. View 0 to 100 and content -50 to 150 hide 100,
        // and the low edge is 50 below the view's, which gives 0.5. The result is not clamped, so
        // content dragged past its edge can read below 0 or above 1.
        float hidden = c.size().At(axis) - v.size().At(axis);
        if (hidden <= 0.001f)
            out.At(axis) = v.min.At(axis) > c.min.At(axis) + 0.001f ? 1.0f : 0.0f;
        else
            out.At(axis) = (v.min.At(axis) - c.min.At(axis)) / hidden;
    }
    return out;
}

// The inverse of normalizedPosition: finds where the content's low edge should be and shifts the
// anchored position by the difference. View 0 to 100, content -50 to 150, value 0.25: the low edge
// should be at -25, so the position grows by 25. The horizontal and vertical switches are not
// consulted, so code can scroll an axis the player cannot drag.
void ScrollRect::SetNormalizedAxis(int axis, float value) {
    RectTransform* c = content.get();
    if (c == nullptr || !std::isfinite(value)) return;
    if (movementType == MovementType::Clamped) value = std::clamp(value, 0.0f, 1.0f);
    Bounds cb = ContentBounds(), v = ViewBounds();
    float hidden = cb.size().At(axis) - v.size().At(axis);
    float wantedMin = v.min.At(axis) - value * hidden;
    Vec2 pos = c->anchoredPosition();
    float target = pos.At(axis) + wantedMin - cb.min.At(axis);
    if (std::fabs(pos.At(axis) - target) > 0.01f) {
        pos.At(axis) = target;
        c->SetAnchoredPosition(pos);
        // Without this a glide in progress would carry the content away from the position just
        // set.
        velocity_.At(axis) = 0;
        onValueChanged.Invoke(normalizedPosition());
    }
}

// The axes are set one after the other, so listeners can be called twice, the first time with the
// old vertical position.
void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedAxis(0, p.x);
    SetNormalizedAxis(1, p.y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalizedAxis(0, v);
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalizedAxis(1, v);
}

Vec2 ScrollRect::CursorInView(Vec2 screenPoint) {
    RectTransform* view = viewRect();
    return view != nullptr ? view->ScreenToLocal(screenPoint) : Vec2{};
}

// Ends a glide even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content) return;
    // From the press, so the content stays under the finger (the drag threshold is not lost).
    cursorStart_ = CursorInView(e.pressPosition);
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    // Measured from the start of the drag and not step by step, so the clamping does not add up: a
    // cursor dragged 30 past the limit has to come back 30 before the content moves again.
    Vec2 position = contentStart_ + (CursorInView(e.position) - cursorStart_);
    // CalculateOffset works from the content's present bounds, so it is given the move still to be
    // made, not the target position.
    position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

// velocity_ is kept; LateUpdate carries the glide on from it.
void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
    // Otherwise a move made while disabled could count as speed in the first frame of a later
    // drag.
    hasPrev_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (c == nullptr) return;
    // Scrolling is part of the interface: it keeps moving while the game's time is held.
    float dt = Time::unscaledDeltaTime();
    // Written this way round to turn away NaN as well as zero; dt is a divisor further down.
    if (!(dt > 0)) return;
    Vec2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
        Vec2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& vel = velocity_.At(axis);
            if (inertia && offset.At(axis) == 0) {
                // Raising the rate to dt makes the decay independent of the frame rate: at 0.135,
                // a velocity of 1000 falls to about 367 after half a second and to 135 after a
                // full one, however the time is split.
                vel *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
                if (std::fabs(vel) < 1) vel = 0;
                position.At(axis) += vel * dt;
            } else {
                // With inertia off, or the content already past its limit on this axis, there is
                // no glide.
                vel = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    // Read after the glide, so prevPosition_ holds the place where this frame left the content.
    Vec2 now = c->anchoredPosition();
    if (dragging_ && inertia && hasPrev_) {
        Vec2 fresh = (now - prevPosition_) / dt;
        // Blends in a share of the newest speed, 20% at a dt of 0.02, which evens out jitter.
        // Holding the pointer still pulls the velocity towards zero, so a release after a pause
        // does not fling the content.
        velocity_ = Vec2::Lerp(velocity_, fresh, std::min(1.0f, dt * 10));
        if (!Finite(velocity_)) velocity_ = {};
    }
    prevPosition_ = now;
    hasPrev_ = true;
}

}  // namespace engine::ui
