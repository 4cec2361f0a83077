/*
 * Parses a page's written HTML with gumbo into a flat vector of HtmlNode. Each node holds byte
 * ranges in the written text and in the normalised page, its parent's index and its children's
 * indices. TreeBuilder walks gumbo's tree with an explicit stack, records raw offsets, widens each
 * parent to cover its children, and then maps every offset through page.places into the normalised
 * text. Node 0 is the document root, and each node comes after its parent. The HtmlTree queries
 * read subtrees as raw text, text nodes, visible text and summed widths.
 */
#include "propose/html_tree.h"

#include <gumbo.h>

#include <algorithm>
#include <utility>

#include "propose/visible_text.h"
#include "text/gbk_string.h"

namespace zorvqi {
namespace {

// Pieces with null data read as empty views.
std::string_view pieceOf(const GumboStringPiece& piece) {
  return piece.data == nullptr ? std::string_view() : std::string_view(piece.data, piece.length);
}

// An attribute's value as written, its quotes taken off.
std::string_view attributeValue(const GumboElement& element, const char* name) {
  const GumboAttribute* attribute = gumbo_get_attribute(&element.attributes, name);
  if (attribute == nullptr) return {};
  std::string_view value = pieceOf(attribute->original_value);
  // Quotes are removed only when both ends match, so 'a' gives a. An unquoted value stays as
  // written.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return value;
}

std::string tagNameOf(const GumboElement& element) {
  // An unknown tag takes its written name, which gumbo trims to the bare name, in lower case, so
  // "<My-Tag x>" gives "my-tag".
  if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
  GumboStringPiece original = element.original_tag;
  gumbo_tag_from_original_text(&original);
  return asciiLowered(pieceOf(original));
}

class TreeBuilder {
 public:
  TreeBuilder(std::string_view written, const NormalisedPage& page, std::vector<HtmlNode>& nodes)
      : source_(written), page_(page), nodes_(nodes) {}

  // Walks gumbo's tree without recursion: deep pages must not exhaust the stack.
  void build(const GumboNode* document) {
    HtmlNode root;
    root.tag = "#document";
    root.end = page_.text.size();
    root.rawEnd = source_.size();
    nodes_.push_back(root);
    // pending holds gumbo nodes paired with their parent's index. Children are pushed in reverse
    // so that they pop in document order, which makes every index greater than its parent's.
    std::vector<std::pair<const GumboNode*, int>> pending;
    pushChildren(document, 0, pending);
    while (!pending.empty()) {
      const auto [gumboNode, parent] = pending.back();
      pending.pop_back();
      const int index = add(gumboNode, parent);
      if (index >= 0 && gumboNode->type == GUMBO_NODE_ELEMENT) pushChildren(gumboNode, index, pending);
    }
    // Back to front, so that a child has widened its parent before that parent widens its own
    // parent. Index 0, the root, is skipped.
    for (std::size_t i = nodes_.size(); i-- > 1;) closeParent(static_cast<int>(i));
    for (HtmlNode& node : nodes_) {
      // places maps each raw byte offset to a normalised offset and must also hold an entry for
      // the offset source_.size(), since rawEnd may equal it.
      node.start = page_.places[node.rawStart];
      node.end = page_.places[node.rawEnd];
    }
  }

 private:
  void pushChildren(const GumboNode* gumboNode, int index,
                    std::vector<std::pair<const GumboNode*, int>>& pending) {
    const GumboVector& children = gumboNode->type == GUMBO_NODE_DOCUMENT ? gumboNode->v.document.children
                                                                         : gumboNode->v.element.children;
    for (unsigned int i = children.length; i-- > 0;)
      pending.emplace_back(static_cast<const GumboNode*>(children.data[i]), index);
  }

