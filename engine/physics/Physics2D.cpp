/*
 * Passes static calls on to the one PhysicsSystem and keeps no state of its own. Apart from
 * Install, the calls reach it through PhysicsSystem::Get, which installs the system if the engine
 * does not hold it yet, so a setting or query also works before Install was called. The
 * single-result overlap calls run the full list query and take its front.
 */
#include "engine/physics/Physics2D.h"

#include "engine/physics/PhysicsSystem.h"

namespace engine {

void Physics2D::Install() {
    PhysicsSystem::Install();
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, unsigned layerMask) {
    return PhysicsSystem::Get().Raycast(origin, direction, distance, layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, unsigned layerMask) {
    return PhysicsSystem::Get().OverlapCircle(center, radius, layerMask);
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, unsigned layerMask) {
    auto all = OverlapCircleAll(center, radius, layerMask);
    // The list is sorted by collider sequence, so with several overlaps the lowest sequence wins,
    // not the collider nearest to the centre.
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, unsigned layerMask) {
    return PhysicsSystem::Get().OverlapPoint(point, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, unsigned layerMask) {
    auto all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

Vec2 Physics2D::gravity() {
    return PhysicsSystem::Get().gravity();
}
void Physics2D::SetGravity(Vec2 gravity) {
    PhysicsSystem::Get().SetGravity(gravity);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsSystem::Get().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    return PhysicsSystem::Get().GetIgnoreLayerCollision(layerA, layerB);
}

bool Physics2D::queriesHitTriggers() {
    return PhysicsSystem::Get().queriesHitTriggers;
}
void Physics2D::SetQueriesHitTriggers(bool on) {
    PhysicsSystem::Get().queriesHitTriggers = on;
}
bool Physics2D::queriesStartInColliders() {
    return PhysicsSystem::Get().queriesStartInColliders;
}
void Physics2D::SetQueriesStartInColliders(bool on) {
    PhysicsSystem::Get().queriesStartInColliders = on;
}

void Physics2D::SyncTransforms() {
    // Has no effect while the world is inside its step.
    PhysicsSystem::Get().SyncTransforms();
}

}  // namespace engine
