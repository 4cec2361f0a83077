/*
 * Runs a rule test from the editor's fields. It checks the rule and headers, then takes the source
 * from 测试编辑框 or from the page, fetched or rendered on a worker thread. It runs the test steps and
 * shows the outcome in 测试编辑框, 测试列表框 and a message. runRuleTest holds testing_ for the whole run,
 * because fetchSource runs window events while it waits and a second click or abandon can arrive
 * then. The Fetch record is shared with the worker; abandon sets abandoned_ and cancels it, so the
 * wait returns nothing. When the jar is used, the cookies the site set are written back after a
 * completed fetch.
 */
#include "ui/editor/rule_test_runner.h"

#include <atomic>
#include <chrono>

#include "base/cancel_flag.h"
#include "base/dialogs.h"
#include "base/event_pump.h"
#include "base/gzip_module.h"
#include "extract/find_matches.h"
#include "extract/rule_checks.h"
#include "fetch/fetch_report.h"
#include "fetch/render_page.h"
#include "fetch/request_address.h"
#include "store/cookie_jar.h"
#include "text/gbk_string.h"
#include "text/number.h"
#include "ui/editor/box_text.h"
#include "ui/editor/rule_panels.h"
#include "ui/qtsupport/busy_cursor.h"
#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {
namespace {

// Longer than both HTTP stacks' limits together: the fetch always ends first.
constexpr std::chrono::minutes kFetchWaitLimit{5};
constexpr int kFieldColumnWidth = 120;
// A page of megabytes on one line takes a wrapping box many seconds to lay out.
constexpr std::size_t kPreviewBytes = 200 * 1024;

// The region as 测试编辑框 shows it: whole, or its first 200 KB (cut at a character) and a note.
std::string regionPreview(const std::string& region) {
  // A region within the limit is shown whole, without a note.
  if (region.size() <= kPreviewBytes) return region;
  std::size_t cut = 0;
  // The walk goes by whole GBK characters, so a character is never split: a two-byte character
  // starting at byte 204799 gives next 204801, beyond the 204800 limit, so the cut stays at
  // 204799.
  while (cut < region.size()) {
    const std::size_t next = cut + gbkCharLength(region, cut);
    if (next > kPreviewBytes) break;
    cut = next;
  }
  const QString note =
      QStringLiteral("\r\n……（源码共 %1 KB，这里只显示前 200 KB）").arg(region.size() / 1024);
  return region.substr(0, cut) + fromQString(note);
}

QString fieldColumnTitle(int n) {
  return QStringLiteral("索引 [") + QString::number(n) + QStringLiteral("] 内容");
}

}  // namespace

// report is written before done is stored, so the UI thread reads report only after it has seen
// done.
struct RuleTestRunner::Fetch {
  CancelFlag flag;
  std::atomic<bool> done{false};
  FetchReport report;
};

RuleTestRunner::RuleTestRunner(PlanEditorControls& controls, const RulePanels& panels, Dialogs& dialogs,
                               TrustedHosts trustedHosts, Database* jarStore)
    : c_(controls),
      panels_(panels),
      dialogs_(dialogs),
      trustedHosts_(std::move(trustedHosts)),
      jarStore_(jarStore) {
  connect(c_.按钮_测试配置, &QPushButton::clicked, this, &RuleTestRunner::runRuleTest);
}

RuleTestRunner::~RuleTestRunner() {
  // Abandoning first cancels a running fetch, so the join does not wait for the fetch to finish by
  // itself.
  abandon();
  joinFetch();
}

void RuleTestRunner::abandon() {
  abandoned_ = true;
  if (fetch_) fetch_->flag.cancel();
}

void RuleTestRunner::joinFetch() {
  if (fetchThread_.joinable()) fetchThread_.join();
}

