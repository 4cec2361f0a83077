/*
 * Checks resolveAgainst, which turns an address taken from a page into a whole address using the
 * page's own address as the base. A parameterised suite runs each case against one fixed base. A
 * plain test then covers a base with no path, a base with a port, and a base with no scheme.
 */
#include "extract/resolve_address.h"

#include <gtest/gtest.h>

namespace zorvqi {
namespace {

// Each case pairs an address as it appears on a page with the whole address expected. Plain C
// strings keep the Values list readable as a table.
struct ResolveCase {
  const char* address;
  const char* resolved;
};

class ResolveAgainst : public ::testing::TestWithParam<ResolveCase> {};

// RFC 3986, section 5.4.1's examples against its base, and what list pages hold.
TEST_P(ResolveAgainst, ResolvesAsABrowserWould) {
  // The base carries a parameter ";p" and a query "?q", so the cases can show which parts carry
  // over. "?y" keeps the path "d;p" and replaces only the query, while "#s" keeps both and only
  // adds the fragment. Streaming the address names the failing case, since these cases have no
  // names.
  EXPECT_EQ(resolveAgainst("http://a/b/c/d;p?q", GetParam().address), GetParam().resolved)
      << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Rfc3986, ResolveAgainst,
    ::testing::Values(ResolveCase{"g", "http://a/b/c/g"}, ResolveCase{"./g", "http://a/b/c/g"},
                      ResolveCase{"g/", "http://a/b/c/g/"}, ResolveCase{"/g", "http://a/g"},
                      ResolveCase{"//g", "http://g"}, ResolveCase{"?y", "http://a/b/c/d;p?y"},
                      ResolveCase{"g?y", "http://a/b/c/g?y"}, ResolveCase{"#s", "http://a/b/c/d;p?q#s"},
                      ResolveCase{"g#s", "http://a/b/c/g#s"}, ResolveCase{";x", "http://a/b/c/;x"},
                      ResolveCase{"", "http://a/b/c/d;p?q"}, ResolveCase{".", "http://a/b/c/"},
                      ResolveCase{"./", "http://a/b/c/"}, ResolveCase{"..", "http://a/b/"},
                      ResolveCase{"../g", "http://a/b/g"}, ResolveCase{"../..", "http://a/"},
                      ResolveCase{"../../g", "http://a/g"}, ResolveCase{"../../../g", "http://a/g"},
                      ResolveCase{"/./g", "http://a/g"}, ResolveCase{"/../g", "http://a/g"},
                      ResolveCase{"g.", "http://a/b/c/g."}, ResolveCase{"..g", "http://a/b/c/..g"},
                      ResolveCase{"./g/.", "http://a/b/c/g/"}, ResolveCase{"g/../h", "http://a/b/c/h"},
                      // entities copied from the page's source, and addresses that are already whole
                      ResolveCase{"item?id=8&amp;p=2", "http://a/b/c/item?id=8&p=2"},
                      ResolveCase{"https://x/y?a=1&amp;b=2", "https://x/y?a=1&amp;b=2"},
                      ResolveCase{"javascript:void(0)", "javascript:void(0)"},
                      ResolveCase{"/新闻/1.html", "http://a/新闻/1.html"}));

TEST(ResolveAgainstPages, AHostWithoutAPathAndAPageWithoutAScheme) {
  EXPECT_EQ(resolveAgainst("https://news.example", "item?id=1"), "https://news.example/item?id=1");
  EXPECT_EQ(resolveAgainst("https://news.example:8443/list/", "a.html"),
            "https://news.example:8443/list/a.html");
  // Because this base has no scheme, the address is returned unchanged.
  EXPECT_EQ(resolveAgainst("example.com/list", "a.html"), "a.html");  // nothing to resolve against
}

}  // namespace
}  // namespace zorvqi
