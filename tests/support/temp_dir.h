#pragma once
// A fresh, empty folder under the system's temporary folder, removed with everything in it when the
// object goes.
#include <filesystem>
#include <random>
#include <string>

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    _path = std::filesystem::temp_directory_path() / ("railshot-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(_path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};
