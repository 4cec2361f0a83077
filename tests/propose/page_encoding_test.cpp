/*
 * Tests detectPageEncoding on small built pages, plus the two label readers it relies on. Each
 * case fixes the charset, the GBK switch and which source decided it. A byte-order mark outranks a
 * meta tag, and an HTTP header outranks a meta tag. A page declaring gb2312 but sent as UTF-8, or
 * declaring utf-8 but sent as GBK, is decided by its bytes. An ASCII-only body keeps its
 * declaration.
 */
#include "propose/page_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "text/charset.h"

namespace zorvqi {
namespace {

const std::string kChinese = "公告：下周一起开放报名";  // GBK, as core literals are

// Builds the page from the head and body so that only the declaration and the body bytes vary
// between cases.
std::string page(const std::string& head, const std::string& body) {
  return "<html><head>" + head + "</head><body><p>" + body + "</p></body></html>";
}

struct EncodingCase {
  const char* name;
  std::string bytes;
  std::string contentType;
  PageCharset charset;
  bool gbkSwitch;
  CharsetSource decidedBy;
};

TEST(PageEncoding, DeclarationsAndBytesDecideAsTheyShould) {
  const std::string utf8 = gbkToUtf8(kChinese);
  // With nothing declared, GBK bytes are decided by Bytes while UTF-8 bytes fall to Default. The
  // UTF-16 case is built with an explicit length of 6 because its bytes hold NULs.
  const EncodingCase cases[] = {
      {"utf-8 byte-order mark", "\xEF\xBB\xBF" + page("<meta charset=gbk>", utf8), "", PageCharset::Utf8,
       false, CharsetSource::ByteOrderMark},
      {"meta charset, gbk bytes", page("<meta charset=\"GB2312\">", kChinese), "", PageCharset::Gbk, true,
       CharsetSource::MetaTag},
      {"http-equiv, utf-8 bytes",
       page("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">", utf8), "",
       PageCharset::Utf8, false, CharsetSource::MetaTag},
      {"HTTP header before meta", page("<meta charset=utf-8>", kChinese), "text/html; charset=GBK",
       PageCharset::Gbk, true, CharsetSource::HttpHeader},
      {"gb2312 declared, utf-8 sent", page("<meta charset=gb2312>", utf8), "", PageCharset::Utf8, false,
       CharsetSource::Bytes},
      {"utf-8 declared, gbk sent", page("<meta charset=utf-8>", kChinese), "", PageCharset::Gbk, true,
       CharsetSource::Bytes},
      {"nothing declared, gbk sent", page("", kChinese), "", PageCharset::Gbk, true, CharsetSource::Bytes},
      {"nothing declared, utf-8 sent", page("", utf8), "", PageCharset::Utf8, false, CharsetSource::Default},
      {"ascii keeps its declaration", page("<meta charset=gbk>", "news"), "", PageCharset::Gbk, true,
       CharsetSource::MetaTag},
      {"gb18030 is the gbk switch", page("<meta charset=gb18030>", kChinese), "", PageCharset::Gbk, true,
       CharsetSource::MetaTag},
      {"xml declaration", "<?xml version=\"1.0\" encoding=\"gbk\"?>" + page("", kChinese), "",
       PageCharset::Gbk, true, CharsetSource::MetaTag},
      {"big5 declared, not utf-8", page("<meta charset=big5>", kChinese), "", PageCharset::Other, true,
       CharsetSource::MetaTag},
      {"utf-16 cannot be read", std::string("\xFF\xFE<\0h\0", 6), "", PageCharset::Unreadable, false,
       CharsetSource::ByteOrderMark},
  };
  // Each expectation streams the case name, so a failure says which case broke.
  for (const EncodingCase& c : cases) {
    const PageEncoding encoding = detectPageEncoding(c.bytes, c.contentType);
    EXPECT_EQ(encoding.charset, c.charset) << c.name;
    EXPECT_EQ(encoding.gbkSwitch, c.gbkSwitch) << c.name;
    EXPECT_EQ(encoding.decidedBy, c.decidedBy) << c.name;
  }
}

TEST(PageEncoding, AFewStrayBytesDoNotTurnAUtf8PageIntoGbk) {
  std::string body;
  // Sixty UTF-8 copies of the sentence against one stray two-byte sequence: the page stays UTF-8
  // even though it declares gbk.
  for (int i = 0; i < 60; ++i) body += gbkToUtf8(kChinese);
  body += "\xB9\xAB";  // one GBK character pasted into the page
  EXPECT_EQ(detectPageEncoding(page("<meta charset=gbk>", body)).charset, PageCharset::Utf8);
}

// Labels come back lower-cased with their quotes removed, and a content type without a charset
// gives an empty string. declaredInDocument passes over a meta tag with no charset and finds the
// later one.
TEST(PageEncoding, ReadsTheLabels) {
  EXPECT_EQ(charsetOfContentType("text/html; Charset=\"GB2312\""), "gb2312");
  EXPECT_EQ(charsetOfContentType("text/html"), "");
  EXPECT_EQ(declaredInDocument("<META HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=gbk'>"), "gbk");
  EXPECT_EQ(declaredInDocument("<meta name=x><meta charset=utf-8>"), "utf-8");
}

}  // namespace
}  // namespace zorvqi
