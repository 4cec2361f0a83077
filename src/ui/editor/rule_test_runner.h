// The rule test of the plan editor (按钮_测试配置): the editor's fields run against the live
// page, before anything is saved, with every match and field shown.
//
// Contract: `runRuleTest`, in this order:
// 1. The rule comes from 规则编辑框 while the advanced rule page shows (a line break in it is
//    refused, "有空行，请先处理"), else from 正则框.
// 2. Header text of ua框 asking for a coding ("accept-encoding", any case) without a usable
//    gzip.dll: the line is disarmed in ua框, the user is told, the test ends.
// 3. Special characters: the Yes/No/Cancel question (extract/rule_checks.h); Cancel ends.
// 4. The rule as checked goes back into 正则框.
// 5. The test proper (extract/rule_test.h): the rule is read again (规则编辑框 while its page
//    shows), the source is 测试编辑框 when 调试框源码 is checked, else the page fetched as
//    the monitor fetches it (trusting the certificates of the hosts `trustedHosts` gives at
//    the click; rendered by zorvqi-render while render选择框 is checked, fetch/render_page.h;
//    with cookiejar选择框 checked and a jar store given, sending the jar's cookies for the
//    page's host and writing back what the site set, store/cookie_jar.h), on a thread of its
//    own while this thread keeps running window events,
//    under the busy cursor, 测试编辑框 reading "正在获取页面…". A refused source ends with its
//    message, followed by the fetch's cause when it had one ("\r\n原因：" + cause). The
//    region goes into 测试编辑框 once (with 调试框源码 checked only once the rule has run),
//    cut to its first 200 KB with a note when longer. No rule yet: the hint message. Else the
//    list is emptied; no match: its message; matches: 分组框1 is enabled, one column
//    "索引 [n] 内容" (120 wide) per field 0..G, 按钮_保存配置 enabled when tindex框 is not
//    empty, one row per match (the title field decoded while 解码选择框 is on with a mode of
//    1 or more), column 0 at width 0, and "成功取到　n条文章！", followed by
//    "匹配数超过 100000，其余忽略" on a line of its own when matches were ignored.
// A click while a test waits for its page does nothing. `abandon` (the window closing) ends
// the wait at once: the fetch is cancelled and its result dropped, with no message and
// nothing written. The destructor abandons a running test and waits for its thread.
// The controls, panels and dialogs must outlive this object. Thread safety: UI thread only.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "plans/rule_test_fields.h"
#include "ui/editor/editor_controls.h"

namespace zorvqi {
class Database;
class Dialogs;
}  // namespace zorvqi

namespace zorvqi::ui {

class RulePanels;

using TrustedHosts = std::function<std::vector<std::string>()>;

class RuleTestRunner : public QObject {
 public:
  // Without `trustedHosts` no host's certificate is taken as it is; without `jarStore` the
  // test sends no cookie of the jar.
  RuleTestRunner(PlanEditorControls& controls, const RulePanels& panels, Dialogs& dialogs,
                 TrustedHosts trustedHosts, Database* jarStore = nullptr);
  ~RuleTestRunner() override;
  RuleTestRunner(const RuleTestRunner&) = delete;
  RuleTestRunner& operator=(const RuleTestRunner&) = delete;

  void runRuleTest();
  void abandon();
  // The page request the editor's fields make, as the test sends it (cookie, headers, the
  // jar's cookies when its box is checked); the plan proposal fetches through it too.
  PageRequest editorPageRequest() const { return testRequest(editorFields()); }
  bool testing() const { return testing_; }

 private:
  struct Fetch;

  std::string ruleSource() const;
  bool checksPassed();
  RuleTestFields editorFields() const;
  // The page's text, or nothing when the wait was abandoned; `cause` why the fetch fell short.
  std::optional<std::string> fetchSource(const RuleTestFields& fields, std::string& cause);
  PageRequest testRequest(const RuleTestFields& fields) const;
  void showOutcome(const RuleTestOutcome& outcome, bool debugSource, const std::string& fetchCause);
  void showMatches(const RuleTestOutcome& outcome);
  void joinFetch();

  PlanEditorControls& c_;
  const RulePanels& panels_;
  Dialogs& dialogs_;
  TrustedHosts trustedHosts_;
  Database* jarStore_;
  bool testing_ = false;
  bool abandoned_ = false;
  std::shared_ptr<Fetch> fetch_;
  std::thread fetchThread_;
};

}  // namespace zorvqi::ui
