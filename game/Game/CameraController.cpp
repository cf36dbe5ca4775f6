/*
 * Sets the camera's orthographic size from the screen's pixel size once, at Start.
 */
#include "game/Game/CameraController.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

float CameraController::OrthographicSizeFor(float width, float height) {
    // The negated tests also catch NaN; such sizes get 5.
    if (!(width > 0) || !(height > 0)) return 5;
    float k = height >= 2350 ? 5.825f : 6.025f;
    // 1080 x 2400 uses k = 5.825: 2400 / (2 * 1080 / 5.825) is about 6.47, and VisibleWidth turns
    // that back into 5.825.
    return height / (2 * (width / k));
}

float CameraController::VisibleWidth(float width, float height, float orthographicSize) {
    return height > 0 ? 2 * orthographicSize * width / height : 0;
}

void CameraController::Start() {
    float w = static_cast<float>(engine::Application::screenWidth());
    float h = static_cast<float>(engine::Application::screenHeight());
    if (auto* camera = GetComponent<engine::Camera>())
        camera->orthographicSize = OrthographicSizeFor(w, h);
    else
        engine::Log::Error("CameraController: no Camera on '" + gameObject().name() + "'");
}
