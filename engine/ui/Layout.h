#pragma once
// Automatic placement of children: vertical and horizontal lists, grids, rectangles that fit their content,
// and clipping masks. Layout runs before pointer handling and before drawing each frame
// (Canvas::UpdateLayout).
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/Text.h"

namespace engine::ui {

class RectTransform;

// Base of the layout groups: lays out the active direct children inside the padding. Laid-out children are
// anchored to the group's top-left corner; their own pivots are kept.
class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children now.
    virtual void SetLayout() = 0;
    // The size this group needs for its children along each axis (padding included).
    virtual Vec2 PreferredSize() = 0;

protected:
    template <class T>
    static void DescribeGroup(Fields<T>& f) {
        f.template Add<RectOffset>("padding", &T::padding)
            .template Add<TextAnchor>("childAlignment", &T::childAlignment);
    }
    std::vector<RectTransform*> Children() const;
    RectTransform* Self() const;
    // Puts `child` with its top-left corner at (x, y) from the group's top-left (y down), with that size.
    static void Place(RectTransform& child, float x, float y, float w, float h);
    // Alignment fractions along x (0 left .. 1 right) and y (0 top .. 1 bottom).
    Vec2 AlignmentFraction() const;
};

// A row (horizontal) or column (vertical) of children with spacing. Along the line each child keeps its size
// unless the group controls that size and expands children to share the free space. Across the line a
// controlled child fills the inner size; otherwise it keeps its size and is aligned.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void SetLayout() override;
    Vec2 PreferredSize() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    template <class T>
    static void DescribeLine(Fields<T>& f) {
        DescribeGroup(f);
        f.template Add<float>("spacing", &T::spacing)
            .template Add<bool>("childControlWidth", &T::childControlWidth)
            .template Add<bool>("childControlHeight", &T::childControlHeight)
            .template Add<bool>("childForceExpandWidth", &T::childForceExpandWidth)
            .template Add<bool>("childForceExpandHeight", &T::childForceExpandHeight);
    }

private:
    bool vertical_;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    static void Describe(Fields<VerticalLayoutGroup>& f) { DescribeLine(f); }
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    static void Describe(Fields<HorizontalLayoutGroup>& f) { DescribeLine(f); }
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

// Children in cells of one size, filled row by row (or column by column) from a corner.
class GridLayoutGroup final : public LayoutGroup {
public:
    static void Describe(Fields<GridLayoutGroup>& f);

    using Corner = GridCorner;
    using StartAxis = GridStartAxis;
    using Constraint = GridConstraint;

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    StartAxis startAxis = StartAxis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // Columns and rows for the current children and rectangle.
    void GridSize(int& columns, int& rows);
    void SetLayout() override;
    Vec2 PreferredSize() override;
};

// Sizes its own rectangle to what its layout group (or its text) needs: a scroll view's content that grows
// with its list.
class ContentSizeFitter final : public Component {
public:
    static void Describe(Fields<ContentSizeFitter>& f);

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout();
};

// Clips the drawing and the pointer of everything below it to its rectangle.
class RectMask2D final : public Component {
public:
    static void Describe(Fields<RectMask2D>&) {}
};

}  // namespace engine::ui
