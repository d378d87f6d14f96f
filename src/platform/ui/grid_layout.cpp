/*
 * Rewrites the anchors, pivot, size and position of each active child that has a RectTransform, so
 * values set on those elsewhere last only until the next Arrange.
 */
#include "platform/ui/grid_layout.h"

#include <algorithm>

#include "platform/scene_object.h"
#include "platform/ui/rect_transform.h"

RS_REGISTER(GridLayout)

void GridLayout::Arrange() {
  // At least one column, since the index is divided by this.
  const int perRow = std::max(columns, 1);
  int index = 0;
  for (Transform* child : GetTransform().Children()) {
    SceneObject& o = child->GetSceneObject();
    RectTransform* r = o.GetComponent<RectTransform>();
    if (!o.ActiveSelf() || !r) continue;
    const int column = index % perRow, row = index / perRow;
    r->anchorMin = r->anchorMax = Vector2(0, 1);
    r->pivot = Vector2(0, 1);
    r->sizeDelta = cellSize;
    // Rows go down, hence the minus: with 3 columns, cells of 100 and spacing 10, index 4 is
    // column 1, row 1, at (110, -110).
    r->anchoredPosition = Vector2(float(column) * (cellSize.x + spacing.x), -float(row) * (cellSize.y + spacing.y));
    ++index;
  }
}
