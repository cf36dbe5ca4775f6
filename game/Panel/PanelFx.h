#pragma once
// Open and close motions shared by the panels: every image of a frame fades, the frame scales.
#include <functional>
#include <vector>

#include "engine/object/Object.h"
#include "engine/ui/Graphic.h"

namespace panelfx {

using Images = std::vector<engine::Ref<engine::ui::Image>>;

// Every image under `root` (inactive ones included), in tree order.
Images CollectImages(engine::Object& root);
// Each image from transparent to opaque (or back) in `seconds`, the start alpha set at once.
void FadeIn(const Images& images, float seconds);
void FadeOut(const Images& images, float seconds);
// `frame` scales from `from` to `to` in `seconds`, linear; `done` runs at the end (at once without a frame).
void ScaleFrame(engine::Transform* frame, float from, float to, float seconds, std::function<void()> done);

}  // namespace panelfx
