/*
 * Posts a round's articles, or a test digest's notice, as JSON in the `data` field of one form
 * POST to the configured address. Success requires the reply body to contain the marker; every
 * failure becomes one "POST提醒失败：" line with the cause.
 */
#include "notify/post_channel.h"

#include "notify/push_json.h"
#include "notify/push_request.h"
#include "text/url_encode.h"

namespace zorvqi {
namespace {

const char* const kDeliveredMark = "zorvqi_ok";

// The answer defaults to the cause when no reply text was obtained.
Delivery failed(const std::string& cause, const std::string& answer = {}) {
  return Delivery{Status::failure(cause), answer.empty() ? cause : answer, {"POST提醒失败：" + cause}};
}

// A test digest is sent as one article titled with the notice and an empty address.
std::vector<RoundArticle> postedArticles(const RoundDigest& digest) {
  if (digest.notice.empty()) return digest.articles;
  RoundArticle notice;
  notice.title = digest.notice;
  return {notice};
}

}  // namespace

Delivery PostChannel::deliver(const RoundDigest& digest) const {
  const auto s = settings_.current();
  if (s->postAddress.empty()) return failed("未设置接收数据的页面地址");
  const std::string data = postDataJson(postedArticles(digest));
  const PushReply reply =
      postForm(s->postAddress, "data=" + urlEncode(data, {.keepUnreserved = true}), limit_);
  if (!reply.answered) return failed(reply.failure);
  const std::string answer = replySummary(reply);
  // The HTTP status is not checked; only the marker in the body decides, and the status merely
  // appears in the cause.
  if (reply.body.find(kDeliveredMark) == std::string::npos)
    return failed("回复中没有" + std::string(kDeliveredMark) + "（" + httpStatusText(reply.status) + "）",
                  answer);
  return Delivery{Status::success(), answer, {"已POST提醒"}};
}

}  // namespace zorvqi
