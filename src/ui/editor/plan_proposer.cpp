/*
 * Fetches the page at 编辑框_网址 on a worker thread, raw through the rule test's page request or
 * rendered, and proposes plans from its bytes, then fills the editor with the best one.
 * proposeFromPage turns away re-entry with busy_, proposeOnThread starts the thread and runs
 * window events until the job ends or abandon is called, offer lists the proposals in 候选方案框 and
 * apply writes one into the fields and reruns the rule test. The Job is shared by both threads, so
 * it lives until the last of them lets go; the destructor abandons and joins the thread.
 */
#include "ui/editor/plan_proposer.h"

#include <atomic>
#include <chrono>

#include "base/cancel_flag.h"
#include "base/dialogs.h"
#include "base/event_pump.h"
#include "fetch/page_bytes.h"
#include "fetch/render_page.h"
#include "ui/editor/box_text.h"
#include "ui/editor/plan_editor.h"
#include "ui/editor/rule_test_runner.h"
#include "ui/qtsupport/busy_cursor.h"
#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {
namespace {

// Longer than a fetch's own limit and a proposal's work together: the job always ends first.
constexpr std::chrono::minutes kJobWaitLimit{5};
// At most this many proposals are asked for, so 候选方案框 lists no more than five.
constexpr std::size_t kProposalsOffered = 5;

std::string gbk(const QString& text) {
  return fromQString(text);
}

// The article count, then the first article's title: 12 articles first titled "X" give "12篇：X";
// with no articles the title part is empty.
QString candidateCaption(const Proposal& proposal) {
  const QString first = proposal.articles.empty() ? QString() : toQString(proposal.articles.front().title);
  return QString::number(proposal.articles.size()) + QStringLiteral("篇：") + first;
}

// A page built by script, as the renderer leaves it: UTF-8 HTML at its final address.
PageBytes renderedPageBytes(const PageRequest& request) {
  RenderedHtml rendered = renderHtml(request);
  // A render failure gives empty bytes and the renderer's cause, so the worker's empty-bytes check
  // reports it.
  if (!rendered.cause.empty()) return {{}, request.url, {}, std::move(rendered.cause)};
  // An empty final address falls back to the address that was requested.
  std::string address = rendered.finalAddress.empty() ? request.url : std::move(rendered.finalAddress);
  return {std::move(rendered.html), std::move(address), "text/html; charset=utf-8", {}};
}

}  // namespace

// done is stored only after found is written, so the UI thread reads found only once it has seen
// done; flag lets the wait cancel the work.
struct PlanProposer::Job {
  CancelFlag flag;
  std::atomic<bool> done{false};
  PageProposals found;
};

PlanProposer::PlanProposer(PlanEditorControls& controls, PlanEditor& editor, RuleTestRunner& ruleTest,
                           Dialogs& dialogs, TrustedHosts trustedHosts)
    : c_(controls),
      editor_(editor),
      ruleTest_(ruleTest),
      dialogs_(dialogs),
      trustedHosts_(std::move(trustedHosts)) {
  connect(c_.按钮_自动生成, &QPushButton::clicked, this, [this] { proposeFromPage(); });
  connect(c_.候选方案框, &QComboBox::activated, this, [this](int index) { apply(index); });
}

PlanProposer::~PlanProposer() {
  // Abandoning first cancels a running fetch, so the join does not wait for the fetch to finish by
  // itself.
  abandon();
  joinJob();
}

void PlanProposer::abandon() {
  abandoned_ = true;
  if (job_) job_->flag.cancel();
}

void PlanProposer::joinJob() {
  if (thread_.joinable()) thread_.join();
}

