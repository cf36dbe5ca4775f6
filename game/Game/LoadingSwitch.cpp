/*
 * Loads the scene with index 1 as soon as the component starts.
 */
#include "game/Game/LoadingSwitch.h"

#include "engine/scene/SceneManager.h"

void LoadingSwitch::Start() {
    engine::SceneManager::LoadScene(1);
}
