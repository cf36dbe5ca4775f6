#pragma once
// The package's log wiring: connects PyrLog's and HttpHelper's sinks to the engine log. Until Init runs
// those lines are dropped.
#include "basespace/Singleton.h"

class LogManager : public BaseSpace::Singleton<LogManager> {
public:
    void Init() override;
};
