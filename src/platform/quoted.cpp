#include "platform/quoted.h"

namespace {
// The length of the UTF-8 sequence that starts at `at`, or 0 when the bytes there are none.
std::size_t Utf8Length(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  std::size_t n = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) n = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    if (lead == 0xE0) low = 0xA0;  // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (at + n > s.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < n; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  return n;
}

void Hex(std::string& out, unsigned char c) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  out += "\\x";
  out += DIGITS[c >> 4];
  out += DIGITS[c & 15];
}

// Appends `text` escaped, up to `limit` bytes of it; the bytes of `text` used.
std::size_t AppendEscaped(std::string& out, std::string_view text, std::size_t limit, bool quotes) {
  std::size_t i = 0;
  while (i < text.size() && i < limit) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (quotes && (c == '"' || c == '\\')) (out += '\\') += static_cast<char>(c);
    else if (c < 0x20 || c == 0x7F) Hex(out, c);
    else if (const std::size_t n = Utf8Length(text, i); n == 0) Hex(out, c);
    else {
      if (i + n > limit) break;  // never half a character
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    ++i;
  }
  return i;
}
}  // namespace

std::string Quoted(std::string_view value, std::size_t limit) {
  std::string out = "\"";
  const std::size_t used = AppendEscaped(out, value, limit, true);
  out += '"';
  if (used < value.size()) {
    out.insert(out.size() - 1, "...");
    out += " (" + std::to_string(value.size()) + " bytes)";
  }
  return out;
}

std::string Shown(std::string_view value, std::size_t limit) {
  std::string out;
  if (AppendEscaped(out, value, limit, false) < value.size()) out += "... (" + std::to_string(value.size()) + " bytes)";
  return out;
}

std::string OneLine(std::string_view text, std::size_t limit) {
  std::string out;
  const std::size_t used = AppendEscaped(out, text, limit, false);
  if (used < text.size()) out += "... (" + std::to_string(text.size()) + " bytes in all)";
  return out;
}
