#pragma once
// The UI in one include: canvases, rectangles, graphics, controls, layout, events and drawing.
#include "engine/ui/Canvas.h"
#include "engine/ui/Draw.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
class Registry;
// Registers every UI component type under its plain name ("RectTransform", "Image", "Button", ...).
void RegisterUiComponents(Registry& registry);
}  // namespace engine
