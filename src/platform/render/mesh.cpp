/*
 * Reads .mesh text into vertices and triangles and makes it loadable by Resources. The loader
 * takes in the whole file, Parse goes through it line by line, and the Mesh built from the result
 * measures its own radius. A failure at either step comes back as a null object with the reason in
 * the error text.
 */
#include "platform/render/mesh.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/content/resources.h"
#include "platform/quoted.h"

Mesh::Mesh(MeshData data) : _data(std::move(data)) {
  // Measured from the mesh's origin, not from the middle of its vertices, so a shape modelled off
  // to one side gets a larger radius.
  for (const MeshVertex& v : _data.vertices) _radius = std::max(_radius, glm::length(v.position));
}

namespace {
// Reads up to `count` numbers from the rest of a line; returns how many were there.
int ReadNumbers(std::string_view rest, float* out, int count, bool& junk) {
  int n = 0;
  junk = false;
  const char* p = rest.data();
  const char* end = rest.data() + rest.size();
  while (p < end) {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
    if (p >= end) break;
    float value = 0;
    const auto [next, ec] = std::from_chars(p, end, value);
    // Catches text that is no number and a number too many; the second test also keeps the write
    // below inside `out`. For a triangle, "0 1 2 3" stops at the 3 as junk, and "0 1 2x" stops at
    // the x.
    if (ec != std::errc() || n >= count) {
      junk = true;
      return n;
    }
    out[n++] = value;
    p = next;
  }
  return n;
}
}  // namespace

bool Mesh::Parse(std::string_view text, MeshData& out, std::string& error) {
  // Cleared first, but filled as lines are read: after a failure it may hold part of the mesh,
  // which LoadMesh throws away.
  out = {};
  std::size_t lineStart = 0;
  int lineNumber = 0;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  while (lineStart <= text.size()) {
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    ++lineNumber;
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    const char kind = line.front();
    // A record's letter must stand alone, so "vn 0 1 0" is refused here instead of being read as a
    // vertex.
    if (line.size() > 1 && line[1] != ' ' && line[1] != '\t') return fail("unknown record " + Quoted(std::string(line.substr(0, line.find(' ')))) + " (v or f)");
    float numbers[11] = {};
    bool junk = false;
    const int n = ReadNumbers(line.substr(1), numbers, kind == 'v' ? 11 : 3, junk);
    if (kind == 'v') {
      if (junk || n < 9) return fail("a vertex takes 9 to 11 numbers (position, normal, colour, accent)");
      // Triangles store vertex numbers in 16 bits; this cap keeps the highest at 65534.
      if (out.vertices.size() >= 65535) return fail("more than 65535 vertices");
      MeshVertex v;
      v.position = {numbers[0], numbers[1], numbers[2]};
      v.normal = {numbers[3], numbers[4], numbers[5]};
      // With 9 numbers the vertex is opaque and takes no accent; a tenth sets the alpha and an
      // eleventh the accent.
      v.color = {numbers[6], numbers[7], numbers[8], n >= 10 ? numbers[9] : 1.0f};
      v.accent = n == 11 ? numbers[10] : 0.0f;
      out.vertices.push_back(v);
    } else if (kind == 'f') {
      if (junk || n != 3) return fail("a triangle takes 3 vertex numbers");
      for (int i = 0; i < 3; ++i) {
        const float f = numbers[i];
        // Checked against the vertices read so far, so a triangle must come after its corners:
        // with 4 read, 3 passes and 4 is refused.
        if (f < 0 || f != float(int(f)) || std::size_t(f) >= out.vertices.size())
          return fail("vertex " + std::to_string(int(f)) + " is not one of the " + std::to_string(out.vertices.size()) + " above");
        out.indices.push_back(std::uint16_t(f));
      }
    } else {
      return fail(std::string("unknown record \"") + kind + "\" (v or f)");
    }
  }
  if (out.indices.empty()) {
    lineNumber = 0;
    error = "no triangles";
    return false;
  }
  return true;
}

namespace {
std::unique_ptr<Object> LoadMesh(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  MeshData data;
  if (!Mesh::Parse(text.str(), data, error)) return nullptr;
  return std::make_unique<Mesh>(std::move(data));
}
}  // namespace

void RegisterMeshFiles(Resources& resources) { resources.RegisterFileLoader(TypeOf<Mesh>(), {".mesh"}, LoadMesh); }
