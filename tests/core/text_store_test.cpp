#include "core/text_store.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pelmorant {
namespace {

// Texts kept across many blocks, some longer than a block's share, stay
// what they were after the store has grown and been moved.
TEST(TextStore, KeptTextsStayAsTheyWere) {
  TextStore store;
  std::vector<std::string> texts;
  std::vector<std::string_view> kept;
  for (int i = 0; i < 20000; ++i) {
    std::string text = std::to_string(i) + (i % 1000 == 7 ? std::string(40000, 'x') : "") +
                       (i % 3 == 0 ? "" : "'A");
    kept.push_back(store.Keep(text));
    texts.push_back(std::move(text));
  }
  TextStore moved = std::move(store);
  moved.Keep("after the move");
  for (std::size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(kept[i], texts[i]) << i;
  EXPECT_TRUE(moved.Keep("").empty());
}

}  // namespace
}  // namespace pelmorant
