#pragma once
// On every map: its finish flags and where the player's car is placed.
#include <vector>

#include "engine/object/Transform.h"
#include "engine/serialize/Fields.h"
#include "game/Game/Flag.h"

class LevelInfo : public engine::Component {
public:
    static void Describe(engine::Fields<LevelInfo>& f) {
        f.Add("flags", &LevelInfo::flags).Add("StartPos", &LevelInfo::StartPos);
    }

    // True when every flag is finished (also for an empty list). A flag destroyed meanwhile counts as not.
    bool CheckSuccess() const {
        for (auto& f : flags)
            if (!f || !f->isFinished) return false;
        return true;
    }

    std::vector<engine::Ref<Flag>> flags;
    engine::Ref<engine::Transform> StartPos;
};
