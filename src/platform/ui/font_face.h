#pragma once
// A loaded TrueType font (internal to the user interface layer).
#include <stb_truetype.h>

#include <string>
#include <vector>

struct FontFace {
  std::string name;
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};
