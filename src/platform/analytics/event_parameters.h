#pragma once
// The parameters of an analytics event: an ordered map from a text key to a value, in the forms
// the service clients accept.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// std::monostate stands for an absent value.
using ParameterValue = std::variant<std::monostate, std::string, std::int32_t, std::int64_t, float, double, bool>;

class EventParameters {
 public:
  using Entry = std::pair<std::string, ParameterValue>;

  EventParameters() = default;
  EventParameters(std::initializer_list<Entry> entries);

  // Appends the key, or gives a key already there the new value in its place.
  void Set(std::string key, ParameterValue value);
  // The value under key, or nullptr.
  const ParameterValue* Find(std::string_view key) const;
  bool Empty() const { return _entries.empty(); }
  std::size_t Size() const { return _entries.size(); }
  std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
  std::vector<Entry>::const_iterator end() const { return _entries.end(); }

 private:
  std::vector<Entry> _entries;
};
