/*
 * Binds the game's component classes to their string names in the registry, then sets up the
 * collision layers and registers the AppMetrica activator. RegisterGameComponents runs the layer
 * setup itself; SetupGameLayers can also be called alone when just the layers are needed.
 */
#include "game/GameComponents.h"

#include "engine/core/Layers.h"
#include "engine/physics/Physics2D.h"
#include "game/Game/CameraController.h"
#include "game/Game/Cannon.h"
#include "game/Game/CarController.h"
#include "game/Game/Coin.h"
#include "game/Game/ConnonBall.h"
#include "game/Game/DeatZone.h"
#include "game/Game/Elevator.h"
#include "game/Game/Elevator2Way.h"
#include "game/Game/Flag.h"
#include "game/Game/FollowCircle.h"
#include "game/Game/GameManager.h"
#include "game/Game/LevelInfo.h"
#include "game/Game/Line.h"
#include "game/Game/LineTip.h"
#include "game/Game/Person.h"
#include "game/Game/Saw.h"
#include "game/Game/Trigger.h"
#include "game/Panel/EndPanel.h"
#include "game/Panel/FailPanel.h"
#include "game/Panel/GamePanel.h"
#include "game/Panel/LoadingPanel.h"
#include "game/Panel/SettingPanel.h"
#include "game/Panel/ShopPanel.h"
#include "game/Panel/ShowMoney.h"
#include "game/ProjectBase/Mono/MonoMgr.h"
#include "game/ProjectBase/Music/MusicMgr.h"
#include "game/ProjectBase/UI/BasePanel.h"
#include "game/SDK/GameInit.h"

void RegisterGameComponents(engine::Registry& r) {
    // The string is given separately from the type, so renaming a class does not change its
    // registered name. Spellings such as "DeatZone" and "ConnonBall" are part of those names.
    r.Register<GameManager>("GameManager")
        .Register<LevelInfo>("LevelInfo")
        .Register<CameraController>("CameraController")
        .Register<Line>("Line")
        .Register<FollowCircle>("FollowCircle")
        .Register<LineTip>("LineTip")
        .Register<BlockDraw>("BlockDraw")
        .Register<CarController>("CarController")
        .Register<DeatZone>("DeatZone")
        .Register<Saw>("Saw")
        .Register<Cannon>("Cannon")
        .Register<ConnonBall>("ConnonBall")
        .Register<Person>("Person")
        .Register<Flag>("Flag")
        .Register<Coin>("Coin")
        .Register<Trigger>("Trigger")
        .Register<Elevator>("Elevator")
        .Register<Elevator2Way>("Elevator2Way")
        .Register<MusicMgr>("MusicMgr")
        .Register<SettingPanel>("SettingPanel")
        .Register<GamePanel>("GamePanel")
        .Register<EndPanel>("EndPanel")
        .Register<FailPanel>("FailPanel")
        .Register<LoadingPanel>("LoadingPanel")
        .Register<ShowMoney>("ShowMoney")
        .Register<ShopPanel>("ShopPanel")
        .Register<ShopItem>("ShopItem")
        .Register<BasePanel>("BasePanel")
        .Register<GameInit>("GameInit")
        .Register<MonoController>("MonoController");
    SetupGameLayers();
    AppMetricaActivator::Register();
}

void SetupGameLayers() {
    engine::Layers::Define("Car");
    engine::Layers::Define("Element");
    // The index is kept because the collision matrix is addressed by layer number, not by name.
    int circle = engine::Layers::Define("Circle");
    // A negative index means no layer was obtained, and it cannot address the matrix, so the
    // matrix is left as it was.
    if (circle < 0) return;
    // Walks the whole index range, circle itself included, so two objects on that layer ignore
    // each other too. Running to kCount rather than over the names defined so far also covers
    // layers that are named later.
    for (int layer = 0; layer < engine::Layers::kCount; ++layer)
        engine::Physics2D::IgnoreLayerCollision(circle, layer, true);
}