  int add(const GumboNode* gumboNode, int parent) {
    HtmlNode node;
    node.parent = parent;
    if (gumboNode->type == GUMBO_NODE_TEXT || gumboNode->type == GUMBO_NODE_WHITESPACE ||
        gumboNode->type == GUMBO_NODE_CDATA) {
      const std::string_view raw = pieceOf(gumboNode->v.text.original_text);
      node.isText = true;
      node.rawStart = gumboNode->v.text.start_pos.offset;
      node.rawEnd = node.rawStart + raw.size();
    } else if (gumboNode->type == GUMBO_NODE_ELEMENT || gumboNode->type == GUMBO_NODE_TEMPLATE) {
      const GumboElement& element = gumboNode->v.element;
      node.tag = tagNameOf(element);
      // An element with no written start tag is one that gumbo implied.
      node.implied = element.original_tag.length == 0;
      node.rawStart = element.start_pos.offset;
      // The end includes the written end tag; without one, end_pos is where gumbo closed the
      // element.
      node.rawEnd = element.original_end_tag.length > 0
                        ? element.end_pos.offset + element.original_end_tag.length
                        : element.end_pos.offset;
      // A written start tag spans at least its own bytes, even when gumbo closed the element
      // early.
      if (!node.implied) node.rawEnd = std::max(node.rawEnd, node.rawStart + element.original_tag.length);
      node.href = attributeValue(element, "href");
      node.className = attributeValue(element, "class");
      node.id = attributeValue(element, "id");
    } else {
      // Comments and other node types are left out; -1 tells build not to descend into them.
      return -1;
    }
    // Offsets are clamped to the written text and end never falls before start, so rawOf stays in
    // range.
    node.rawStart = std::min(node.rawStart, source_.size());
    node.rawEnd = std::min(std::max(node.rawEnd, node.rawStart), source_.size());
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back(std::move(node));
    // The parent is indexed only after push_back, which may move the vector's elements.
    nodes_[static_cast<std::size_t>(parent)].children.push_back(index);
    return index;
  }

  // A parent reaches at least to the end of each child (an end tag gumbo implied may leave
  // it short); an implied parent starts at its first child.
  void closeParent(int index) {
    HtmlNode& child = nodes_[static_cast<std::size_t>(index)];
    HtmlNode& parent = nodes_[static_cast<std::size_t>(child.parent)];
    if (child.parent == 0) return;
    parent.rawEnd = std::max(parent.rawEnd, child.rawEnd);
    if (parent.implied && parent.children.front() == index) parent.rawStart = child.rawStart;
  }

  std::string_view source_;
  const NormalisedPage& page_;
  std::vector<HtmlNode>& nodes_;
};

}  // namespace

HtmlTree HtmlTree::parse(std::string_view written, const NormalisedPage& page) {
  HtmlTree tree;
  tree.written_ = written;
  tree.source_ = page.text;
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;  // GBK bytes are "errors" to gumbo; recording them costs time and memory
  GumboOutput* output = gumbo_parse_with_options(&options, written.data(), written.size());
  // The gumbo output is freed once the flat nodes are built.
  TreeBuilder(written, page, tree.nodes_).build(output->document);
  gumbo_destroy_output(&options, output);
  return tree;
}

std::string_view HtmlTree::rawOf(int index) const {
  const HtmlNode& n = node(index);
  return written_.substr(n.rawStart, n.rawEnd - n.rawStart);
}

// Collects text-node indices in document order with an explicit stack, skipping script and style
// subtrees. Called on a text node, it returns just that node.
std::vector<int> HtmlTree::textsIn(int index) const {
  std::vector<int> texts;
  std::vector<int> pending = {index};
  while (!pending.empty()) {
    const int current = pending.back();
    pending.pop_back();
    const HtmlNode& n = node(current);
    if (n.isText) {
      texts.push_back(current);
      continue;
    }
    if (n.tag == "script" || n.tag == "style") continue;
    for (auto child = n.children.rbegin(); child != n.children.rend(); ++child) pending.push_back(*child);
  }
  return texts;
}

// The raw texts are joined first and then decoded and trimmed once, rather than piece by piece.
std::string HtmlTree::visibleText(int index) const {
  std::string raw;
  for (const int text : textsIn(index)) {
    raw += rawOf(text);
  }
  return visibleTextOf(raw);
}

std::vector<std::size_t> HtmlTree::textWidths() const {
  std::vector<std::size_t> widths(nodes_.size(), 0);
  // Children come after their parents: adding back to front sums each subtree once.
  for (std::size_t i = nodes_.size(); i-- > 1;) {
    const HtmlNode& n = nodes_[i];
    if (n.isText) widths[i] = displayWidth(visibleTextOf(rawOf(static_cast<int>(i))));
    // A script or style subtree adds zero to its parent, even though its own texts were summed
    // into it first.
    if (n.tag == "script" || n.tag == "style") widths[i] = 0;
    widths[static_cast<std::size_t>(n.parent)] += widths[i];
  }
  return widths;
}

// Index order is document order, so the first match is the earliest in the page; -1 when there is
// none.
int HtmlTree::firstElement(std::string_view tag) const {
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    if (!nodes_[i].isText && nodes_[i].tag == tag) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace zorvqi
