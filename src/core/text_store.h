// Short texts kept for as long as the store lives, in blocks that never
// move: a list of many small records holds views of them (16 bytes) instead
// of a string each (32 bytes, plus the text when it is long).
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace pelmorant {

class TextStore {
 public:
  TextStore() = default;
  // A store moved from is empty and may be used again.
  TextStore(TextStore&& other) noexcept;
  TextStore& operator=(TextStore&& other) noexcept;
  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;

  // A copy of `text` that stays valid, unchanged, while the store lives,
  // also when the store is moved.
  std::string_view Keep(std::string_view text);

 private:
  static constexpr std::size_t kBlockSize = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* open_ = nullptr;  // the free room of the block being filled
  std::size_t left_ = 0;  // its size
};

}  // namespace pelmorant
