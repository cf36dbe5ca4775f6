#pragma once
// Placement of a UI object inside its parent's rectangle, in canvas units.
//
// Layout space is y up like the world: anchors and pivot (0, 0) are the bottom-left corner, (1, 1) the
// top-right. The anchors mark a point or an area of the parent's rectangle; the pivot is the point of this
// rectangle that sits at the anchored position, measured from the anchor reference point. The object's
// Transform follows: its local position is derived from the anchors, and a move of the Transform (a tween,
// SetParent keeping the world position) moves the anchored position with it. Rotation and scale are the
// Transform's.
//
// Under a root canvas the world coordinates of UI objects are screen pixels with y up (origin bottom-left);
// screen rectangles handed out are pixels with the engine's screen convention (origin top-left, y down).
#include <array>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class Canvas;

class RectTransform final : public Component {
public:
    static void Describe(Fields<RectTransform>& f);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const;
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    // The anchored position stays, so the rectangle moves around its new pivot.
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);

    // Corners relative to the anchors: lower-left and upper-right. Setting one keeps the other corner.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // The rectangle in its own local space (relative to the pivot, y up; `y` is the bottom edge).
    Rect rect() const;
    Vec2 size() const;
    // Size of the parent's rectangle (zero without a parent rectangle).
    Vec2 parentSize() const;
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, `inset` from it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Anchors, size and position at once (layout groups).
    void SetPlacement(Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta, Vec2 anchoredPosition);

    // World corners (lower-left, upper-left, upper-right, lower-right), after bringing the chain of parents
    // up to date with the screen.
    std::array<Vec2, 4> GetWorldCorners();
    // Axis-aligned screen rectangle in pixels (origin top-left, y down).
    Rect screenRect();
    // Whether a screen point (pixels, top-left origin) lies inside the rectangle, rotation and scale
    // included.
    bool ContainsScreenPoint(Vec2 screenPoint);
    // A screen point in this rectangle's local space (relative to the pivot, y up).
    Vec2 ScreenToLocal(Vec2 screenPoint);

    // The root canvas above (or on) this object, or nullptr.
    Canvas* rootCanvas() const;

    // Engine: brings this object's Transform in line with its anchors (after absorbing any outside move).
    void Sync();
    // Engine: brings every parent up to the root canvas, then this, up to date.
    void UpdateChain();

protected:
    void Awake() override;

private:
    friend class Canvas;
    Vec2 AnchorReference() const;
    void Absorb() const;
    void Write();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    mutable Vec2 anchoredPosition_{};
    // What this component last wrote to the Transform; a different value means someone moved it.
    mutable bool placed_ = false;
    mutable Vec2 written_{};
};

// Engine: while one lives, rectangles skip bringing their parents up to date (a pass that has just laid out
// every canvas does not redo it per graphic).
class LayoutFreshScope {
public:
    LayoutFreshScope();
    ~LayoutFreshScope();
    LayoutFreshScope(const LayoutFreshScope&) = delete;
    LayoutFreshScope& operator=(const LayoutFreshScope&) = delete;
    static bool active();
};

// Screen pixels (top-left origin) and UI world coordinates (y up, origin bottom-left) of the current screen.
Vec2 ScreenToWorld(Vec2 screenPoint);
Vec2 WorldToScreen(Vec2 worldPoint);

}  // namespace engine::ui
