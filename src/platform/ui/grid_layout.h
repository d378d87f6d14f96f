#pragma once
// Lays the active children of a widget out in a grid, left to right and top to bottom from the
// top-left corner: cells of `cellSize` canvas units, `spacing` apart, `columns` to a row. Children
// that are hidden take no cell, so rows fill as items appear.
#include "platform/component.h"
#include "platform/math.h"

class GridLayout : public Component {
  RS_REFLECT(GridLayout, Component)

 public:
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  int columns = 1;

  // Places the children now (it also runs every frame, after the updates).
  void Arrange();
  void LateUpdate() override { Arrange(); }

  static void Reflect(TypeBuilder<GridLayout>& t) {
    t.Field("cellSize", &GridLayout::cellSize).Field("spacing", &GridLayout::spacing).Field("columns", &GridLayout::columns);
  }
};
