#pragma once
// Fixes the visible width of the world: k units across on every screen (5.825 on tall screens).
#include "engine/object/Component.h"
#include "engine/serialize/Fields.h"

class CameraController : public engine::Component {
public:
    static void Describe(engine::Fields<CameraController>&) {}

    // The orthographic half-height for a screen of width x height pixels.
    static float OrthographicSizeFor(float width, float height);
    // The world width such a camera shows.
    static float VisibleWidth(float width, float height, float orthographicSize);

protected:
    void Start() override;
};
