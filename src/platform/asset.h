#pragma once
// Base of configuration assets: authored data objects loaded by name and shared by everyone who
// refers to them. They live as long as the engine's resources.
#include <string>

#include "platform/type_info.h"

class Asset : public Object {
  RS_REFLECT(Asset, Object)

 public:
  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

 private:
  std::string _name;
};
