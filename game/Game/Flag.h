#pragma once
#include "game/Game/Props.h"
