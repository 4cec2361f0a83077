/*
 * Builds the status, content type, body and ETag for one feed request, apart from HTTP. feedReply
 * sends the plan list to opmlReply. The other formats go through readFeedDocument and then into
 * the Atom or JSON printer. documentReply computes the ETag from a stem and a hash of the body,
 * and turns a matching If-None-Match into 304. Errors come from errorReply as plain UTF-8 text
 * without an ETag.
 */
#include "companion/feed_reply.h"

#include <cstdint>
#include <cstdio>

#include "companion/atom_feed.h"
#include "companion/feed_entries.h"
#include "companion/json_feed.h"
#include "companion/plans_opml.h"
#include "store/database.h"
#include "text/charset.h"
#include "text/number.h"

namespace zorvqi {

namespace {

constexpr const char* kTextType = "text/plain; charset=utf-8";

// FNV-1a, 64 bits: enough to tell two versions of one document apart.
std::string documentHash(std::string_view body) {
  // The starting value and multiplier are FNV-1a's 64-bit offset basis and prime; the result
  // prints as 16 hex digits, plus the terminator, in text[17].
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : body) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

bool matches(std::string_view ifNoneMatch, std::string_view etag) {
  return ifNoneMatch == "*" || (!ifNoneMatch.empty() && ifNoneMatch.find(etag) != std::string_view::npos);
}

FeedReply errorReply(int status, std::string_view gbk) {
  return FeedReply{status, kTextType, gbkToUtf8(gbk) + "\n", {}};
}

FeedReply documentReply(std::string contentType, std::string body, std::string_view etagStem,
                        std::string_view ifNoneMatch) {
  FeedReply reply{200, std::move(contentType), std::move(body), {}};
  reply.etag = "\"" + std::string(etagStem) + documentHash(reply.body) + "\"";
  if (matches(ifNoneMatch, reply.etag)) {
    reply.status = 304;
    // A 304 carries no body; the ETag stays so the reader can keep it.
    reply.body.clear();
  }
  return reply;
}

FeedReply opmlReply(Database& database, const std::vector<std::string>& categories, const FeedQuery& query) {
  std::vector<FeedPlan> plans;
  if (Status read = readFeedPlans(database, plans); !read)
    return errorReply(500, "读取方案失败：" + read.cause());
  // The plan list has no newest article, so its ETag is the hash alone in quotes.
  return documentReply("text/x-opml; charset=utf-8", plansOpml(plans, categories, query.base), "",
                       query.ifNoneMatch);
}

}  // namespace

FeedReply feedReply(Database& database, const std::vector<std::string>& categories, const FeedQuery& query,
                    const LocalTime& now) {
  if (query.request.format == FeedFormat::Opml) return opmlReply(database, categories, query);
  FeedDocument document;
  const FeedRead read =
      readFeedDocument(database, categories, query.request.scope, query.count, now, document);
  if (read.lookup == FeedLookup::Unknown) return errorReply(404, "没有这个方案或类别");
  if (read.lookup == FeedLookup::Failed) return errorReply(500, "读取文章失败：" + read.status.cause());
  document.selfAddress = query.base + feedPath(query.request.scope, query.request.format);
  // For newest article 42 and 3 entries the stem is "42-3-", giving an ETag of "42-3-" followed by
  // the hash, in quotes.
  const std::string stem = decimalText(document.newestId) + "-" +
                           decimalText(static_cast<std::int64_t>(document.entries.size())) + "-";
  if (query.request.format == FeedFormat::Json)
    return documentReply("application/feed+json; charset=utf-8", jsonFeed(document), stem, query.ifNoneMatch);
  return documentReply("application/atom+xml; charset=utf-8", atomFeed(document), stem, query.ifNoneMatch);
}

}  // namespace zorvqi
