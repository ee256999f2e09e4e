// CellGridLayout: lays the active children of its RectTransform out in a grid, row by row
// from the top left, once per frame. Hidden cells and cells destroyed this frame leave no gap,
// so a filtered, pooled or rebuilt list stays packed.
#pragma once

#include <cstdint>

#include "platform/engine.h"
#include "platform/ui/ui.h"

class CellGridLayout : public engine::Component {
  public:
    // ---- Scene-supplied ----
    int32_t _columns = 4;
    engine::Vector2 _cellSize{200, 200};
    engine::Vector2 _spacing{10, 10};

    // Places the children now (also done every LateUpdate).
    void Layout();

  protected:
    void LateUpdate() override { Layout(); }
};
