#pragma once
// A scroll view: the player drags its content inside the viewport; what lies outside the viewport is clipped.
#include "engine/core/Callback.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    static void Describe(Fields<ScrollRect>& f);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // its own rectangle when not set
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept per second
    Event<Vec2> onValueChanged;

    // 0..1 on each axis: (0, 0) shows the content's bottom-left, (1, 1) its top-right. An axis where the
    // content fits in the viewport reads 0 (or 1 when the content overhangs it on the far side).
    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

    RectTransform* viewRect() const;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
    };
    Bounds ViewBounds();
    Bounds ContentBounds();
    // How far the content must move back to stay inside the viewport after moving by `delta`.
    Vec2 CalculateOffset(Vec2 delta);
    void SetContentAnchoredPosition(Vec2 p);
    void SetNormalizedAxis(int axis, float value);
    Vec2 CursorInView(Vec2 screenPoint);

    bool dragging_ = false;
    Vec2 cursorStart_;
    Vec2 contentStart_;
    Vec2 velocity_;
    Vec2 prevPosition_;
    bool hasPrev_ = false;
};

}  // namespace engine::ui
