/*
 * Builds the two HTML pages of the companion service as UTF-8 strings. The news page is assembled
 * wholly in GBK (version notes, monitor counts and any failing plans) and converted once at the
 * end. The QR page mixes fixed GBK texts, converted piece by piece, with an address that already
 * arrives as UTF-8. Both share one head with inline styles and one closing tail.
 */
#include "companion/companion_pages.h"

#include "companion/companion_addresses.h"
#include "companion/html_escape.h"
#include "companion/qr_svg.h"
#include "text/charset.h"

namespace zorvqi {

namespace {

// Page texts are written here as GBK like every text of the core and served as UTF-8.
std::string pageHead(std::string_view titleGbk) {
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + gbkToUtf8(titleGbk) +
         "</title><style>body{font-family:sans-serif;font-size:13px;margin:12px;color:#333}"
         "h3{margin:0 0 8px}li{margin:2px 0}.addr{word-break:break-all}</style></head><body>";
}

constexpr std::string_view kPageTail = "</body></html>";

// The plans that keep failing, each with its cause and since when; nothing when none does.
std::string failingPlansGbk(const std::vector<FailingPlan>& plans) {
  // With no failing plans the whole section, heading included, is left out.
  if (plans.empty()) return {};
  std::string list = "<p>连续失败的方案：</p><ul>";
  for (const FailingPlan& plan : plans)
    list += "<li>" + escapeHtml(plan.name) + "：" + escapeHtml(plan.cause) + "（自 " +
            escapeHtml(plan.since) + "）</li>";
  return list + "</ul>";
}

std::string summaryListGbk(const MonitorSummary& summary) {
  // An empty time means no round has finished yet, so a fixed notice takes its place.
  const std::string lastRound =
      summary.lastRoundTime.empty() ? std::string("尚未运行") : summary.lastRoundTime;
  return "<ul><li>监控方案：" + std::to_string(summary.plansWatched) + " 个</li><li>今日（本次运行）入库：" +
         std::to_string(summary.articlesToday) + " 篇</li><li>上一轮完成：" + escapeHtml(lastRound) +
         "</li></ul>" + failingPlansGbk(summary.failingPlans);
}

std::string versionNewsGbk() {
  return "<h3>汐昙监控系统 " + std::string(kProgramVersion) +
         "</h3><p>本版新内容：</p><ul><li>方案可按栏目勾选，一键提取立即执行一轮。</li>"
         "<li>"
         "新文章出现在屏幕右上角的弹窗列表里，鼠标离开后六秒自动清空（选项设置里勾选“弹出的消息窗不自动关闭”"
         "则一直保留）；"
         "右击弹窗上的控制球可换配色、显示边框。</li>"
         "<li>也可用声音、托盘图标、邮件和网页推送提醒。</li>"
         "<li>文章地址可生成二维码，用手机扫码阅读。</li></ul>";
}

}  // namespace

std::string newsPageHtml(const MonitorSummary& summary) {
  return pageHead("汐昙监控系统") +
         gbkToUtf8(versionNewsGbk() + "<p>监控概况：</p>" + summaryListGbk(summary)) + std::string(kPageTail);
}

std::string qrPageHtml(std::string_view valueUtf8) {
  const std::string value = utf16ToUtf8(utf8ToUtf16(valueUtf8));
  std::string body;
  if (value.empty()) {
    body = gbkToUtf8("<p>没有要生成二维码的地址。</p>");
  } else if (const auto svg = qrCodeSvg(value)) {
    // The SVG and the escaped value are UTF-8 already, so they are joined after the GBK texts are
    // converted and never pass through gbkToUtf8.
    body = "<div>" + *svg + "</div><p class=\"addr\">" + escapeHtml(value) + "</p>";
  } else {
    // qrCodeSvg gave nothing, but the address is still shown, escaped, beneath the notice.
    body = gbkToUtf8("<p>地址太长，无法生成二维码：</p>") + "<p class=\"addr\">" + escapeHtml(value) + "</p>";
  }
  return pageHead("二维码") + body + std::string(kPageTail);
}

}  // namespace zorvqi
