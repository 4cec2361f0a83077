/*
 * Turns a page's bytes into at most maxProposals checked plans. proposePlans detects the encoding,
 * decodes and normalises the page; proposeOn parses it, finds and ranks the lists and hands each
 * ranked list to proposalFor, which writes rules for it and keeps the first one checkedArticles
 * confirms. One rule budget passes by reference through every proposalFor call, so later lists get
 * only what earlier ones left. Each failure goes through failed, which keeps the encoding and
 * title already filled in.
 */
#include "propose/propose_plan.h"

#include <algorithm>
#include <optional>

#include "propose/html_tree.h"
#include "propose/list_finder.h"
#include "propose/list_markers.h"
#include "propose/list_ranking.h"
#include "propose/list_rule.h"
#include "propose/normalised_page.h"
#include "propose/page_address.h"
#include "text/page_text.h"

namespace zorvqi {

const std::string_view kProposeUnreadablePage = "页面是 UTF-16 编码，本程序只能读取 UTF-8 或 GBK 页面";
const std::string_view kProposeEmptyPage = "页面为空";
const std::string_view kProposeNoList = "页面中没有找到文章列表";
const std::string_view kProposeNoListWithPick = "页面中没有找到含有所选文章的列表";
const std::string_view kProposeNoPlan = "找到的列表都无法写成能读出同样文章的方案";

namespace {

constexpr std::size_t kMinItems = 3;
// With a pick, only lists holding that article are ranked, so two items are enough.
constexpr std::size_t kMinItemsWithPick = 2;
constexpr std::size_t kListsTried = 12;
constexpr int kLookUpMode = 5;
constexpr int kCompareIdMode = 8;

// The address relative links are resolved against: the page's, or its <base href>.
std::string baseAddress(const HtmlTree& tree, std::string_view address) {
  const int base = tree.firstElement("base");
  if (base < 0 || tree.node(base).href.empty()) return std::string(address);
  // A base element without an href leaves the page's own address; otherwise its href is resolved
  // against that address.
  return resolveAddress(address, tree.node(base).href);
}

// Each rule tried costs a search of the list's region; a page whose lists all resist is
// given up on after this many.
constexpr std::size_t kRulesTried = 160;

std::optional<Proposal> proposalFor(const HtmlTree& tree, const RankedList& ranked, std::string_view base,
                                    bool gbk, std::size_t& rulesLeft) {
  // Rules capturing an id are tried before rules without one, so compare-id mode is proposed
  // whenever an id rule reads the list back.
  for (const bool wantId : {true, false}) {
    const ListRules rules = listRules(tree, ranked.list, base, wantId);
    if (rules.variants.empty()) continue;
    const std::optional<ListMarkers> markers = listMarkers(tree.source(), rules.firstStart, rules.lastEnd);
    // Without markers around the list, the whole list is given up, with no try of the other id
    // setting.
    if (!markers) return std::nullopt;
    for (const WrittenRule& rule : rules.variants) {
      // The budget spans all lists: if the first four lists each use 40 rules without success, the
      // fifth gets none.
      if (rulesLeft == 0) return std::nullopt;
      --rulesLeft;
      std::optional<std::vector<ProposedArticle>> articles =
          checkedArticles(tree.source(), *markers, rule, rules.expected);
      if (!articles) continue;
      Proposal proposal;
      proposal.plan = {markers->start,
                       markers->end,
                       rule.rule.pattern(),
                       rule.titleField,
                       rule.idField,
                       rule.urlTemplate,
                       rule.extraTemplate,
                       rule.idField > 0 ? kCompareIdMode : kLookUpMode,
                       gbk};
      proposal.articles = std::move(*articles);
      proposal.score = ranked.score;
      return proposal;
    }
  }
  return std::nullopt;
}

bool sameArticles(const Proposal& a, const Proposal& b) {
  // Lengths must match as well as each address and title; extras are not compared.
  return std::equal(a.articles.begin(), a.articles.end(), b.articles.begin(), b.articles.end(),
                    [](const ProposedArticle& x, const ProposedArticle& y) {
                      return x.address == y.address && x.title == y.title;
                    });
}

PageProposals failed(PageProposals result, std::string_view reason) {
  result.status = Status::failure(std::string(reason));
  return result;
}

PageProposals proposeOn(std::string_view written, const NormalisedPage& page, const ProposeRequest& request,
                        PageProposals result) {
  const HtmlTree tree = HtmlTree::parse(written, page);
  const int title = tree.firstElement("title");
  // The title is read before any list is sought, so a failed result still carries it.
  if (title >= 0) result.pageTitle = tree.visibleText(title);
  const std::string base = baseAddress(tree, request.address);
  std::vector<PageList> lists = findLists(tree, request.pick.empty() ? kMinItems : kMinItemsWithPick);
  if (lists.empty()) return failed(std::move(result), kProposeNoList);
  const std::vector<RankedList> ranked = rankLists(tree, std::move(lists), request.pick, base);
  if (ranked.empty()) return failed(std::move(result), kProposeNoListWithPick);

  std::size_t rulesLeft = kRulesTried;
  for (std::size_t i = 0; i < ranked.size() && i < kListsTried; ++i) {
    // A maxProposals of 0 stops before any list is tried, so the result fails with kProposeNoPlan.
    if (result.proposals.size() >= request.maxProposals) break;
    std::optional<Proposal> proposal =
        proposalFor(tree, ranked[i], base, result.encoding.gbkSwitch, rulesLeft);
    if (!proposal) continue;
    const bool seen = std::any_of(result.proposals.begin(), result.proposals.end(),
                                  [&](const Proposal& kept) { return sameArticles(kept, *proposal); });
    // A proposal reading the same articles as a kept, higher-ranked one is dropped and does not
    // count toward maxProposals.
    if (!seen) result.proposals.push_back(std::move(*proposal));
  }
  if (result.proposals.empty()) return failed(std::move(result), kProposeNoPlan);
  return result;
}

}  // namespace

PageProposals proposePlans(const ProposeRequest& request) {
  PageProposals result;
  result.encoding = detectPageEncoding(request.bytes, request.contentType);
  if (result.encoding.charset == PageCharset::Unreadable)
    return failed(std::move(result), kProposeUnreadablePage);
  const std::string written = bytesToPageText(request.bytes, result.encoding.gbkSwitch);
  NormalisedPage page = normaliseWithPlaces(written);
  if (page.text.empty()) return failed(std::move(result), kProposeEmptyPage);
  if (!placesAgree(page, written)) {
    // Never expected; parsing the normalised page itself still gives true places.
    page.places.resize(page.text.size() + 1);
    for (std::size_t i = 0; i < page.places.size(); ++i) page.places[i] = static_cast<std::uint32_t>(i);
    return proposeOn(page.text, page, request, std::move(result));
  }
  return proposeOn(written, page, request, std::move(result));
}

}  // namespace zorvqi
