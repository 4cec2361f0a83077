#include "extract/compose_field.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

namespace zorvqi {
namespace {

Match matchOf(std::vector<std::string> fields) {
  return Match{std::move(fields)};
}

struct ComposeCase {
  const char* templateText;
  const char* expected;
};

class ComposeFieldTable : public ::testing::TestWithParam<ComposeCase> {};

// Fields 0..3 of one match.
const Match kMatch = matchOf({"<a href=aa.htm>t</a>", "x", "y", "aa.htm"});

TEST_P(ComposeFieldTable, FillsTheFirstThreeReferences) {
  const ComposeCase& c = GetParam();
  EXPECT_EQ(composeField(c.templateText, scanTemplateRefs(c.templateText), kMatch), c.expected)
      << c.templateText;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComposeFieldTable,
    ::testing::Values(ComposeCase{"/news/[3]", "/news/aa.htm"},    //
                      ComposeCase{"[1]/[1]", "x/x"},               //
                      ComposeCase{"[1][2][3][1]", "xyaa.htmx"},    //
                      ComposeCase{"[1][2][1][3]", "xyx[3]"},       // a repeated reference uses up a slot
                      ComposeCase{"[1][2][3][0]", "xyaa.htm[0]"},  // a fourth reference is never filled
                      ComposeCase{"[03]", "[03]"},                 // read as 3, but the token is "[3]"
                      ComposeCase{"[03][3]", "[03]aa.htm"},        //
                      ComposeCase{"[0]", "<a href=aa.htm>t</a>"},  //
                      ComposeCase{"a[99]b", "ab"},                 // no such group: empty text
                      ComposeCase{"a[-1]b", "ab"},                 //
                      ComposeCase{"[x]", "[x]"},                   // read as 0: "[0]" is not there
                      ComposeCase{"no refs", "no refs"},           //
                      ComposeCase{"", ""},                         //
                      ComposeCase{"http://s.cn/[１]", "http://s.cn/[１]"},  // full width reads 1, token "[1]"
                      ComposeCase{"/\x81[1]/[1]", "/\x81[1]/x"},  // "[" as a character's second byte
                      ComposeCase{"/\x81\x40[1]", "/\x81\x40x"}));

// Replacing each reference in the text so far, the plain way: what composeField must give
// however it gets there (ASCII texts only, where every byte starts a character).
std::string composedOneAfterAnother(std::string text, const TemplateRefs& refs, const Match& match) {
  for (int i = 0; i < refs.count; ++i) {
    const int field = refs.fields[static_cast<std::size_t>(i)];
    const std::string token = "[" + std::to_string(field) + "]";
    std::string out;
    std::size_t done = 0;
    for (std::size_t hit = text.find(token); hit != std::string::npos; hit = text.find(token, done)) {
      out += text.substr(done, hit - done);
      out += match.field(field);
      done = hit + token.size();
    }
    text = out + text.substr(done);
  }
  return text;
}

// Templates and fields made of brackets, digits and letters, where a replacement may or may not
// make a new reference: composing in one walk must never differ from one after the other.
TEST(ComposeField, GivesWhatReplacingOneAfterAnotherGives) {
  std::mt19937 random(20261213);
  const std::string pieces[] = {"[", "]", "1", "2", "a", "[1]", "[2]", "[12]", "/"};
  const auto textOf = [&](int most) {
    std::string text;
    for (int n = std::uniform_int_distribution<int>(0, most)(random); n > 0; --n)
      text += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
    return text;
  };
  for (int round = 0; round < 20000; ++round) {
    const std::string templateText = textOf(8);
    const Match match = matchOf({"whole", textOf(2), textOf(2), "x"});
    const TemplateRefs refs{std::uniform_int_distribution<int>(0, 3)(random),
                            {std::uniform_int_distribution<int>(1, 2)(random),
                             std::uniform_int_distribution<int>(1, 2)(random), 12}};
    ASSERT_EQ(composeField(templateText, refs, match), composedOneAfterAnother(templateText, refs, match))
        << templateText << " fields " << match.field(1) << " | " << match.field(2) << " refs " << refs.count;
  }
}

TEST(ComposeField, ReplacesInTheTextSoFar) {
  // each reference works on the text composed so far, field texts included
  const Match match = matchOf({"", "[2]", "z"});
  EXPECT_EQ(composeField("[1]", TemplateRefs{2, {1, 2, 0}}, match), "z");
  EXPECT_EQ(composeField("[2][1]", TemplateRefs{2, {2, 1, 0}}, match), "z[2]");
}

TEST(ComposeField, AMatchWithoutGroupsGivesEmptyFields) {
  EXPECT_EQ(composeField("/a/[1]", scanTemplateRefs("/a/[1]"), matchOf({"whole"})), "/a/");
  EXPECT_EQ(composeField("/a/[1]", scanTemplateRefs("/a/[1]"), Match{}), "/a/");
}

}  // namespace
}  // namespace zorvqi
