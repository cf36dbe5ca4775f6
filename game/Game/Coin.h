#pragma once
#include "engine/physics/Physics2D.h"
#include "engine/serialize/Fields.h"

// A coin: the player's car takes it once.
class Coin : public engine::Component {
public:
    static void Describe(engine::Fields<Coin>&) {}

protected:
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    bool taken_ = false;
};