void PlanProposer::proposeFromPage(const std::string& pick) {
  // The event pump in proposeOnThread lets the button be clicked again while a proposal waits;
  // busy_ turns such a click away.
  if (busy_) return;
  const std::string url = lineText(*c_.编辑框_网址);
  if (url.empty()) {
    dialogs_.inform(gbk(QStringLiteral("请先填写监控网址")));
    return;
  }
  busy_ = true;
  // Cleared so an abandon from an earlier wait does not end this one at once.
  abandoned_ = false;
  std::unique_ptr<PageProposals> found = proposeOnThread(url, pick);
  busy_ = false;
  // No result means the wait was abandoned or ran out of time; it is dropped without a message.
  if (!found) return;
  if (!found->status) {
    dialogs_.inform(gbk(QStringLiteral("自动生成失败：")) + found->status.cause());
    return;
  }
  offer(std::move(*found));
}

std::unique_ptr<PageProposals> PlanProposer::proposeOnThread(const std::string& url,
                                                             const std::string& pick) {
  // A thread left from an abandoned or timed-out job is joined before thread_ is assigned, because
  // assigning to a joinable std::thread terminates the program.
  joinJob();
  job_ = std::make_shared<Job>();
  PageRequest request = ruleTest_.editorPageRequest();
  request.url = url;
  if (trustedHosts_) request.trustedHosts = trustedHosts_();
  const bool render = c_.render选择框->isChecked();
  // The lambda holds its own shared_ptr to the job, so the job lives on after the wait gives up
  // and job_ is replaced.
  thread_ = std::thread([job = job_, request = std::move(request), pick, render] {
    const ScopedThreadCancelFlag scoped(&job->flag);
    const PageBytes page = render ? renderedPageBytes(request) : fetchPageBytes(request);
    // Empty bytes count as failure, and the fetch's cause becomes the status.
    if (page.bytes.empty()) {
      job->found.status = Status::failure(page.cause);
    } else {
      job->found =
          proposePlans(ProposeRequest{page.bytes, page.address, page.contentType, pick, kProposalsOffered});
    }
    job->done.store(true);
    wakeAllWaits();
  });
  const BusyCursor busy;
  const std::shared_ptr<Job> job = job_;
  // Window events keep running on this thread until the job is done, abandon is called, or
  // kJobWaitLimit passes.
  threadPump().waitUntil([this, &job] { return job->done.load() || abandoned_; },
                         SteadyClock::now() + kJobWaitLimit);
  // After a time-out or an abandon the job is cancelled and left to its thread, which is joined at
  // the next proposal or in the destructor.
  if (abandoned_ || !job->done.load()) {
    job->flag.cancel();
    return nullptr;
  }
  // done was seen true, so the worker no longer touches found and it can be moved out.
  return std::make_unique<PageProposals>(std::move(job->found));
}

void PlanProposer::offer(PageProposals found) {
  proposals_ = std::move(found.proposals);
  pageTitle_ = std::move(found.pageTitle);
  c_.候选方案框->clear();
  for (const Proposal& proposal : proposals_) c_.候选方案框->addItem(candidateCaption(proposal));
  // Index 0 is the best proposal; with no proposals apply returns at once and the list stays
  // empty.
  apply(0);
}

void PlanProposer::apply(int index) {
  // Guards against the index -1 and against an index past the proposals.
  if (index < 0 || static_cast<std::size_t>(index) >= proposals_.size()) return;
  c_.候选方案框->setCurrentIndex(index);
  const ProposedPlan& plan = proposals_[static_cast<std::size_t>(index)].plan;
  c_.gbk->setChecked(plan.gbk);
  c_.采集前->setText(toQString(plan.startMarker));
  c_.采集后->setText(toQString(plan.endMarker));
  c_.正则框->setEditText(toQString(plan.rule));
  c_.tindex框->setText(QString::number(plan.titleField));
  c_.uindex框->setText(QString::number(plan.idField));
  c_.补全框->setText(toQString(plan.urlTemplate));
  c_.备用框->setText(toQString(plan.extraTemplate));
  // Set through the editor, so the radios and uindex框's enabled state follow the mode.
  editor_.setDetectionMode(plan.detectMode);
  // A site name the user already typed is kept.
  if (c_.编辑框_站名->text().isEmpty()) c_.编辑框_站名->setText(toQString(pageTitle_));
  // The test shows the matches and, as after any test, may enable saving.
  ruleTest_.runRuleTest();
}

}  // namespace zorvqi::ui
