#pragma once
// A read-only view of one value of a content file (JSON), without exposing the JSON library.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class ContentValue {
 public:
  explicit ContentValue(const void* json) : _json(json) {}

  bool IsNull() const;
  bool IsBool() const;
  bool IsNumber() const;
  bool IsInteger() const;
  bool IsString() const;
  bool IsArray() const;
  bool IsObject() const;

  bool AsBool() const;
  double AsNumber() const;
  long long AsInteger() const;
  std::string AsString() const;

  std::size_t Size() const;
  ContentValue At(std::size_t index) const;
  bool Has(std::string_view key) const;
  // The value under key; only valid when Has(key).
  ContentValue Get(std::string_view key) const;
  std::vector<std::string> Keys() const;

  // A short description of the JSON kind ("a number", "a string", ...), for error messages.
  const char* KindName() const;
  const void* Raw() const { return _json; }

 private:
  const void* _json;
};
