/*
 * Sends a round's push as one form POST to the push address, reading the settings slot afresh on
 * each delivery. A digest with a notice is a test and sends that notice as both title and content.
 * Otherwise the title counts the stored articles and the content lists them. Only an answered 2xx
 * counts as delivered.
 */
#include "notify/wechat_channel.h"

#include "notify/push_request.h"
#include "text/number.h"
#include "text/url_encode.h"

namespace zorvqi {
namespace {

std::string gbkFormValue(const std::string& gbk) {
  return urlEncode(gbk, {.keepUnreserved = true, .throughUtf8 = true});
}

}  // namespace

// Each article adds a line that starts with "\r\n", so the text opens with a line break. No
// articles give empty text.
std::string wechatText(const RoundDigest& digest) {
  std::string text;
  for (const RoundArticle& article : digest.articles)
    text += "\r\n* %[" + article.title + "%]%(" + article.address + "%)";
  return text;
}

Delivery WechatChannel::deliver(const RoundDigest& digest) const {
  const auto s = settings_.current();
  if (s->pushServer.empty()) {
    const std::string cause = "未设置推送服务器";
    return Delivery{Status::failure(cause), cause, {"微信提醒未发送：" + cause}};
  }
  const bool test = !digest.notice.empty();
  const std::string title = test ? digest.notice : "发现 " + decimalText(digest.storedCount) + " 篇新文章";
  const std::string content = test ? digest.notice : wechatText(digest);
  const PushReply reply =
      postForm(s->pushAddress, "title=" + gbkFormValue(title) + "&content=" + gbkFormValue(content), limit_);
  if (reply.answered && reply.status >= 200 && reply.status < 300)
    return Delivery{Status::success(), replySummary(reply), {"已发微信提醒"}};
  // An unanswered request reports the transport failure; an answered non-2xx reports the HTTP
  // status text.
  const std::string cause = reply.answered ? httpStatusText(reply.status) : reply.failure;
  return Delivery{
      Status::failure(cause), reply.answered ? replySummary(reply) : cause, {"微信提醒失败：" + cause}};
}

}  // namespace zorvqi
