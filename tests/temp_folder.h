// A fresh temporary folder per test, removed afterwards, and small file
// helpers for the fixtures the tests write into it.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/files.h"

namespace pelmorant::test {

class TempFolder {
 public:
  TempFolder() {
    path_ = MakeTempFolder("pelmorant-test-");
    if (path_.empty()) throw std::runtime_error("cannot make a temporary folder");
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // `name` is UTF-8 text.
  std::filesystem::path operator/(std::string_view name) const { return path_ / PathFromUtf8(name); }

 private:
  std::filesystem::path path_;
};

// Writes the bytes as they are, creating the folders on the way.
inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace pelmorant::test
