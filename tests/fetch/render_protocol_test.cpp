// The lines zorvqi-render and the fetch exchange: any value survives the trip, and lines the
// reader does not expect are passed over.
#include "fetch/render_protocol.h"

#include <gtest/gtest.h>

namespace zorvqi {
namespace {

// Every value comes back from protocolLines with its key, unchanged and one line per value: empty,
// line breaks, backslashes, a literal \n, a trailing backslash, a tab, a zero byte and non-ASCII
// text. The zero-byte string is built with an explicit length of 10 so the byte is kept.
TEST(RenderProtocol, EveryValueComesBackAsItWasWritten) {
  const std::vector<std::string> values = {"",
                                           "plain",
                                           "a\nb",
                                           "a\r\nb",
                                           "back\\slash",
                                           "\\n is not a line break",
                                           "ends with \\",
                                           "tab\tkept",
                                           std::string("nul\0inside", 10),
                                           "中文 GBK 文字"};
  std::string text;
  for (const std::string& value : values) text += protocolLine("post", value);
  const std::vector<ProtocolLine> lines = protocolLines(text);
  ASSERT_EQ(lines.size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(lines[i].key, "post");
    EXPECT_EQ(lines[i].value, values[i]) << i;
  }
}

// Blank lines and a line that starts with a space are skipped, CRLF is accepted, a key alone gives
// an empty value, and the last line needs no line break.
TEST(RenderProtocol, ReadsLinesWrittenByHandAndSkipsBlankOnes) {
  const std::vector<ProtocolLine> lines =
      protocolLines("header X-A: 1\r\n\n cookie-without-key\nfinal\ntrust 127.0.0.1");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].key, "header");
  EXPECT_EQ(lines[0].value, "X-A: 1");
  EXPECT_EQ(lines[1].key, "final");
  EXPECT_EQ(lines[1].value, "");
  EXPECT_EQ(lines[2].key, "trust");
  EXPECT_EQ(lines[2].value, "127.0.0.1");
}

}  // namespace
}  // namespace zorvqi
