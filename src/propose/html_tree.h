// A page's HTML as a tree of elements and texts, each with its place in the text parsed.
//
// Contract: `HtmlTree::parse` runs gumbo, an HTML5 parser, over a page's program text as
// written (GBK bytes: gumbo reads them as broken UTF-8, which leaves the markup intact, since
// no GBK second byte is below 0x40 and gumbo never swallows an ASCII byte after a bad one),
// and keeps what the proposer needs: elements (lower-case tag, the `href`, `class` and `id`
// values as written, quotes taken off) and texts (raw, entities as written). Positions are
// byte offsets into the normalised page given with it (normalised_page.h), which is what
// rules and markers are written in: an element runs from its start tag to the end of its end
// tag (or to where it was closed when the end tag is implied); `implied` marks an element
// that has no start tag (a tbody the parser made). Comments are left out. Node 0 is the
// document. The tree holds views into both texts: they must outlive it.
// Parsing never fails; any text gives a tree. Thread safety: a value once parsed; parsing
// several pages at once is fine (gumbo keeps no global state).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "propose/normalised_page.h"

namespace zorvqi {

struct HtmlNode {
  bool isText = false;
  bool implied = false;
  std::string tag;        // lower case; empty for a text
  std::size_t start = 0;  // in the normalised page
  std::size_t end = 0;
  std::size_t rawStart = 0;  // in the text as written
  std::size_t rawEnd = 0;
  int parent = -1;
  std::vector<int> children;
  std::string_view href;
  std::string_view className;
  std::string_view id;
};

class HtmlTree {
 public:
  static HtmlTree parse(std::string_view written, const NormalisedPage& page);

  // The normalised page.
  std::string_view source() const { return source_; }
  const std::vector<HtmlNode>& nodes() const { return nodes_; }
  const HtmlNode& node(int index) const { return nodes_[static_cast<std::size_t>(index)]; }
  // The bytes of a node as written.
  std::string_view rawOf(int index) const;
  // The texts inside a node in document order (scripts and styles left out).
  std::vector<int> textsIn(int index) const;
  // The node's text as a reader sees it: entities decoded, blanks collapsed and trimmed (GBK).
  std::string visibleText(int index) const;
  // The width (visible_text.h) of every node's text as a reader sees it, by node: each text
  // read alone, added up over an element's texts (scripts and styles left out). One pass.
  std::vector<std::size_t> textWidths() const;
  // The first element of that tag in document order, or -1.
  int firstElement(std::string_view tag) const;

 private:
  std::string_view written_;
  std::string_view source_;
  std::vector<HtmlNode> nodes_;
};

}  // namespace zorvqi
