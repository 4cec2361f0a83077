// Reading the services' replies: the top-level members of a JSON object.
#include "notify/json_reply.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/utf8_literal.h"

namespace zorvqi {
namespace {

using testing::utf8;

TEST(JsonReply, ReadsTheTopLevelMembersOfEachKind) {
  // One object holds every member kind, plus escapes, a surrogate pair and a "}" inside a nested
  // string.
  const auto members = jsonObjectMembers(
      R"( {"errcode": 310000, "errmsg": "sign \"not\" match\\\n\u4e2d\ud83d\ude00", "ok": false,
           "data": {"list": [1, {"a": null}], "b": "}"}, "none": null, "n": -1.5e3} )");
  ASSERT_TRUE(members);
  EXPECT_EQ(members->at("errcode").kind, JsonMember::Kind::Number);
  EXPECT_EQ(members->at("errcode").text, "310000");
  EXPECT_EQ(members->at("errmsg").text, utf8(u8"sign \"not\" match\\\n中😀"));
  EXPECT_EQ(members->at("ok").kind, JsonMember::Kind::Bool);
  EXPECT_EQ(members->at("ok").text, "false");
  EXPECT_EQ(members->at("data").kind, JsonMember::Kind::Composite);
  // Composite members keep their source text unchanged, so they can be parsed again (see the last
  // check). Numbers likewise keep their source spelling, "-1.5e3".
  EXPECT_EQ(members->at("data").text, R"({"list": [1, {"a": null}], "b": "}"})");
  EXPECT_EQ(members->at("none").kind, JsonMember::Kind::Null);
  EXPECT_EQ(members->at("n").text, "-1.5e3");
  EXPECT_EQ(jsonObjectMembers(members->at("data").text)->at("b").text, "}");
}

TEST(JsonReply, RefusesWhatIsNoJsonObject) {
  // The refused texts are: empty text, non-object top levels, an unclosed object, trailing text, a
  // leading zero, a raw line break in a string, single quotes, a misspelt literal, 70 levels of
  // nesting and an HTML error page.
  const std::string deep = std::string(70, '[') + std::string(70, ']');
  for (const std::string& text : std::vector<std::string>{
           "", "ok", "[1,2]", "\"text\"", "{\"a\":1", "{\"a\":1}x", "{\"a\":01x}", "{\"a\":\"line\nbreak\"}",
           "{'a':1}", "{\"a\":tru}", "{\"a\":" + deep + "}", "<html>502 Bad Gateway</html>"})
    EXPECT_FALSE(jsonObjectMembers(text)) << text;
  // An empty object is still accepted.
  EXPECT_TRUE(jsonObjectMembers("{}"));
}

}  // namespace
}  // namespace zorvqi
