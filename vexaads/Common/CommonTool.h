#pragma once
// Aspect ratios of a box (no caller yet; kept for layout code).
class CommonTool {
public:
    static float GetRatioBaseWidth(float height, float width) { return height / width; }
    static float GetRatioBaseHight(float height, float width) { return width / height; }
};
