/*
 * Feeds mesh text straight to the parser, once with a sound triangle and then with a table of
 * faulty inputs, and compares the parsed data or the error message.
 */
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

TEST(MeshTest, ReadsVerticesWithColoursAndTriangles) {
  MeshData data;
  std::string error;
  // Nine numbers make a vertex, and a tenth, 0.5 on the second one, is its alpha. The text also
  // holds a comment line, a blank line and a trailing comment, which must not disturb the
  // numbering 0 1 2.
  ASSERT_TRUE(Mesh::Parse("# a triangle\nv 0 0 0  0 0 -1  1 0 0\nv 0 1 0 0 0 -1 0 1 0 0.5\n\nv 1 0 0 0 0 -1 0 0 1 # last\nf 0 1 2\n", data, error)) << error;
  ASSERT_EQ(data.vertices.size(), 3u);
  EXPECT_EQ(data.vertices[1].position, Vector3(0, 1, 0));
  EXPECT_EQ(data.vertices[1].color, Color(0, 1, 0, 0.5f));
  EXPECT_EQ(data.vertices[2].color, Color(0, 0, 1, 1)) << "alpha is 1 unless given";
  EXPECT_EQ(data.indices, (std::vector<std::uint16_t>{0, 1, 2}));
}

TEST(MeshTest, BrokenFilesNameTheLineAndTheFault) {
  const std::string vertex = "v 0 0 0 0 1 0 1 1 1\n";
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {vertex + "v 1 2 3\n", "line 2: a vertex takes 9 to 11 numbers"},
      {vertex + "v 0 0 0 0 1 0 1 1 x\n", "line 2: a vertex takes 9 to 11 numbers"},
      {vertex + vertex + "f 0 1 2\n", "line 3: vertex 2 is not one of the 2 above"},
      {vertex + "f 0 0\n", "line 2: a triangle takes 3 vertex numbers"},
      {vertex + "f 0 -1 0\n", "line 2: vertex -1 is not one of"},
      {"vt 0 0\n", "line 1: unknown record \"vt\""},
      {"g group\n", "line 1: unknown record \"g\""},
      {vertex, "no triangles"},
      {"", "no triangles"},
  };
  for (const auto& c : cases) {
    MeshData data;
    std::string error;
    EXPECT_FALSE(Mesh::Parse(c.text, data, error)) << c.text;
    // rfind from position 0 yields 0 only when the message starts with the expected text, so a
    // case may give just the beginning.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error << "\nfor: " << c.text;
  }
}
