#pragma once
// Stand-in for the Facebook SDK as the game starts it: initialise with a completion (on the main thread),
// ask whether it is initialised, and send the app-activation event.
#include <functional>

namespace platform {

class FB {
public:
    // Main thread. The completion runs on the main thread after the configured delay; afterwards
    // IsInitialized tells whether it worked.
    static void Init(std::function<void()> onInitComplete);
    // Not traced: a query.
    static bool IsInitialized();
    static void ActivateApp();
};

}  // namespace platform
