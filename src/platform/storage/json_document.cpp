/*
 * Parses JSON text into an nlohmann tree on the heap, behind a struct that json_document.h only
 * declares; a parse exception becomes nullptr with its message in `error`.
 */
#include "platform/storage/json_document.h"

#include <nlohmann/json.hpp>

struct JsonDocument::Data {
  nlohmann::json json;
};

JsonDocument::JsonDocument(std::unique_ptr<Data> data) : _data(std::move(data)) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

std::unique_ptr<JsonDocument> JsonDocument::Parse(std::string_view text, std::string& error) {
  auto data = std::make_unique<Data>();
  try {
    data->json = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
    return nullptr;
  }
  return std::unique_ptr<JsonDocument>(new JsonDocument(std::move(data)));
}

// Moving the document leaves the tree at the same address.
ContentValue JsonDocument::Root() const { return ContentValue(&_data->json); }
