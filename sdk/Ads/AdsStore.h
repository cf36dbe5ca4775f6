#pragma once
// The pacing rules' keys in the settings store ("GameTime", "AdCurrentLevel") and the app facts the ad layer
// reads. The one place that knows where they are kept. Main thread only.
#include <string>

namespace SDPackage {

class AdsStore {
public:
    static constexpr const char* kGameTimeKey = "GameTime";
    static constexpr const char* kCurrentLevelKey = "AdCurrentLevel";

    // Stored play time in seconds; 0 when absent, negative or not a number.
    static float LoadGameTime();
    static void SaveGameTime(float seconds);
    // Stored level; 0 when absent.
    static int LoadCurrentLevel();
    static void SaveCurrentLevel(int level);

    // The app's package identifier, given to the partner tracker.
    static std::string AppIdentifier();

    static bool HasKey(const std::string& key);
    static void ResetForTests();
};

}  // namespace SDPackage
