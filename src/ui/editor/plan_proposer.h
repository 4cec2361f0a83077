// 按钮_自动生成 of the plan editor: a plan proposed from the page of 监控网址, filled into the
// editor's fields, and the other proposals offered in 候选方案框.
//
// Contract: `proposeFromPage(pick)` (the button: no pick) fetches the page of 编辑框_网址 raw
// with the request the rule test would send (the editor's cookie and headers, the jar's
// cookies while cookiejar选择框 is checked; fetch/page_bytes.h, trusting the hosts
// `trustedHosts` gives), or rendered by zorvqi-render while render选择框 is checked
// (fetch/render_page.h), on a thread of its own while
// this thread keeps running window events under the busy cursor, and proposes plans for it
// (propose/propose_plan.h; `pick`, a title or link address in GBK, keeps the lists holding
// that article). No address: "请先填写监控网址". Nothing fetched or no plan: "自动生成失败：" +
// the cause. Else 候选方案框 lists the proposals best first ("N篇：" + first title) and the
// first is applied: gbk, 采集前, 采集后, 正则框 (placeholder form), tindex框, uindex框 (the id
// index, "0" in look-up mode), 补全框, 备用框, the detection mode, and 编辑框_站名 from the
// page's title when it is empty; then the rule test runs, so the matches show and the save
// opens as after any test. Choosing another entry of 候选方案框 applies that one the same way.
// Every field stays editable; nothing is saved without 按钮_保存配置. A click while a proposal
// waits does nothing; `abandon` (the window closing) drops it without a word.
// The controls, the editor and the test must outlive this object. Thread safety: UI thread only.
#pragma once

#include <QObject>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "propose/propose_plan.h"
#include "ui/editor/editor_controls.h"
#include "ui/editor/rule_test_runner.h"

namespace zorvqi {
class Dialogs;
}

namespace zorvqi::ui {

class PlanEditor;

class PlanProposer : public QObject {
 public:
  PlanProposer(PlanEditorControls& controls, PlanEditor& editor, RuleTestRunner& ruleTest, Dialogs& dialogs,
               TrustedHosts trustedHosts);
  ~PlanProposer() override;
  PlanProposer(const PlanProposer&) = delete;
  PlanProposer& operator=(const PlanProposer&) = delete;

  void proposeFromPage(const std::string& pick = {});
  void abandon();
  const std::vector<Proposal>& proposals() const { return proposals_; }

 private:
  struct Job;

  // The proposals for the page, or nothing when the wait was abandoned.
  std::unique_ptr<PageProposals> proposeOnThread(const std::string& url, const std::string& pick);
  void offer(PageProposals found);
  void apply(int index);
  void joinJob();

  PlanEditorControls& c_;
  PlanEditor& editor_;
  RuleTestRunner& ruleTest_;
  Dialogs& dialogs_;
  TrustedHosts trustedHosts_;
  std::vector<Proposal> proposals_;
  std::string pageTitle_;
  bool busy_ = false;
  bool abandoned_ = false;
  std::shared_ptr<Job> job_;
  std::thread thread_;
};

}  // namespace zorvqi::ui
