// Canvas: a layer of UI drawn over the screen. Canvases draw in order of sortingOrder (higher
// on top), equal orders in hierarchy order; inside one, elements draw in hierarchy order
// (parents first, later siblings on top). A canvas inside another belongs to it, unless it
// overrides sorting: then it is a layer of its own with its own sortingOrder. A disabled
// Canvas component hides its subtree.
//
// CanvasScaler: on a root canvas, scales the UI with the screen. The scale factor blends the
// width ratio and the height ratio to the reference resolution logarithmically:
//   factor = (screenW / refW) ^ (1 - match) * (screenH / refH) ^ match
// so match 0 fits the width, 1 fits the height, 0.5 is the geometric mean.
#pragma once

#include <cstdint>

#include "platform/runtime/component.h"
#include "platform/runtime/math.h"

namespace engine {

class Canvas : public Component {
  public:
    int32_t sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int32_t order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value);

    bool isRootCanvas() const;
    Canvas& rootCanvas();
    // Canvas units to pixels: the root canvas's scaler factor (1 without an enabled scaler).
    float scaleFactor() const;
    // Place among the canvases drawn this frame, bottom first; -1 when not drawn.
    int32_t renderOrder() const;

    // Places a root canvas over the screen now (every frame does it too, when input is read).
    void PlaceOnScreen();

  protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }

  private:
    int32_t sortingOrder_ = 0;
    bool overrideSorting_ = false;
};

class CanvasScaler : public Component {
  public:
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 v);
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float v);

    // For the current Screen size.
    float scaleFactor() const;
    static float ScaleFactorFor(Vector2 screen, Vector2 reference, float match);

  protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }

  private:
    void Apply();

    Vector2 referenceResolution_{1080, 1920};
    float matchWidthOrHeight_ = 0;
};

}  // namespace engine
