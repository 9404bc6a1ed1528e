/*
 * Runs a table of byte strings through engine::firstInvalidUtf8 and compares the offset it gives
 * with the expected one, std::nullopt standing for text that is valid throughout.
 */
#include "platform/host/utf8.hpp"

#include <gtest/gtest.h>

namespace {

struct Utf8Case {
  std::string text;
  // Counted in bytes from 0, and it names the start of the faulty sequence: "\xE4\xB8x" gives 0,
  // its lead byte, not 2, where the x cuts it short.
  std::optional<size_t> firstBad;
};

class FirstInvalidUtf8 : public testing::TestWithParam<Utf8Case> {};

TEST_P(FirstInvalidUtf8, FindsTheFirstBadByte) {
  EXPECT_EQ(engine::firstInvalidUtf8(GetParam().text), GetParam().firstBad);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstInvalidUtf8,
    testing::Values(Utf8Case{"", std::nullopt}, Utf8Case{"RewardGetCoin1", std::nullopt},
                    Utf8Case{"广告类型为空!", std::nullopt},
                    Utf8Case{"\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
                             std::nullopt},  // the edges of each length
                    Utf8Case{std::string("a\0b", 3), std::nullopt}, Utf8Case{"ab\x80", 2}, Utf8Case{"\xC1\xBF", 0},
                    Utf8Case{"\xE0\x9F\xBF", 0}, Utf8Case{"x\xED\xBF\xBF", 1}, Utf8Case{"\xF0\x8F\xBF\xBF", 0},
                    Utf8Case{"\xF4\x90\x80\x80", 0}, Utf8Case{"\xF8\x88\x80\x80\x80", 0}, Utf8Case{"\xE4\xB8", 0},
                    Utf8Case{"\xE4\xB8x", 0}, Utf8Case{"ok\xFE", 2}));

}  // namespace
