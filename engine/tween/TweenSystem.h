#pragma once
// The tween step of the frame: advances every running tween and sequence (see Tween.h).
#include "engine/Engine.h"

namespace engine::tween {

class TweenSystem final : public System {
public:
    void OnTweens() override;
    void OnShutdown() override;
};

}  // namespace engine::tween
