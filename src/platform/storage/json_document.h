#pragma once
// A JSON text parsed once and read through ContentValue views (valid while the document lives).
#include <memory>
#include <string>
#include <string_view>

#include "platform/content/content_value.h"

class JsonDocument {
 public:
  ~JsonDocument();
  JsonDocument(JsonDocument&&) noexcept;
  JsonDocument& operator=(JsonDocument&&) noexcept;

  // The document, or nullptr with `error` describing where the text is not JSON.
  [[nodiscard]] static std::unique_ptr<JsonDocument> Parse(std::string_view text, std::string& error);
  ContentValue Root() const;

 private:
  struct Data;
  explicit JsonDocument(std::unique_ptr<Data> data);
  std::unique_ptr<Data> _data;
};