void RuleTestRunner::runRuleTest() {
  // fetchSource runs window events while it waits, so a second click can arrive; testing_ turns it
  // away.
  if (testing_) return;
  testing_ = true;
  // Cleared so an abandon from an earlier test does not end this one at once.
  abandoned_ = false;
  if (checksPassed()) {
    const RuleTestFields fields = editorFields();
    const bool debugSource = c_.调试框源码->isChecked();
    std::string fetchCause;
    // With 调试框源码 checked, the box's own text is the source and nothing is fetched.
    const std::optional<std::string> source =
        debugSource ? boxText(*c_.测试编辑框) : fetchSource(fields, fetchCause);
    // No source means the wait was abandoned or ran out of time, and nothing is shown.
    if (source) showOutcome(runRuleTestSteps(ruleTestInput(fields, *source)), debugSource, fetchCause);
  }
  testing_ = false;
}

std::string RuleTestRunner::ruleSource() const {
  // Read at each call, so it follows whether the rule page shows at that moment.
  return panels_.advancedPageShowing() ? boxText(*c_.规则编辑框) : lineText(*c_.正则框);
}

bool RuleTestRunner::checksPassed() {
  const std::string rule = ruleSource();
  // A line break is refused only in a rule read from the rule page.
  if (panels_.advancedPageShowing() && hasLineBreak(rule)) {
    dialogs_.message(kEmptyLineText, kEmptyLineTitle, DialogIcon::None, DialogButtons::Ok);
    return false;
  }
  const std::string headers = boxText(*c_.ua框);
  // The coding line is disarmed in ua框 before returning, so the next test passes this check.
  if (headersNeedGzipModule(headers) && !gzipModulePresent()) {
    setBoxText(*c_.ua框, headersWithoutEncoding(headers));
    dialogs_.inform(kNoGzipModuleMessage);
    return false;
  }
  const std::optional<std::string> checked = prepareRuleForTest(rule, dialogs_);
  // Nothing back means the special-character question was cancelled.
  if (!checked) return false;
  // The checked rule replaces 正则框's text before the fields are read for the test.
  c_.正则框->setEditText(toQString(*checked));
  return true;
}

RuleTestFields RuleTestRunner::editorFields() const {
  RuleTestFields fields;
  fields.url = lineText(*c_.编辑框_网址);
  fields.gbk = c_.gbk->isChecked();
  fields.startMarker = lineText(*c_.采集前);
  fields.endMarker = lineText(*c_.采集后);
  fields.cookie = lineText(*c_.cookie框);
  fields.headers = boxText(*c_.ua框);
  fields.post = c_.post选择框->isChecked();
  fields.postData = lineText(*c_.POST数据框);
  fields.rule = ruleSource();
  // Judged on 正则框 even when the rule itself comes from 规则编辑框.
  fields.ruleWritten = !holdsNoRule(lineText(*c_.正则框));
  fields.titleField = textToInt32(lineText(*c_.tindex框));
  // 转码标签 counts only while 解码选择框 is checked; otherwise the mode is 0.
  fields.decodeMode = c_.解码选择框->isChecked() ? textToInt32(fromQString(c_.转码标签->text())) : 0;
  return fields;
}

std::optional<std::string> RuleTestRunner::fetchSource(const RuleTestFields& fields, std::string& cause) {
  // A thread left from an abandoned or timed-out fetch is joined before fetchThread_ is assigned,
  // because assigning to a joinable std::thread terminates the program.
  joinFetch();
  // Kept so that an abandoned or timed-out wait can put the box back as it was.
  const QString before = c_.测试编辑框->toPlainText();
  c_.测试编辑框->setPlainText(QStringLiteral("正在获取页面…"));
  const BusyCursor busy;
  fetch_ = std::make_shared<Fetch>();
  const PageRequest request = testRequest(fields);
  const bool render = c_.render选择框->isChecked();
  // The thread holds its own shared_ptr to the fetch and a copy of the request, so both live on if
  // the wait gives up.
  fetchThread_ = std::thread([fetch = fetch_, request, render] {
    const ScopedThreadCancelFlag scoped(&fetch->flag);
    fetch->report = render ? renderPageWithReport(request) : fetchPageWithReport(request);
    fetch->done.store(true);
    wakeAllWaits();
  });
  const std::shared_ptr<Fetch> fetch = fetch_;
  // Window events keep running until the fetch is done, abandon is called, or kFetchWaitLimit
  // passes.
  threadPump().waitUntil([this, &fetch] { return fetch->done.load() || abandoned_; },
                         SteadyClock::now() + kFetchWaitLimit);
  // A timed-out fetch is handled like an abandoned one: it is cancelled, the box is restored and
  // no message is shown.
  if (abandoned_ || !fetch->done.load()) {
    fetch->flag.cancel();
    c_.测试编辑框->setPlainText(before);  // an abandoned test leaves the window as it was
    return std::nullopt;
  }
  if (request.useCookieJar) {
    // A session the site renewed stays fresh for the plan's own runs; a failed write only
    // leaves the jar as it was.
    writeBackJarCookies(*jarStore_, request.jarCookies, fetch->report.jarCookiesAfter);
  }
  // The text is returned even when the fetch fell short; the cause goes along and is shown if the
  // region is refused.
  cause = fetch->report.cause;
  return std::move(fetch->report.text);
}

