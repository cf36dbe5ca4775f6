/*
 * Holds the saved player state as plain records that ENGINE_JSON_RECORD ties to JSON.
 */
#pragma once
// The saved player record. Field order is the key order of "UserData.json".
#include <string>
#include <vector>

#include "engine/json/Json.h"

// A new member has to be named in the macro's list as well as declared.
struct CarInfo {
    bool isLock = false;
    std::string prefabName;
    std::string spriteLockPath;
    std::string spritePath;
    ENGINE_JSON_RECORD(CarInfo, isLock, prefabName, spriteLockPath, spritePath)
};

struct GasInfo {
    bool isLock = false;
    std::string prefabName;
    std::string spritePath;
    ENGINE_JSON_RECORD(GasInfo, isLock, prefabName, spritePath)
};

// A default record has all four numbers at 0, both switches off and both lists empty.
struct Data {
    int currentLevel = 0;
    int currentMoney = 0;
    int currentCar = 0;
    int currentGas = 0;
    bool isVibOn = false;
    bool isSoundOn = false;
    std::vector<CarInfo> carList;
    std::vector<GasInfo> gasList;
    ENGINE_JSON_RECORD(Data, currentLevel, currentMoney, currentCar, currentGas, isVibOn, isSoundOn, carList,
                       gasList)
};
