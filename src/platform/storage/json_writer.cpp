/*
 * Builds JSON by appending to one string: keys and values first pass through BeforeValue, which
 * places commas from a stack of flags, one per open bracket.
 */
#include "platform/storage/json_writer.h"

#include <nlohmann/json.hpp>

#include "platform/assert.h"

void JsonWriter::BeforeValue() {
  if (_afterKey) {
    // The key already got the comma, so its value follows the colon directly.
    _afterKey = false;
    return;
  }
  if (!_needsComma.empty()) {
    if (_needsComma.back()) _text += ',';
    _needsComma.back() = true;
  }
}

void JsonWriter::AppendString(std::string_view value) {
  // Text that is not valid UTF-8 gets replacement characters rather than failing the whole save.
  _text += nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

JsonWriter& JsonWriter::Open(char bracket) {
  BeforeValue();
  _text += bracket;
  // The new level starts without a comma; BeforeValue has already marked the enclosing level, so
  // what follows this object or array there gets one.
  _needsComma.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::Close(char bracket) {
  RS_ASSERT(!_needsComma.empty() && !_afterKey, "closing without an open object or array, or after a key");
  _needsComma.pop_back();
  _text += bracket;
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  RS_ASSERT(!_afterKey, "two keys in a row");
  BeforeValue();
  AppendString(key);
  _text += ':';
  _afterKey = true;
  return *this;
}

JsonWriter& JsonWriter::Int(long long value) {
  BeforeValue();
  _text += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view value) {
  BeforeValue();
  AppendString(value);
  return *this;
}
