#pragma once
// Writes compact JSON text (no spaces or line breaks) in exactly the order of the calls, so a
// saved record has a fixed, byte-for-byte form. Strings get standard JSON escaping.
//
//   JsonWriter w;
//   w.BeginObject().Key("Coins").Int(5).Key("Name").String("Axe").EndObject();
//   w.Text();  // {"Coins":5,"Name":"Axe"}
#include <string>
#include <string_view>
#include <vector>

class JsonWriter {
 public:
  JsonWriter& BeginObject() { return Open('{'); }
  JsonWriter& EndObject() { return Close('}'); }
  JsonWriter& BeginArray() { return Open('['); }
  JsonWriter& EndArray() { return Close(']'); }
  // Inside an object: the key of the next value.
  JsonWriter& Key(std::string_view key);
  JsonWriter& Int(long long value);
  JsonWriter& String(std::string_view value);

  const std::string& Text() const { return _text; }

 private:
  JsonWriter& Open(char bracket);
  JsonWriter& Close(char bracket);
  void BeforeValue();
  void AppendString(std::string_view value);

  std::string _text;
  std::vector<bool> _needsComma;  // one per open object or array
  bool _afterKey = false;
};
