/*
 * Places the children of layout groups and fits rectangles to their content. A group's SetLayout
 * collects its children, works out positions from its top-left corner with y down, and passes each
 * one to Place, which converts to anchors and pivots. PreferredSize works the other way, from
 * children or cells to the size the group needs, and ContentSizeFitter applies that to its own
 * rectangle. SetLayout reads the group's size as it is at that moment, so a later change of size
 * shows only after another layout.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// ---- LayoutGroup

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (Transform* child : transform().children()) {
        Object& o = child->gameObject();
        // A child that is switched off or about to be destroyed takes no slot, so the others close
        // the gap. Its own rectangle is left as it was.
        if (!o.activeSelf() || o.isPendingDestroy()) continue;
        if (auto* rt = o.GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

RectTransform* LayoutGroup::Self() const {
    return GetComponent<RectTransform>();
}

void LayoutGroup::Place(RectTransform& child, float x, float y, float w, float h) {
    Vec2 p = child.pivot();
    // Both anchors sit at the parent's top-left corner, and the position is that of the pivot,
    // whose y counts from the bottom. With x 10, y 20, size 100 x 40 and a centred pivot the
    // result is (60, -40).
    child.SetPlacement({0, 1}, {0, 1}, {w, h}, {x + w * p.x, -(y + h * (1 - p.y))});
}

Vec2 LayoutGroup::AlignmentFraction() const {
    // Relies on TextAnchor being numbered row by row in threes: value 5 gives column 2 and row 1,
    // so (1, 0.5), the right edge at middle height.
    int a = static_cast<int>(childAlignment);
    float col = static_cast<float>(a % 3) * 0.5f, row = static_cast<float>(a / 3) * 0.5f;
    return {col, row};
}

// ---- Horizontal and vertical

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    RectTransform* self = Self();
    if (self == nullptr) return;
    auto kids = Children();
    if (kids.empty()) return;
    // Index 0 is x and 1 is y, so the same code below serves rows and columns.
    const int main = vertical_ ? 1 : 0, cross = 1 - main;
    const Vec2 size = self->size();
    const Vec2 padStart{static_cast<float>(padding.left), static_cast<float>(padding.top)};
    const Vec2 inner{size.x - static_cast<float>(padding.left + padding.right),
                     size.y - static_cast<float>(padding.top + padding.bottom)};
    const bool controlMain = vertical_ ? childControlHeight : childControlWidth;
    const bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    const bool controlCross = vertical_ ? childControlWidth : childControlHeight;
    const Vec2 align = AlignmentFraction();
    const float gap = std::isfinite(spacing) ? spacing : 0.0f;

    std::vector<float> mainSizes;
    // The early return on an empty list matters here: size() is unsigned, and 0 - 1 would wrap to
    // a huge count.
    float total = gap * static_cast<float>(kids.size() - 1);
    for (RectTransform* k : kids) {
        mainSizes.push_back(k->size().At(main));
        total += mainSizes.back();
    }
    // Negative when the children overflow. Alignment then spreads the overflow: at -40, a
    // right-aligned row starts 40 before the padding edge and a centred one 20 before it.
    float free = inner.At(main) - total;
    float slotExtra = 0;
    // Example: inner width 320 and three children of 50 with a gap of 10 use 170, leaving 150, a
    // share of 50 each. With controlled widths the children become 100 wide at 0, 110 and 220.
    // Otherwise they stay 50 wide inside slots of 100, and centring puts them at 25, 135 and 245.
    if (expandMain && free > 0) {
        float share = free / static_cast<float>(kids.size());
        if (controlMain)
            for (float& m : mainSizes)
                m += share;
        else
            slotExtra = share;
        // The space is now handed out, so the start must not be shifted by it as well.
        free = 0;
    }
    float cursor = padStart.At(main) + free * align.At(main);
    for (size_t i = 0; i < kids.size(); ++i) {
        RectTransform* k = kids[i];
        float crossSize = controlCross ? inner.At(cross) : k->size().At(cross);
        // A controlled child fills the inner size, which leaves nothing to align. An uncontrolled
        // one of 40 in 100, centred, starts 30 in.
        float crossPos = padStart.At(cross) + (inner.At(cross) - crossSize) * align.At(cross);
        float mainPos = cursor + slotExtra * align.At(main);
        Vec2 pos, sz;
        pos.At(main) = mainPos;
        pos.At(cross) = crossPos;
        sz.At(main) = mainSizes[i];
        sz.At(cross) = crossSize;
        Place(*k, pos.x, pos.y, sz.x, sz.y);
        cursor += mainSizes[i] + slotExtra + gap;
    }
}

// Uses the children's present sizes, not the group's own. A column of three children 40 high with
// spacing 10 and padding 5 above and below needs 120 + 20 + 10 = 150. Without children only the
// padding remains.
Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() {
    const int main = vertical_ ? 1 : 0, cross = 1 - main;
    auto kids = Children();
    float along = 0, across = 0;
    for (RectTransform* k : kids) {
        Vec2 s = k->size();
        along += s.At(main);
        across = std::max(across, s.At(cross));
    }
    if (!kids.empty())
        along += (std::isfinite(spacing) ? spacing : 0.0f) * static_cast<float>(kids.size() - 1);
    Vec2 out;
    out.At(main) = along;
    out.At(cross) = across;
    out.x += static_cast<float>(padding.left + padding.right);
    out.y += static_cast<float>(padding.top + padding.bottom);
    return out;
}

// ---- Grid

void GridLayoutGroup::Describe(Fields<GridLayoutGroup>& f) {
    DescribeGroup(f);
    f.Add("cellSize", &GridLayoutGroup::cellSize)
        .Add("spacing", &GridLayoutGroup::spacing)
        .Add("startCorner", &GridLayoutGroup::startCorner)
        .Add("startAxis", &GridLayoutGroup::startAxis)
        .Add("constraint", &GridLayoutGroup::constraint)
        .Add("constraintCount", &GridLayoutGroup::constraintCount);
}

// Both results are at least 1, even without children, so callers can divide by them. Only the
// flexible constraint looks at the group's rectangle.
void GridLayoutGroup::GridSize(int& columns, int& rows) {
    int n = static_cast<int>(Children().size());
    columns = rows = 1;
    if (n == 0) return;
    int count = std::max(1, constraintCount);
    auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
    if (constraint == Constraint::FixedColumnCount) {
        columns = count;
        rows = ceilDiv(n, columns);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        columns = ceilDiv(n, rows);
    } else {
        RectTransform* self = Self();
        Vec2 size = self != nullptr ? self->size() : Vec2{};
        auto fit = [&](float space, float cell, float gap) {
            float step = cell + gap;
            // A step of zero, below zero or NaN cannot be divided by, so all children go on one
            // line.
            if (!(step > 0)) return n;
            // One gap is added to the space because the last cell has none after it: 320 with
            // cells of 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps rounding errors
            // from losing a cell that just fits.
            return std::max(1, SafeToInt(std::floor((space + gap + 0.001f) / step)));
        };
        if (startAxis == StartAxis::Horizontal) {
            columns = std::min(
                n, fit(size.x - static_cast<float>(padding.left + padding.right), cellSize.x, spacing.x));
            rows = ceilDiv(n, columns);
        } else {
            rows = std::min(
                n, fit(size.y - static_cast<float>(padding.top + padding.bottom), cellSize.y, spacing.y));
            columns = ceilDiv(n, rows);
        }
    }
    // Trims lines that would stay empty, so alignment and mirroring see only the used grid. Three
    // children in five fixed columns, filled by rows, give 3 x 1. Four children in three fixed
    // columns, filled by columns, give two rows and therefore only two columns.
    if (startAxis == StartAxis::Horizontal) {
        columns = std::clamp(columns, 1, n);
        rows = std::clamp(rows, 1, ceilDiv(n, columns));
    } else {
        rows = std::clamp(rows, 1, n);
        columns = std::clamp(columns, 1, ceilDiv(n, rows));
    }
}

void GridLayoutGroup::SetLayout() {
    RectTransform* self = Self();
    if (self == nullptr) return;
    auto kids = Children();
    if (kids.empty()) return;
    int columns = 1, rows = 1;
    GridSize(columns, rows);
    Vec2 size = self->size();
    Vec2 inner{size.x - static_cast<float>(padding.left + padding.right),
               size.y - static_cast<float>(padding.top + padding.bottom)};
    Vec2 required{static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x,
                  static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
    Vec2 align = AlignmentFraction();
    // The grid is aligned as one block; a partly filled last line is not centred on its own.
    float startX = static_cast<float>(padding.left) + (inner.x - required.x) * align.x;
    float startY = static_cast<float>(padding.top) + (inner.y - required.y) * align.y;
    bool right = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool lower = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (size_t i = 0; i < kids.size(); ++i) {
        int idx = static_cast<int>(i);
        // With three columns filled by rows, index 4 lands in column 1, row 1; with two rows
        // filled by columns, in column 2, row 0.
        int col = startAxis == StartAxis::Horizontal ? idx % columns : idx / rows;
        int row = startAxis == StartAxis::Horizontal ? idx / columns : idx % rows;
        // Mirroring comes after the cell is found, so the fill order stays the same and a short
        // row rests against the right side.
        if (right) col = columns - 1 - col;
        if (lower) row = rows - 1 - row;
        Place(*kids[i], startX + static_cast<float>(col) * (cellSize.x + spacing.x),
              startY + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

Vec2 GridLayoutGroup::PreferredSize() {
    int columns = 1, rows = 1;
    // GridSize reports 1 x 1 for no children, which would add the size of a cell, so the empty
    // case returns the padding alone.
    if (Children().empty())
        return {static_cast<float>(padding.left + padding.right),
                static_cast<float>(padding.top + padding.bottom)};
    GridSize(columns, rows);
    return {static_cast<float>(padding.left + padding.right) + static_cast<float>(columns) * cellSize.x +
                static_cast<float>(columns - 1) * spacing.x,
            static_cast<float>(padding.top + padding.bottom) + static_cast<float>(rows) * cellSize.y +
                static_cast<float>(rows - 1) * spacing.y};
}

// ---- Content size fitter

void ContentSizeFitter::Describe(Fields<ContentSizeFitter>& f) {
    f.Add("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Add("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::SetLayout() {
    if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
    RectTransform* rt = GetComponent<RectTransform>();
    if (rt == nullptr) return;
    Vec2 preferred;
    // An enabled layout group takes precedence over a text on the same object; a disabled one is
    // passed over. With neither, the rectangle keeps its size.
    if (auto* group = GetComponent<LayoutGroup>(); group != nullptr && group->enabled())
        preferred = group->PreferredSize();
    else if (auto* text = GetComponent<Text>())
        preferred = text->preferredSize();
    else
        return;
    // A NaN or infinite size would otherwise be written into the rectangle and reach the next
    // layout through it.
    if (!std::isfinite(preferred.x) || !std::isfinite(preferred.y)) return;
    // Both axes use the one measurement taken above, and a size that already matches is not
    // written again.
    if (horizontalFit == FitMode::PreferredSize && rt->size().x != preferred.x)
        rt->SetSizeWithCurrentAnchors(Axis::Horizontal, preferred.x);
    if (verticalFit == FitMode::PreferredSize && rt->size().y != preferred.y)
        rt->SetSizeWithCurrentAnchors(Axis::Vertical, preferred.y);
}

}  // namespace engine::ui
