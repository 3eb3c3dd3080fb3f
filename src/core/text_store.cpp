#include "core/text_store.h"

#include <cstring>

namespace pelmorant {

std::string_view TextStore::Keep(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > kBlockSize / 4) {
    // A long text gets a block of its own; the open block stays open.
    blocks_.insert(blocks_.end() - (capacity_ != 0 ? 1 : 0), std::make_unique<char[]>(text.size()));
    char* at = blocks_[blocks_.size() - (capacity_ != 0 ? 2 : 1)].get();
    std::memcpy(at, text.data(), text.size());
    return {at, text.size()};
  }
  if (capacity_ - used_ < text.size()) {
    blocks_.push_back(std::make_unique<char[]>(kBlockSize));
    capacity_ = kBlockSize;
    used_ = 0;
  }
  char* at = blocks_.back().get() + used_;
  std::memcpy(at, text.data(), text.size());
  used_ += text.size();
  return {at, text.size()};
}

}  // namespace pelmorant
