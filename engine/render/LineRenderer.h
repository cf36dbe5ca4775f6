#pragma once
// A polyline in the scene: points in world space (or in the object's space without `useWorldSpace`), a width
// in world units that runs from `startWidth` to `endWidth` along the points (times `widthMultiplier`), one
// colour, round joins, and round ends when `numCapVertices` > 0.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/serialize/Fields.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    // A hostile file must not make us allocate without bound.
    static constexpr int kMaxPositions = 1 << 20;

    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1;
    bool useWorldSpace = true;
    int numCapVertices = 0;

    static void Describe(Fields<LineRenderer>& f);

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with points at the origin or drops points from the end; clamped to 0..kMaxPositions.
    void SetPositionCount(int count);
    // Outside 0..positionCount-1: a warning and nothing else.
    void SetPosition(int index, Vec3 position);
    // (0, 0, 0) outside the range, with a warning.
    Vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vec3>& positions);
    const std::vector<Vec3>& GetPositions() const { return positions_; }
    // Width in world units at point `index` of `count`.
    float WidthAt(int index) const;

    void Render(const RenderView& view) override;

private:
    std::vector<Vec3> positions_;
};

}  // namespace engine
