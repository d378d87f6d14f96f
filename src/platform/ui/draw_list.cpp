/*
 * Batches quads and fans into shared buffers, starting a new command when the texture or clip
 * differs from the last one, so the order of the calls is kept.
 */
#include "platform/ui/draw_list.h"

void DrawList::Clear() {
  _vertices.clear();
  _indices.clear();
  _commands.clear();
  _clip = {};
}

DrawCommand& DrawList::CommandFor(const Texture* texture) {
  // A new command starts at the current end of the indices, so this must run before the shape's
  // own indices are appended.
  if (_commands.empty() || _commands.back().texture != texture || _commands.back().clip != _clip)
    _commands.push_back({texture, _clip, static_cast<std::uint32_t>(_indices.size()), 0});
  return _commands.back();
}

void DrawList::AddQuad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d, const Texture* texture) {
  DrawCommand& command = CommandFor(texture);
  const auto base = static_cast<std::uint32_t>(_vertices.size());
  _vertices.insert(_vertices.end(), {a, b, c, d});
  // Two triangles share the diagonal a-c, so the corners must come in order around the quad; with
  // base 4 they are 4,5,6 and 4,6,7.
  _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  command.indexCount += 6;
}

void DrawList::AddFan(std::span<const UiVertex> vertices, const Texture* texture) {
  if (vertices.size() < 3) return;
  DrawCommand& command = CommandFor(texture);
  const auto base = static_cast<std::uint32_t>(_vertices.size());
  _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
  // The last rim vertex is not joined back to the second: five vertices give three triangles, nine
  // indices.
  for (std::uint32_t i = 1; i + 1 < vertices.size(); ++i) _indices.insert(_indices.end(), {base, base + i, base + i + 1});
  command.indexCount += static_cast<std::uint32_t>(3 * (vertices.size() - 2));
}
