// Proposing a plan from a page: the list found, the rule written, the encoding detected.
//
// Contract: `proposePlans` takes a page's bytes as they came (after any decompression), its
// address, the HTTP Content-Type value (may be empty) and an optional pick (GBK: the title,
// or the link address, of one article of the wanted list). It detects the encoding
// (page_encoding.h), which sets the GBK switch; turns the bytes into program text as a plan
// with that switch reads them and normalises it; parses it (html_tree.h); finds and ranks the
// lists (list_finder.h, list_ranking.h; with a pick, only lists holding that article); and
// writes each, best first, as an ordinary plan (list_rule.h, list_markers.h): start and end
// markers, a placeholder rule, title index, URL template, compare-id mode (8) with its id
// index when every address carries a distinct number, else look-up mode (5), and an
// extra-info template from a date. A proposal is kept only when the program's own steps read
// the page with it into the same articles as the parsed list (proposal_check.h); its
// articles are what they read. At most `maxProposals` come back, best first, no two with
// the same articles; at most twelve lists and 160 rules are tried, so a page whose lists
// all resist costs a bounded time. The status is a failure with the reason (GBK) when the page cannot be
// read, holds no list (or none holding the pick), or no list could be written as a plan
// that reads it back. `pageTitle` is the document's title (GBK), for naming the plan.
// Thread safety: pure function; proposals for several pages may run at once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "extract/rule_syntax.h"
#include "propose/page_encoding.h"
#include "propose/proposal_check.h"

namespace zorvqi {

// The messages of a failed proposal.
extern const std::string_view kProposeUnreadablePage;
extern const std::string_view kProposeEmptyPage;
extern const std::string_view kProposeNoList;
extern const std::string_view kProposeNoListWithPick;
extern const std::string_view kProposeNoPlan;

struct ProposedPlan {
  std::string startMarker;  // GBK, as the page holds it after normalising
  std::string endMarker;
  RulePattern rule;
  int titleField = 0;
  int idField = 0;  // 0 in look-up mode
  std::string urlTemplate;
  std::string extraTemplate;
  int detectMode = 5;  // 5 look-up ("普通列表"), 8 compare ids
  bool gbk = false;
};

struct Proposal {
  ProposedPlan plan;
  std::vector<ProposedArticle> articles;
  double score = 0;
};

struct ProposeRequest {
  std::string_view bytes;
  std::string_view address;
  std::string_view contentType;
  std::string_view pick;
  std::size_t maxProposals = 5;
};

struct PageProposals {
  Status status;
  PageEncoding encoding;
  std::string pageTitle;
  std::vector<Proposal> proposals;
};

PageProposals proposePlans(const ProposeRequest& request);

}  // namespace zorvqi
