/*
 * Stores a list of points and draws them as one polyline in screen pixels. Loading and the setters
 * all keep the list at or below kMaxPositions: loading rejects larger input, while the setters
 * clamp or cut it. Render transforms the points, skips lines that are invisible or off screen,
 * then passes pixel points and widths to RenderDevice.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderDevice.h"

namespace engine {

void LineRenderer::Describe(Fields<LineRenderer>& f) {
    DescribeCommon(f);
    f.Custom("positionCount",
             [](LineRenderer& r, const Json& j, LoadContext& ctx) {
                 int n = 0;
                 FieldCodec<int>::Read(j, n, ctx);
                 // Checked here because SetPositionCount would silently clamp a bad count instead
                 // of reporting it.
                 if (n < 0 || n > kMaxPositions)
                     throw FieldError("expected 0.." + std::to_string(kMaxPositions));
                 r.SetPositionCount(n);
             })
        .Custom("positions",
                [](LineRenderer& r, const Json& j, LoadContext& ctx) {
                    // The size is tested before decoding, so an oversized array is refused before
                    // any of it is converted to points.
                    if (j.is_array() && j.size() > static_cast<size_t>(kMaxPositions))
                        throw FieldError("more than " + std::to_string(kMaxPositions) + " positions");
                    // Decoding into a local list leaves the current points untouched if an element
                    // throws. On success the whole list is replaced, including any length set
                    // through positionCount.
                    std::vector<Vec3> p;
                    FieldCodec<std::vector<Vec3>>::Read(j, p, ctx);
                    r.positions_ = std::move(p);
                })
        .Add("startWidth", &LineRenderer::startWidth)
        .Add("endWidth", &LineRenderer::endWidth)
        .Add("widthMultiplier", &LineRenderer::widthMultiplier)
        .Add("useWorldSpace", &LineRenderer::useWorldSpace)
        .Add("numCapVertices", &LineRenderer::numCapVertices);
}

void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<size_t>(std::clamp(count, 0, kMaxPositions)));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Warning("LineRenderer.SetPosition(" + std::to_string(index) + ") on '" + name() + "': only " +
                     std::to_string(positionCount()) + " positions");
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Warning("LineRenderer.GetPosition(" + std::to_string(index) + ") on '" + name() + "': only " +
                     std::to_string(positionCount()) + " positions");
        return {};
    }
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vec3>& positions) {
    // Points past kMaxPositions are dropped from the end without a warning.
    positions_.assign(positions.begin(),
                      positions.begin() + static_cast<std::ptrdiff_t>(std::min(
                                              positions.size(), static_cast<size_t>(kMaxPositions))));
}

float LineRenderer::WidthAt(int index) const {
    int n = positionCount();
    float t = n > 1 ? static_cast<float>(index) / static_cast<float>(n - 1) : 0.0f;
    return (startWidth + (endWidth - startWidth) * t) * widthMultiplier;
}

void LineRenderer::Render(const RenderView& view) {
    if (positions_.empty() || !(color.a > 0)) return;
    Affine2D toScreen = view.worldToScreen;
    // The object's matrix goes on the right so that points pass from local to world space first
    // and then to the screen.
    if (!useWorldSpace) toScreen = toScreen * Affine2D::LocalToWorld(transform());
    if (!toScreen.Finite()) return;

    std::vector<Vec2> pts;
    pts.reserve(positions_.size());
    // Starting from inverted infinities lets the first point set both corners of the bounds.
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (const Vec3& p : positions_) {
        Vec2 s = toScreen.Apply(p.xy());
        pts.push_back(s);
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    // Absolute values make this an upper bound on the drawn width even when a width or the
    // multiplier is negative.
    float widest = std::max(std::fabs(startWidth), std::fabs(endWidth)) * std::fabs(widthMultiplier) *
                   view.pixelsPerUnit;
    if (!std::isfinite(widest) || !(widest > 0)) return;
    // Padding by the full width, twice what a straight segment needs on each side, keeps a line
    // whose points lie just off screen but whose thickness reaches into view.
    Vec2 pad{widest, widest};
    if (!view.Visible(lo - pad, hi + pad)) return;

    bool caps = numCapVertices > 0;
    if (startWidth == endWidth) {
        RenderDevice::DrawPolyline(pts, WidthAt(0) * view.pixelsPerUnit, color, caps);
        return;
    }
    // One width per point, in the same order as pts.
    std::vector<float> widths(pts.size());
    for (size_t i = 0; i < widths.size(); ++i)
        widths[i] = WidthAt(static_cast<int>(i)) * view.pixelsPerUnit;
    RenderDevice::DrawPolyline(pts, widths, color, caps);
}

}  // namespace engine
