/*
 * Turns pointer events into presses, clicks and values, and shows the resulting state on other UI
 * objects. The tint is worked out again in each LateUpdate, so a changed switch, canvas group or
 * colour shows without a notification. Pointer input is checked against IsInteractable before it
 * clicks or changes a value, while the value setters work on a disabled control too. Toggle and
 * Slider update their state and visuals before calling listeners, so a listener sees both in step.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// ---- Selectable

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::For(gameObject()).interactable;
}

// Fills in the graphic just when none is set. A derived control that overrides Awake has to call
// this one, or it may be left without a graphic to tint.
void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// Recorded even while not interactable; ApplyTint tests the disabled state first, so the pressed
// colour does not show then.
void Selectable::OnPointerDown(PointerEventData&) {
    pointerDown_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    ApplyTint();
}

void Selectable::LateUpdate() {
    ApplyTint();
}

// Clears the press, so that the control does not come back pressed if the release never reaches
// it, and takes its tint off the graphic.
void Selectable::OnDisable() {
    pointerDown_ = false;
    if (Graphic* g = targetGraphic.get()) g->SetStateTint(Color::White());
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.get();
    if (g == nullptr) return;
    if (!IsInteractable())
        g->SetStateTint(colors.disabledColor);
    else if (pointerDown_)
        g->SetStateTint(colors.pressedColor);
    else
        g->SetStateTint(colors.normalColor);
}

// ---- Button

void Button::Describe(Fields<Button>& f) {
    DescribeSelectable(f);
}

// Checked at the click itself: a button disabled between press and release does not fire.
void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

// ---- Toggle

void Toggle::Describe(Fields<Toggle>& f) {
    DescribeSelectable(f);
    f.Add("graphic", &Toggle::graphic).Add("isOn", &Toggle::isOn_);
}

// Shows the initial state without calling listeners.
void Toggle::Awake() {
    Selectable::Awake();
    Show();
}

// The early return also ends loops: a listener that sets the same state again gets no further
// event.
void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    Show();
    onValueChanged.Invoke(on);
}

// Shows the state even when it is unchanged, which brings the graphic back in line.
void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    Show();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Show() {
    if (Graphic* g = graphic.get()) g->SetCrossFadeAlpha(isOn_ ? 1.0f : 0.0f);
}

// ---- Slider

void Slider::Describe(Fields<Slider>& f) {
    DescribeSelectable(f);
    f.Add("fillRect", &Slider::fillRect)
        .Add("handleRect", &Slider::handleRect)
        .Add("direction", &Slider::direction)
        .Add("minValue", &Slider::minValue)
        .Add("maxValue", &Slider::maxValue)
        .Add("wholeNumbers", &Slider::wholeNumbers)
        .Add("value", &Slider::value_);
}

// Brings the initial value into range without an event: 5 in a range of 0 to 1 becomes 1.
void Slider::Awake() {
    Selectable::Awake();
    value_ = Clamp(value_);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // The limits may be given in reverse, but std::clamp requires the lower one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // Infinity also becomes the lower limit, not the nearer one.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Apply(float v, bool notify) {
    float c = Clamp(v);
    // Compares the clamped value, so asking for 7 when the slider already stands at its maximum of
    // 1 raises no event. The visuals are refreshed regardless, as the limits or direction may have
    // changed since.
    bool changed = c != value_;
    value_ = c;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(c);
}

void Slider::SetValue(float v) {
    Apply(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Apply(v, false);
}

// Also works with reversed limits: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25. A range
// of zero or NaN gives 0 and avoids the division.
float Slider::normalizedValue() const {
    float range = maxValue - minValue;
    if (!(std::fabs(range) > 0)) return 0;
    return std::clamp((value_ - minValue) / range, 0.0f, 1.0f);
}

// Goes through SetValue, so whole numbers, visuals and the event are handled as for a direct
// change.
void Slider::SetNormalizedValue(float n) {
    if (!std::isfinite(n)) return;
    SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

// Shows the value through anchors, so fill and handle follow a resized parent without another
// call. At 0.3 the fill spans 0 to 0.3 and the handle sits at 0.3; reversed, they become 0.7 to 1
// and 0.7. The anchors on the other axis are kept.
void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    auto set = [&](Vec2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
    if (RectTransform* fill = fillRect.get()) {
        Vec2 aMin = fill->anchorMin(), aMax = fill->anchorMax();
        set(aMin, reversed ? 1 - n : 0);
        set(aMax, reversed ? 1 : n);
        fill->SetAnchorMin(aMin);
        fill->SetAnchorMax(aMax);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 aMin = handle->anchorMin(), aMax = handle->anchorMax();
        float at = reversed ? 1 - n : n;
        set(aMin, at);
        set(aMax, at);
        handle->SetAnchorMin(aMin);
        handle->SetAnchorMax(aMax);
    }
}

void Slider::SetFromPointer(Vec2 screenPoint) {
    // The track is the fill's parent rectangle (or the slider's own).
    RectTransform* track = nullptr;
    // The fill itself cannot serve as the track, since its size changes with the value being set.
    if (RectTransform* fill = fillRect.get()) {
        if (Transform* p = fill->transform().parent()) track = p->gameObject().GetComponent<RectTransform>();
    }
    if (track == nullptr) track = GetComponent<RectTransform>();
    if (track == nullptr) return;
    // Must precede rect(): ScreenToLocal brings the layout up to date, and the size read next
    // depends on it.
    Vec2 local = track->ScreenToLocal(screenPoint);
    Rect r = track->rect();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    float length = vertical ? r.height : r.width;
    if (!(length > 0)) return;
    // For a track starting at -50 and 200 wide, a local x of 0 gives 0.25, or 0.75 when reversed.
    // Points beyond the ends are clamped in SetNormalizedValue.
    float n = vertical ? (local.y - r.y) / length : (local.x - r.x) / length;
    SetNormalizedValue(reversed ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

// Lets the value follow the pointer from its first movement.
void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

// Uses the pointer's position and not its movement, so the value matches the spot under it even
// after leaving the track and coming back.
void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine::ui
