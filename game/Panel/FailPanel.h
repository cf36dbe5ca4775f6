#pragma once
// The fail panel as the level flow sees it. Show is logged and counted so a run shows every loss.
#include "engine/serialize/Fields.h"
#include "game/ProjectBase/Base/SingletonMono.h"

class FailPanel : public SingletonMono<FailPanel> {
public:
    static void Describe(engine::Fields<FailPanel>&) {}
    void Show();
    void Hide();
    int showCount = 0;
    bool shown = false;
};
