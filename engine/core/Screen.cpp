/*
 * Width and height sit in two separate atomics, starting at 1080 by 1920, which SetSize stores in
 * turn.
 */
#include "engine/core/Screen.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int> g_width{1080};
std::atomic<int> g_height{1920};
}  // namespace

int Screen::width() {
    return g_width.load();
}
int Screen::height() {
    return g_height.load();
}
void Screen::SetSize(int width, int height) {
    g_width = width;
    g_height = height;
}

}  // namespace engine
