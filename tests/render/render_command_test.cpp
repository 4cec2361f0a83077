// zorvqi-cli render: the page as a render plan reads it, printed as UTF-8 HTML.
#include <gtest/gtest.h>

#include "support/cli_process.h"
#include "support/page_server.h"
#include "support/utf8_literal.h"

namespace zorvqi {
namespace {

using testing::PageServer;
using testing::runCli;
using testing::utf8;

// The HTML ships an empty list that the script fills, so the expected text appears only if the
// script ran. The expected id="list" is quoted although the source has id=list, so the output is
// the document as serialized, not the served bytes.
TEST(RenderCommand, PrintsTheDocumentAsItsScriptBuiltIt) {
  PageServer server;
  server.serve("/list",
               utf8(u8"<html><head><meta charset=utf-8></head><body><ul id=list></ul><script>"
                    u8"document.getElementById('list').innerHTML = '<li>脚本写的 ☃</li>';"
                    u8"</script></body></html>"),
               "text/html; charset=utf-8");
  const auto result = runCli({"render", server.url("/list")});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_NE(result.out.find(utf8(u8"<ul id=\"list\"><li>脚本写的 ☃</li></ul>")), std::string::npos)
      << result.out;
}

TEST(RenderCommand, AFailedRenderSaysWhyAndEndsWithOne) {
  // The server is destroyed when the lambda returns, so only its address survives. The render must
  // then fail with status 1, give its reason on err and write nothing on out.
  const std::string closedPort = [] {
    const PageServer gone;
    return gone.url("/list");
  }();
  const auto result = runCli({"render", closedPort});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.err.find(utf8(u8"渲染失败：无法打开")), std::string::npos) << result.err;
  EXPECT_TRUE(result.out.empty());
}

// Both no address and two addresses give status 2, distinct from the 1 of a failed render.
TEST(RenderCommand, WantsExactlyOneAddress) {
  EXPECT_EQ(runCli({"render"}).exitStatus, 2);
  EXPECT_EQ(runCli({"render", "http://a/", "http://b/"}).exitStatus, 2);
}

}  // namespace
}  // namespace zorvqi
