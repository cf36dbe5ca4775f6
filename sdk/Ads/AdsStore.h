#pragma once
// The pacing rules' keys in the settings store ("GameTime", "AdCurrentLevel") and the app facts the ad layer
// reads, in the engine's settings store and application facts. Main thread only.
#include <string>

namespace SDPackage {

class AdsStore {
public:
    static constexpr const char* kGameTimeKey = "GameTime";
    static constexpr const char* kCurrentLevelKey = "AdCurrentLevel";

    // Stored play time in seconds; 0 when absent, negative or not a number.
    static float LoadGameTime();
    // Stored and written to disk at once.
    static void SaveGameTime(float seconds);
    // Stored level; 0 when absent.
    static int LoadCurrentLevel();
    // Stored and written to disk at once.
    static void SaveCurrentLevel(int level);

    // The app's package identifier, given to the partner tracker.
    static std::string AppIdentifier();
};

}  // namespace SDPackage
