#include "ui/cell_grid_layout.h"

void CellGridLayout::Layout() {
    const int32_t columns = _columns > 0 ? _columns : 1;
    const float width =
        static_cast<float>(columns) * _cellSize.x + static_cast<float>(columns - 1) * _spacing.x;
    int32_t index = 0;
    for (engine::Transform* child : transform().children()) {
        // A cell destroyed this frame (a list rebuilt) is gone already: it takes no slot.
        const engine::GameObject& cell = child->gameObject();
        if (!cell.activeSelf() || cell.isDestroyRequested()) continue;
        auto* rect = engine::FastCast<engine::RectTransform>(child);
        if (!rect) continue;
        const int32_t column = index % columns;
        const int32_t row = index / columns;
        ++index;
        // Each of these re-lays the cell's subtree: only when it changes (it runs every frame).
        const engine::Vector2 anchor{0.5f, 1}, pivot{0.5f, 0.5f};
        if (rect->anchorMin() != anchor || rect->anchorMax() != anchor) {
            rect->SetAnchors(anchor, anchor);
        }
        if (rect->pivot() != pivot) rect->SetPivot(pivot);
        if (rect->sizeDelta() != _cellSize) rect->SetSizeDelta(_cellSize);
        const float x =
            -width / 2 + _cellSize.x / 2 + static_cast<float>(column) * (_cellSize.x + _spacing.x);
        const float y = -_cellSize.y / 2 - static_cast<float>(row) * (_cellSize.y + _spacing.y);
        rect->SetAnchoredPosition({x, y});
    }
}
