#pragma once
// Values from outside (content, a saved profile, a command line) shown in messages. Whatever the
// bytes, a message stays one readable line of a sane length: control bytes and bytes that are not
// UTF-8 are escaped, and a long value is cut with its length shown.
#include <cstddef>
#include <string>
#include <string_view>

// The longest value shown whole by Quoted.
inline constexpr std::size_t QUOTED_LIMIT = 80;
// The longest line OneLine leaves whole.
inline constexpr std::size_t LINE_LIMIT = 2000;

// `value` in double quotes, with \" \\ \n \r \t and \xNN escapes; past `limit` bytes it is cut at a
// character and its length follows: "abc..." (1000000 bytes).
std::string Quoted(std::string_view value, std::size_t limit = QUOTED_LIMIT);
// The same without the quotes, for a name within a path: abc... (1000000 bytes).
std::string Shown(std::string_view value, std::size_t limit = QUOTED_LIMIT);
// `text` with control bytes and bytes that are not UTF-8 escaped (\n, \x1b, ...), cut past `limit`
// bytes with its length shown: for a message that may carry outside bytes, as a last guard.
std::string OneLine(std::string_view text, std::size_t limit = LINE_LIMIT);
