/*
 * Copies texts into heap blocks that never move and hands out views of the copies. Short texts are
 * packed into shared 64 KiB blocks, and long ones get a block each. Moving a store moves only the
 * block list, so earlier views stay valid.
 */
#include "core/text_store.h"

#include <cstring>
#include <utility>

namespace pelmorant {

TextStore::TextStore(TextStore&& other) noexcept
    : blocks_(std::move(other.blocks_)),
      open_(std::exchange(other.open_, nullptr)),
      left_(std::exchange(other.left_, 0)) {}

TextStore& TextStore::operator=(TextStore&& other) noexcept {
  blocks_ = std::move(other.blocks_);
  open_ = std::exchange(other.open_, nullptr);
  left_ = std::exchange(other.left_, 0);
  return *this;
}

std::string_view TextStore::Keep(std::string_view text) {
  if (text.empty()) return {};
  char* at = nullptr;
  // The cut is a quarter block, 16384 bytes: a 16385-byte text gets its own block.
  if (text.size() > kBlockSize / 4) {
    // A long text gets a block of its own; the open block stays open.
    at = blocks_.emplace_back(std::make_unique<char[]>(text.size())).get();
  } else {
    // The rest of a block too small for this text stays unused.
    if (left_ < text.size()) {
      open_ = blocks_.emplace_back(std::make_unique<char[]>(kBlockSize)).get();
      left_ = kBlockSize;
    }
    at = open_;
    open_ += text.size();
    left_ -= text.size();
  }
  std::memcpy(at, text.data(), text.size());
  return {at, text.size()};
}

}  // namespace pelmorant
