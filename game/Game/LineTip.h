#pragma once
// A drawing hint on a map; it pops in and hides when the line is released.
#include "engine/object/Component.h"
#include "engine/serialize/Fields.h"

class LineTip : public engine::Component {
public:
    static void Describe(engine::Fields<LineTip>&) {}
    void CancelLine();

protected:
    void Start() override;
    void OnDestroy() override;
};

// A box that is solid only while the player draws.
class BlockDraw : public engine::Component {
public:
    static void Describe(engine::Fields<BlockDraw>&) {}
    void InitBlock();

protected:
    void Start() override;
    void OnDestroy() override;
};
