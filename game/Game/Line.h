/*
 * Keeps the state of one stroke, from the first press to the release, along with the collider,
 * renderer and pen that show it.
 */
#pragma once
// The player's one move: a stroke drawn with the pen that becomes a falling body when the finger lifts.
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/serialize/Fields.h"
#include "game/Game/FollowCircle.h"

class Line : public engine::Component {
public:
    static void Describe(engine::Fields<Line>& f) {
        f.Add("edgeCollider", &Line::edgeCollider)
            .Add("lineRenderer", &Line::lineRenderer)
            .Add("follow", &Line::follow);
    }

    engine::Routine DrawCheck();
    void UpdateLineRender();
    static engine::Vec2 Calculate_CenterPoint(const std::vector<engine::Vec2>& points);
    void InitLine();

    engine::Ref<engine::Rigidbody2D> _rb;
    engine::Ref<engine::EdgeCollider2D> edgeCollider;
    engine::Ref<engine::LineRenderer> lineRenderer;
    // True until a long enough stroke is released, then false until InitLine.
    bool canDrawLine = true;
    // Set by DrawCheck. It stays true after a successful release, where canDrawLine is what stops
    // further points.
    bool isDrawing = false;
    engine::Ray ray, ray2;
    engine::RaycastHit2D raycastHit, raycastHit2;
    // The last finger point passed to the pen; DrawCheck sets it to the pen's position when
    // drawing begins.
    engine::Vec2 lastPos;
    // World positions of the pen, in drawing order.
    std::vector<engine::Vec2> points;
    // The pen object; without it no stroke can begin.
    engine::Ref<engine::Object> follow;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HidePen();
    bool CastDefault(float distance);
    engine::Vec2 PenPosition() const;

    // The running DrawCheck, kept so that a new press or a release can stop it.
    engine::RoutineHandle check_;
};
