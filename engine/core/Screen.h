#pragma once
// The screen's size in pixels, kept below the application so that the renderer can read it without knowing
// the application. The application sets it (and checks what it is given); any thread may read it.

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    // Callers pass a positive size.
    static void SetSize(int width, int height);
};

}  // namespace engine
