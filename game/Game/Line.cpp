/*
 * Records the pen's path while the finger is down and turns it into a physics body on release. A
 * press places the pen and starts DrawCheck, which sets isDrawing once the pen touches nothing but
 * itself. From then on Update adds pen positions to the edge collider and the visible line. A
 * release with at least three points frees the body and sends "GameStart"; a shorter stroke is
 * thrown away. "Init" resets it all for the next attempt.
 */
#include "game/Game/Line.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/object/Object.h"
#include "engine/ui/EventSystem.h"
#include "game/ProjectBase/Event/EventCenter.h"

void Line::Awake() {
    _rb = GetComponent<engine::Rigidbody2D>();
    if (!edgeCollider) edgeCollider = GetComponent<engine::EdgeCollider2D>();
}

void Line::Start() {
    if (!edgeCollider) edgeCollider = GetComponent<engine::EdgeCollider2D>();
    auto* ec = EventCenter::GetInstance();
    ec->AddEventListener("Init", engine::Bind(this, &Line::InitLine));
    ec->AddEventListener("GameOver", engine::Bind(this, &Line::HidePen));
}

void Line::OnDestroy() {
    auto* ec = EventCenter::GetInstance();
    ec->RemoveEventListener("Init", engine::Bind(this, &Line::InitLine));
    ec->RemoveEventListener("GameOver", engine::Bind(this, &Line::HidePen));
}

void Line::HidePen() {
    if (follow) follow->SetActive(false);
}

engine::Vec2 Line::PenPosition() const {
    return follow ? follow->transform().position().xy() : engine::Vec2{};
}

bool Line::CastDefault(float distance) {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        // Clears the previous hit, so that no old point is taken for a current one.
        raycastHit = {};
        return false;
    }
    // The camera looks along the depth axis: the ray has no 2D direction, the cast reports what lies under
    // it.
    ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    raycastHit = engine::Physics2D::Raycast({ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y},
                                            distance, engine::Layers::GetMask({"Default"}));
    return static_cast<bool>(raycastHit);
}

void Line::Update() {
    if (!canDrawLine) return;
    if (engine::Input::GetMouseButtonDown(0)) {
        if (engine::ui::EventSystem::IsPointerOverGameObject()) return;
        if (CastDefault(15) && follow) {
            engine::Vec3 p(raycastHit.point.x, raycastHit.point.y, 0);
            follow->transform().SetPosition(p);
            follow->SetActive(true);
            // The pen's target moves along with it; otherwise it would glide off toward where the
            // last stroke ended.
            if (auto* fc = follow->GetComponent<FollowCircle>()) fc->followPos = p;
            // A check left from an earlier press would run beside the new one.
            if (check_) StopCoroutine(check_);
            check_ = StartCoroutine(DrawCheck());
        }
    }
    if (engine::Input::GetMouseButton(0)) {
        bool hit = CastDefault(10);
        // Finger moves under 0.1 units leave the pen's target alone, which filters out jitter.
        if (hit && engine::Vec2::Distance(lastPos, raycastHit.point) >= 0.1f) {
            if (follow)
                if (auto* fc = follow->GetComponent<FollowCircle>())
                    fc->followPos = engine::Vec3(raycastHit.point.x, raycastHit.point.y, 0);
            lastPos = raycastHit.point;
        }
        if (isDrawing) {
            engine::Vec2 pen = PenPosition();
            // Points come from the gliding pen, not from the finger, so the stroke is smoothed.
            // Frames in which the pen has hardly moved add nothing.
            if (points.empty() || engine::Vec2::Distance(pen, points.back()) >= 0.001f) {
                points.push_back(pen);
                if (edgeCollider) edgeCollider->SetPoints(points);
                UpdateLineRender();
            }
        }
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        // If the check went on after the release, drawing could begin with no finger down.
        if (check_) StopCoroutine(check_);
        check_ = {};
        HidePen();
        if (!isDrawing) return;
        // With two points or fewer, canDrawLine stays true and the player may try again.
        if (points.size() >= 3) {
            if (edgeCollider) edgeCollider->SetEnabled(true);
            // One stroke per attempt: Update returns early from now on until InitLine.
            canDrawLine = false;
            if (_rb) {
                _rb->SetIsKinematic(false);
                _rb->SetCenterOfMass(Calculate_CenterPoint(points));
            }
            engine::Log::Info("Line: released with " + std::to_string(points.size()) + " points");
            EventCenter::GetInstance()->EventTrigger("GameStart");
        } else {
            isDrawing = false;
            points.clear();
            if (lineRenderer) lineRenderer->SetPositionCount(0);
            if (edgeCollider) edgeCollider->SetEnabled(false);
        }
    }
}

engine::Routine Line::DrawCheck() {
    unsigned mask = engine::Layers::GetMask({"Car", "Element", "Circle"});
    while (true) {
        if (follow) {
            auto hits = engine::Physics2D::OverlapCircleAll(PenPosition(), 0.04f, mask);
            // The pen's own collider is expected among the hits. One hit that is the pen means
            // free space; a second means a car, element or other circle is in the way.
            if (hits.size() == 1 && &hits[0]->gameObject() == follow.get()) {
                isDrawing = true;
                lastPos = PenPosition();
                co_return;
            }
        }
        // Looks again every frame, so a stroke begun on an obstacle starts once the pen has slid
        // off it.
        co_await engine::NextFrame{};
    }
}

void Line::UpdateLineRender() {
    if (!lineRenderer) return;
    // Runs after each added point, so the earlier positions are already set and just the last
    // index is written.
    lineRenderer->SetPositionCount(static_cast<int>(points.size()));
    if (!points.empty())
        lineRenderer->SetPosition(static_cast<int>(points.size()) - 1,
                                  engine::Vec3(points.back().x, points.back().y, 0));
}

engine::Vec2 Line::Calculate_CenterPoint(const std::vector<engine::Vec2>& pts) {
    // Avoids dividing by zero.
    if (pts.empty()) return {};
    // Sum in double: a long stroke of far-out points keeps its precision.
    double x = 0, y = 0;
    // A plain average of the points: (0,0), (2,0) and (4,3) give (2,1). Parts drawn slowly hold
    // more points and pull the centre toward them.
    for (auto& p : pts) {
        x += p.x;
        y += p.y;
    }
    return {static_cast<float>(x / pts.size()), static_cast<float>(y / pts.size())};
}

void Line::InitLine() {
    canDrawLine = true;
    isDrawing = false;
    points.clear();
    if (edgeCollider) edgeCollider->SetEnabled(false);
    if (_rb) {
        // Kinematic again, so the line does not fall while it is being drawn. The speeds are
        // zeroed as well, or motion from the last attempt would carry over.
        _rb->SetIsKinematic(true);
        _rb->SetVelocity({0, 0});
        _rb->SetAngularVelocity(0);
    }
    if (lineRenderer) lineRenderer->SetPositionCount(0);
    // The points are world positions handed to the collider and the centre of mass unconverted,
    // which fits while the body sits unrotated at the origin.
    transform().SetPosition({0, 0, 0});
    transform().SetEulerAngles({0, 0, 0});
}
