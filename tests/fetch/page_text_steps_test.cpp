/*
 * Tests how a fetched body becomes page text and report fields. readPageIntoReport fills a
 * FetchReport's password-form flag, marker findings and text, while pageTextOf returns a PageText
 * on its own, and the tables check that the two agree for the same body. Password and marker
 * searches are checked against expectations built from normaliseSource, so they run over the
 * normalised page. Bodies are tried plain and gzip-compressed, in GBK and UTF-8, including saved
 * real pages that may be absent from the machine.
 */
#include "fetch/page_text_steps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/program_dir.h"
#include "extract/normalise_source.h"
#include "support/gzip_bytes.h"
#include "support/temp_dir.h"
#include "text/page_text.h"

namespace zorvqi {
namespace {

using namespace std::string_literals;

// Builds a request with gbkSwitch set, so bodies here are read as GBK unless a test clears it; an
// empty marker means no marker.
PageRequest gbkRequest(std::string startMarker = "", std::string endMarker = "") {
  PageRequest request;
  request.gbkSwitch = 1;
  request.startMarker = std::move(startMarker);
  request.endMarker = std::move(endMarker);
  return request;
}

// One row of the password table: a test name, the raw page, and whether a password input should be
// reported.
struct PasswordCase {
  const char* name;
  std::string page;
  bool passwordForm;
};

class PasswordFormTable : public ::testing::TestWithParam<PasswordCase> {};

// Only report.passwordForm is checked, reading the page with the default GBK request and no
// markers.
TEST_P(PasswordFormTable, IsReadFromTheNormalisedPage) {
  FetchReport report;
  readPageIntoReport(GetParam().page, gbkRequest(), report);
  EXPECT_EQ(report.passwordForm, GetParam().passwordForm) << GetParam().page;
}

// The rows show a literal "type=" directly followed by password, quoted or not, with case ignored:
// single quotes and entities are resolved before the search, spaces around the sign or a cut-off
// value fail, and an unfinished tag at the very end still counts. The last two rows rest on GBK
// byte pairs: a "t" right after a lead byte is taken as its second byte, so only a second "t" can
// begin "type=".
INSTANTIATE_TEST_SUITE_P(
    Pages, PasswordFormTable,
    ::testing::Values(PasswordCase{"Quoted", "<input type=\"password\">", true},
                      PasswordCase{"Bare", "<input type=password name=pw>", true},
                      PasswordCase{"CaseIgnored", "<INPUT TYPE=\"PassWord\">", true},
                      PasswordCase{"SingleQuotesGoFirst", "<input type='password'>", true},
                      PasswordCase{"EntitiesGoFirst", "<input type=&quot;password&quot;>", true},
                      PasswordCase{"AfterAnotherType", "<input type=\"text\"><input type=password>", true},
                      PasswordCase{"TypeRightBeforeType", "type=type=\"password\"", true},
                      PasswordCase{"AtTheVeryEnd", "<input type=password", true},
                      PasswordCase{"OnlyTheName", "<input type=\"text\" name=\"password\">", false},
                      PasswordCase{"SpacesAroundTheSign", "<input type = \"password\">", false},
                      PasswordCase{"AnotherValue", "<input type=\"passwd\">", false},
                      PasswordCase{"CutShort", "<input type=\"passwor", false},
                      PasswordCase{"NoType", "", false},
                      // "t" after a lead byte is that character's second byte: no "type=" there.
                      PasswordCase{"InsideACharacter", "\x81type=password", false},
                      PasswordCase{"AfterACharacter", "\x81ttype=\"password\"", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Each row gives the page, the start and end markers, and three expected outcomes: whether the
// start marker is reported missing, and whether the report found each marker.
struct MarkerCase {
  const char* name;
  std::string page;
  std::string start;
  std::string end;
  bool startMarkerMissing;
  bool startFound;
  bool endFound;
};

class MarkerTable : public ::testing::TestWithParam<MarkerCase> {};

// The report's one search answers the check as pageTextOf makes it on its own.
TEST_P(MarkerTable, TheReportAndTheCheckAgree) {
  const MarkerCase& c = GetParam();
  const PageRequest request = gbkRequest(c.start, c.end);
  FetchReport report;
  const PageText page = readPageIntoReport(c.page, request, report);
  EXPECT_EQ(page.startMarkerMissing, c.startMarkerMissing);
  EXPECT_EQ(pageTextOf(c.page, request).startMarkerMissing, c.startMarkerMissing);
  EXPECT_EQ(report.startMarkerFound, c.startFound);
  EXPECT_EQ(report.endMarkerFound, c.endFound);
  // A missing start marker leaves the report text empty; otherwise it is the whole normalised
  // page, so the markers do not cut the text in these cases.
  EXPECT_EQ(report.text, c.startMarkerMissing ? "" : normaliseSource(c.page));
}

// A lone start marker is matched as written, case included, and one made only of a single quote
// counts as missing; with an end marker set, an absent start is not reported missing but both
// found flags are false; an end marker that occurs only before the start is not found; with no
// start marker both flags are true; a marker copied from the raw page, quotes and all, is still
// found past the page's line break.
INSTANTIATE_TEST_SUITE_P(
    Pages, MarkerTable,
    ::testing::Values(MarkerCase{"LoneStartFound", "<ul id=list><li>", "id=list", "", false, true, true},
                      MarkerCase{"LoneStartMissing", "<ul><li>", "id=list", "", true, false, true},
                      MarkerCase{"LoneStartCaseAsWritten", "<ul id=list>", "ID=LIST", "", true, false, true},
                      MarkerCase{"LoneStartNormalisedAway", "<ul>", "'", "", true, false, true},
                      MarkerCase{"BothFound", "<ul><li></ul>", "<ul>", "</ul>", false, true, true},
                      MarkerCase{"BothStartMissing", "<ol></ul>", "<ul>", "</ul>", false, false, false},
                      MarkerCase{"EndOnlyBeforeStart", "</ul><ul>", "<ul>", "</ul>", false, true, false},
                      MarkerCase{"NoStartMarker", "<ul>", "", "</ul>", false, true, true},
                      MarkerCase{"MarkerFromTheRawPage", "<ul class='a'>\r\n<li>", "<ul class='a'>", "",
                                 false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Bodies as they come: plain or compressed, GBK or UTF-8. A GBK page is normalised where it
// lies or in its decompressed bytes, a UTF-8 one over its own copy; each gives the page text
// normalised.
class PageBodies : public ::testing::Test {
 protected:
  void SetUp() override { setProgramDir(ZORVQI_BIN_DIR); }

  // The expected text comes from bytesToPageText and normaliseSource on the uncompressed bytes;
  // pageTextOf and readPageIntoReport must both give it for the plain and the gzip form of the
  // body, with no problem reported.
  static void expectEveryFormGivesTheText(const std::string& bytes, bool gbk, bool passwordForm) {
    const std::string expected = normaliseSource(bytesToPageText(bytes, gbk));
    PageRequest request = gbkRequest();
    // Overrides the switch that gbkRequest set, so UTF-8 bodies are read with it cleared.
    request.gbkSwitch = gbk ? 1 : 0;
    for (const bool packed : {false, true}) {
      const std::string body = packed ? testing::gzipBytes(bytes) : bytes;
      const PageText page = pageTextOf(body, request);
      EXPECT_EQ(page.text, expected) << "gbk " << gbk << " gzip " << packed;
      EXPECT_EQ(page.problem, "");
      FetchReport report;
      readPageIntoReport(body, request, report);
      EXPECT_EQ(report.text, expected);
      EXPECT_EQ(report.passwordForm, passwordForm);
    }
  }
};

// The s suffix keeps the embedded zero byte in each literal. The password input after the zero
// byte is never counted, so passwordForm is false in all four cases, including a body that begins
// with the zero byte and an empty one.
TEST_F(PageBodies, SmallPagesEndAtTheirZeroByte) {
  expectEveryFormGivesTheText("<p>\r\n  中文 'a'</p>\0<input type=password>"s, true, false);
  expectEveryFormGivesTheText("<p>\r\n  \xE4\xB8\xAD 'a'</p>\0<input type=password>"s, false, false);
  expectEveryFormGivesTheText("\0<p>"s, true, false);
  expectEveryFormGivesTheText("", true, false);
}

TEST_F(PageBodies, RealPagesGiveTheirNormalisedText) {
  struct RealPage {
    std::filesystem::path file;
    bool gbk;
    bool passwordForm;
  };
  // The list pages sit in a listpages folder beside the real-pages folder. GTEST_SKIP returns from
  // the test, so the first absent file skips every page after it too.
  const std::filesystem::path real = testing::realPagesDir();
  const std::filesystem::path lists = real.parent_path() / "listpages";
  const RealPage pages[] = {{real / "xinhua.gbk.html", true, true},
                            {real / "xinhua.html", false, true},
                            {real / "hacker_news.html", false, false},
                            {lists / "zh_gbk_ygdy8_list_b.html", true, false},
                            {lists / "en_forum_pdfforge_vanilla.html", false, true}};
  for (const RealPage& page : pages) {
    if (!std::filesystem::exists(page.file))
      GTEST_SKIP() << "SKIPPED: saved real page not found: " << page.file
                   << " (the folders of saved pages lie beside the checkout)";
    // Tags any failure inside the helper with the page's file name.
    SCOPED_TRACE(page.file.string());
    expectEveryFormGivesTheText(testing::readFileBytes(page.file), page.gbk, page.passwordForm);
  }
}

}  // namespace
}  // namespace zorvqi
