#pragma once
// A fresh engine per test with the render and sound components registered, a resource store in a temp
// folder, and helpers to write pictures and templates into it and to take pictures of the scene.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/object/Object.h"
#include "engine/render/Texture.h"
#include "support/EngineFixture.h"

namespace testsupport {

class SceneTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Root of this test's resource store.
    std::filesystem::path Assets();
    // A PNG at assets/<resource>.png whose pixel (x, y) is `color(x, y)`.
    void WritePng(const std::string& resource, int w, int h,
                  const std::function<engine::Color(int, int)>& color);
    void WriteSolidPng(const std::string& resource, int w, int h, engine::Color c);
    void WriteTemplate(const std::string& resource, const std::string& json);
    // Instantiates a template; fails the test when it does not build.
    engine::Object* Build(const std::string& resource);

    // An offscreen device of w x h and the same screen size for cameras.
    void UseOffscreen(int w, int h);
    // Draws one frame of the scene now and returns it as read back from a PNG.
    engine::TexturePtr Shot();
};

bool Near(engine::Color a, engine::Color b, float tol = 0.08f);

}  // namespace testsupport
