/*
 * Gives each active child that has a RectTransform the next cell, overwriting its anchors, pivot,
 * size and position on every pass.
 */
#include "platform/ui/grid_layout.h"

#include <algorithm>

#include "platform/scene_object.h"
#include "platform/ui/rect_transform.h"

void GridLayout::Arrange() {
  const int perRow = std::max(columns, 1);
  int index = 0;
  for (Transform* child : GetTransform().Children()) {
    SceneObject& o = child->GetSceneObject();
    RectTransform* r = o.GetComponent<RectTransform>();
    if (!o.ActiveSelf() || !r) continue;
    // With 3 columns, index 4 gives column 1, row 1; cells of 100 units 10 apart then put it at
    // (110, -110).
    const int column = index % perRow, row = index / perRow;
    r->SetAnchors(Vector2(0, 1), Vector2(0, 1));
    r->SetPivot(Vector2(0, 1));
    r->SetSizeDelta(cellSize);
    r->SetAnchoredPosition(Vector2(float(column) * (cellSize.x + spacing.x), -float(row) * (cellSize.y + spacing.y)));
    ++index;
  }
}