PageRequest RuleTestRunner::testRequest(const RuleTestFields& fields) const {
  PageRequest request = ruleTestRequest(fields);
  if (trustedHosts_) request.trustedHosts = trustedHosts_();
  // The jar needs both a store and the checked box; it sends the cookies stored for the host of
  // the request's address.
  if (jarStore_ && c_.cookiejar选择框->isChecked()) {
    request.useCookieJar = true;
    request.jarCookies = jarCookiesForHost(*jarStore_, addressHost(winHttpAddress(request.url)));
  }
  return request;
}

void RuleTestRunner::showOutcome(const RuleTestOutcome& outcome, bool debugSource,
                                 const std::string& fetchCause) {
  if (outcome.step == RuleTestStep::RegionRefused) {
    // The box is emptied only when it was not itself the source.
    if (!debugSource) c_.测试编辑框->clear();
    dialogs_.inform(fetchCause.empty()
                        ? outcome.message
                        : outcome.message + fromQString(QStringLiteral("\r\n原因：")) + fetchCause);
    return;
  }
  // The source box is written once: before the hint when the page was fetched, after the
  // rule ran when the box itself was the source.
  if (!debugSource || outcome.step != RuleTestStep::NeedsRule)
    setBoxText(*c_.测试编辑框, regionPreview(outcome.region));
  if (outcome.step == RuleTestStep::NeedsRule) {
    dialogs_.message(outcome.message, outcome.title, DialogIcon::None, DialogButtons::Ok);
    return;
  }
  c_.测试列表框->clear();
  // Columns go back to 0, so a test without matches leaves the list empty.
  c_.测试列表框->setColumnCount(0);
  if (outcome.step == RuleTestStep::Matched) showMatches(outcome);
  // A capped outcome adds the too-many-matches line to the message.
  dialogs_.inform(outcome.capped ? outcome.message + "\r\n" + std::string(kTooManyMatchesMessage)
                                 : outcome.message);
}

void RuleTestRunner::showMatches(const RuleTestOutcome& outcome) {
  // 分组框1 is enabled only here, when there are matches.
  c_.分组框1->setEnabled(true);
  QStringList titles;
  // A group count G gives G+1 columns, column 0 being the whole match: G = 2 gives 索引 [0] to 索引
  // [2].
  for (int n = 0; n <= outcome.groupCount; ++n) titles << fieldColumnTitle(n);
  c_.测试列表框->setColumnCount(static_cast<int>(titles.size()));
  c_.测试列表框->setHeaderLabels(titles);
  for (int n = 0; n <= outcome.groupCount; ++n) c_.测试列表框->setColumnWidth(n, kFieldColumnWidth);
  // Saving opens only when a title index is given.
  if (!c_.tindex框->text().isEmpty()) c_.按钮_保存配置->setEnabled(true);
  QList<QTreeWidgetItem*> rows;
  rows.reserve(static_cast<qsizetype>(outcome.rows.size()));
  for (const std::vector<std::string>& cells : outcome.rows) {
    QStringList texts;
    for (const std::string& cell : cells) texts << toQString(cell);
    rows.push_back(new QTreeWidgetItem(texts));
  }
  c_.测试列表框->addTopLevelItems(rows);
  // Column 0, the whole match, is hidden by width 0, which overrides the 120 set above.
  c_.测试列表框->setColumnWidth(0, 0);
}

}  // namespace zorvqi::ui
