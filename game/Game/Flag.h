/*
 * Declares the flag's settings from the map together with its progress, which LevelInfo reads
 * through isFinished.
 */
#pragma once
#include "engine/physics/Physics2D.h"
#include "engine/serialize/Fields.h"

// A finish flag: passed when the right car leaves its area the right way.
class Flag : public engine::Component {
public:
    static void Describe(engine::Fields<Flag>& f) {
        f.Add("fx", &Flag::fx)
            .Add("rotateTarget", &Flag::rotateTarget)
            .Add("drawBlock", &Flag::drawBlock)
            .Add("successTrigger", &Flag::successTrigger)
            .Add("isAI", &Flag::isAI)
            .Add("isFinished", &Flag::isFinished);
    }

    void InitFlag();
    void DoRotate();

    engine::Ref<engine::Object> fx;
    engine::Ref<engine::Transform> rotateTarget;
    engine::Ref<engine::BoxCollider2D> drawBlock;
    engine::Ref<engine::BoxCollider2D> successTrigger;
    // False waits for the player's car leaving to the right, true for a bot leaving to the left.
    bool isAI = false;
    // Set on an accepted exit and not cleared by this class; a rebuilt map brings fresh flags.
    bool isFinished = false;
    // Counts DoRotate calls, even those with no rotateTarget to turn.
    int spins = 0;

protected:
    void Start() override;
    void OnDestroy() override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
};
