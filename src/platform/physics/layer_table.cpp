/*
 * Keeps one name and one 32-bit row for each layer; bit b of row a says whether a collides with b.
 * Load fills both from JSON, names first, because the ignored pairs are given by name and resolved
 * through NameToLayer. The PhysicsLayers functions fetch the table from the engine's resources on
 * each call.
 */
#include "platform/physics/layer_table.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/content/resources.h"
#include "platform/engine.h"

// Usable before any Load: layer 0 has a name and every bit is set, so all pairs collide.
LayerTable::LayerTable() {
  _names[0] = "Default";
  _collides.fill(0xFFFFFFFFu);
}

bool LayerTable::Load(const std::filesystem::path& file, std::string& error) {
  // A folder opens as a stream on Linux and throws on the first read.
  std::error_code ec;
  std::ifstream in;
  if (std::filesystem::is_regular_file(file, ec)) in.open(file);
  if (!in.is_open() || !in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  // With exceptions off, malformed text gives a discarded value, which the check below turns into
  // an error.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("layers") || !j["layers"].is_object()) {
    error = file.string() + ": expected {\"layers\": {name: number, ...}}";
    return false;
  }
  _names.fill("");
  for (auto& [name, number] : j["layers"].items()) {
    if (!number.is_number_integer() || number.get<int>() < 0 || number.get<int>() >= COUNT) {
      error = file.string() + ": layers: " + name + ": expected a number from 0 to 31";
      return false;
    }
    _names[static_cast<std::size_t>(number.get<int>())] = name;
  }
  // Everything collides to begin with; the ignore list only clears bits.
  _collides.fill(0xFFFFFFFFu);
  if (j.contains("ignore")) {
    for (const auto& pair : j["ignore"]) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        error = file.string() + ": ignore: expected pairs of layer names";
        return false;
      }
      const int a = NameToLayer(pair[0].get<std::string>());
      const int b = NameToLayer(pair[1].get<std::string>());
      if (a == NOT_FOUND || b == NOT_FOUND) {
        error = file.string() + ": ignore: unknown layer in [" + pair[0].get<std::string>() + ", " +
                pair[1].get<std::string>() + "]";
        return false;
      }
      SetCollides(a, b, false);
    }
  }
  // Resolving the ignore list went through NameToLayer too; those look-ups are not counted.
  _lookUps = 0;
  return true;
}

int LayerTable::NameToLayer(std::string_view name) const {
  ++_lookUps;
  // The constructor leaves layers 1 to 31 with empty names, so an empty query would otherwise
  // match layer 1.
  if (name.empty()) return NOT_FOUND;
  for (int i = 0; i < COUNT; ++i)
    if (_names[static_cast<std::size_t>(i)] == name) return i;
  return NOT_FOUND;
}

const std::string& LayerTable::LayerToName(int layer) const {
  static const std::string none;
  return layer >= 0 && layer < COUNT ? _names[static_cast<std::size_t>(layer)] : none;
}

bool LayerTable::Collides(int a, int b) const { return (_collides[static_cast<std::size_t>(a)] >> b) & 1u; }

// Writes both rows, so that Collides answers alike in either order: ignoring 3 and 5 clears bit 5
// of row 3 and bit 3 of row 5.
void LayerTable::SetCollides(int a, int b, bool collide) {
  auto set = [&](int x, int y) {
    if (collide) _collides[static_cast<std::size_t>(x)] |= 1u << y;
    else _collides[static_cast<std::size_t>(x)] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
}

namespace PhysicsLayers {
const LayerTable& Table(Engine& engine) { return engine.GetResources().Layers(); }
int NameToLayer(Engine& engine, std::string_view name) { return Table(engine).NameToLayer(name); }
const std::string& LayerToName(Engine& engine, int layer) { return Table(engine).LayerToName(layer); }
}  // namespace PhysicsLayers
