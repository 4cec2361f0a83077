/*
 * Checks that crlfLineBreaks puts a carriage return before each line feed that lacks one. Existing
 * CRLF pairs, lone carriage returns and Chinese text come through unchanged.
 */
#include "text/line_breaks.h"

#include <gtest/gtest.h>

namespace zorvqi {
namespace {

TEST(CrlfLineBreaks, EveryLoneLineFeedGainsItsCarriageReturn) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"a\nb\n", "a\r\nb\r\n"},
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"\n\n", "\r\n\r\n"},
      {"a\r\n\nb", "a\r\n\r\nb"},
      {"a\rb", "a\rb"},
      {"新闻\n论坛", "新闻\r\n论坛"},
  };
  for (const auto& c : cases) EXPECT_EQ(crlfLineBreaks(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace zorvqi
