#pragma once
// The game scene's referee: builds the level from the saved record, runs the attempt's countdown and turns
// the props' verdicts into a win or a loss.
#include <string>

#include "engine/object/Object.h"
#include "engine/serialize/Fields.h"
#include "game/Game/LevelInfo.h"
#include "game/ProjectBase/Base/SingletonMono.h"

class GameManager : public SingletonMono<GameManager> {
public:
    static void Describe(engine::Fields<GameManager>& f) {
        f.Add("gameintervalTime", &GameManager::gameintervalTime);
    }

    void GameOver();
    void Success();
    void DelaySuccess();
    void SkipToNextGame();
    void NextGame();
    void RestartGame();
    void LoadLevl();
    void ChangeCurrentCar();

    // The map template for a level number: "models/maps/" + ((level - 1) mod 200), or, while that map does
    // not exist, the highest-numbered map that does (with a warning). Empty when there is no map at all.
    static std::string MapPathFor(int level);
    // The level number after `level`: one more, or at INT32_MAX one full map cycle (200) back from there,
    // so the map cycle goes on and the number never overflows.
    static int NextLevelNumber(int level);

    engine::Ref<engine::Object> currentLevel;
    engine::Ref<engine::Object> currentCar;
    engine::Ref<engine::Object> currentGas;
    engine::Ref<LevelInfo> levelInfo;
    float gameintervalTime = 25;
    float tempTime = 0;
    bool iscountdown = false;
    bool isSccuess = false;
    bool isGameOver = false;
    int collectCoinNum = 0;
    int tryNum = 0;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartCountdown();
    void BuildLevel();
    void BuildCar(engine::Transform* parent);
};
