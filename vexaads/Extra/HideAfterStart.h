#pragma once
// Hides its object at the end of the first frame, once every component that started in that frame has
// seen it active (the icon reward timer finds the reward panel's button among active objects only).
#include "engine/object/Object.h"
#include "engine/serialize/Fields.h"

namespace VexaAds {

class HideAfterStart : public engine::Component {
public:
    static void Describe(engine::Fields<HideAfterStart>&) {}

protected:
    void LateUpdate() override {
        if (done_) return;
        done_ = true;
        gameObject().SetActive(false);
    }

private:
    bool done_ = false;
};

}  // namespace VexaAds
