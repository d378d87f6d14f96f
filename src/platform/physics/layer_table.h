#pragma once
// The named physics layers (0..31) and which pairs of layers collide, read from content.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

class Engine;

class LayerTable {
 public:
  static constexpr int COUNT = 32;
  static constexpr int NOT_FOUND = -1;

  LayerTable();
  // Reads {"layers": {"Default": 0, ...}, "ignore": [["Bullet", "Bullet"], ...]}.
  bool Load(const std::filesystem::path& file, std::string& error);

  int NameToLayer(std::string_view name) const;
  const std::string& LayerToName(int layer) const;
  bool Collides(int a, int b) const;
  void SetCollides(int a, int b, bool collide);
  // Bit mask of the layers that collide with `layer`.
  std::uint32_t CollisionMask(int layer) const { return _collides[static_cast<std::size_t>(layer)]; }
  // How many name look-ups were answered; tests use it to see that callers cache.
  int LookUps() const { return _lookUps; }

 private:
  std::array<std::string, COUNT> _names;
  std::array<std::uint32_t, COUNT> _collides;
  mutable int _lookUps = 0;
};

// The layer table of the engine's content.
namespace PhysicsLayers {
int NameToLayer(Engine& engine, std::string_view name);
const std::string& LayerToName(Engine& engine, int layer);
const LayerTable& Table(Engine& engine);
}  // namespace PhysicsLayers
