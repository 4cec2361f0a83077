// A page's raw bytes with what came with them, against loopback servers.
#include "fetch/page_bytes.h"

#include <gtest/gtest.h>

#include "base/program_dir.h"
#include "support/gzip_bytes.h"
#include "support/page_server.h"
#include "support/raw_http_recorder.h"

namespace zorvqi {
namespace {

using testing::PageServer;

// A redirect from /old to a gzip-compressed page: the bytes come back decompressed but not
// decoded, the Content-Type exactly as the server sent it, the address after the redirect, and an
// empty cause; setProgramDir runs before the fetch.
TEST(PageBytes, AGzipPageComesDecompressedWithItsTypeAndFinalAddress) {
  setProgramDir(ZORVQI_BIN_DIR);
  PageServer server;
  const std::string page = "<meta charset=gb2312><p>\xd6\xd0</p>";
  server.serve("/list", testing::gzipBytes(page), "text/html; charset=gb2312", "gzip");
  server.redirect("/old", "/list");
  PageRequest request;
  request.url = server.url("/old");
  const PageBytes fetched = fetchPageBytes(request);
  EXPECT_EQ(fetched.bytes, page);  // not decoded: the caller reads the encoding itself
  EXPECT_EQ(fetched.contentType, "text/html; charset=gb2312");
  EXPECT_EQ(fetched.address, server.url("/list"));
  EXPECT_EQ(fetched.cause, "");
}

// Nothing listens on the port, so both stacks fail and the cause gives each stack's reason in
// turn, joined by a semicolon.
TEST(PageBytes, NothingFromEitherStackSaysWhyForBoth) {
  PageRequest request;
  request.url = "http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort()) + "/";
  const PageBytes fetched = fetchPageBytes(request);
  EXPECT_EQ(fetched.bytes, "");
  EXPECT_EQ(fetched.cause, "WinHTTP：连接被拒绝；WinINet：连接被拒绝");
}

}  // namespace
}  // namespace zorvqi
