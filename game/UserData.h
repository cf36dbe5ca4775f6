#pragma once
// The live player record and its file "UserData.json".
#include <string>

#include "game/Data.h"

class UserData {
public:
    static UserData& Instance();

    void LoadData();
    // Writes the whole record; the first failure of a run also puts the notice "UI/SaveNotice" on screen.
    void WriteData();
    void InitData();

    // What a saved record must satisfy to be used.
    static bool IsUsable(const Data& d, std::string* why);
    // The default record from "Data/UserData" (an empty record if it is missing or broken, logged).
    static Data Defaults();
    // Tests: forget the live record so the next Instance() loads again.
    static void ResetForTests();

    Data data;

private:
    bool toldSaveFailure_ = false;
};
