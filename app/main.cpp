#include "engine/core/Log.h"

int main() {
    engine::Log::Info("Pen Road");
    return 0;
}
