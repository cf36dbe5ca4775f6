#pragma once
// The win panel as the level flow sees it. Show is logged and counted so a run shows every win.
#include "engine/serialize/Fields.h"
#include "game/ProjectBase/Base/SingletonMono.h"

class EndPanel : public SingletonMono<EndPanel> {
public:
    static void Describe(engine::Fields<EndPanel>&) {}
    void Show();
    void Hide();
    // Seconds from Show to the hand-over to the next level (the coin flight's length).
    static constexpr float kFlightSeconds = 3.5f;
    int showCount = 0;
    bool shown = false;
};
