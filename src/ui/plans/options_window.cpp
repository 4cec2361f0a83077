/*
 * Builds the window's plan half on the frame 方案操作外形框, wires the editor, rule panels, rule test,
 * proposer and plan list through references to one another, then lets the optional factory add the
 * options half. prepareOpening runs before each showing: it sets the mode, sizes and places the
 * window, opens the store if needed, and refills the plan list and the option controls. Both the
 * destructor and done stop the proposer and the rule test before the controls they use can go
 * away.
 */
#include "ui/plans/options_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "base/dialogs.h"
#include "base/program_dir.h"
#include "extract/rule_checks.h"
#include "store/database.h"
#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {
namespace {

constexpr int kWindowTop = 5;

std::string gbk(const QString& text) {
  return fromQString(text);
}

}  // namespace

OptionsWindow::OptionsWindow(OptionsWindowServices services, EditorMemory& memory, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("方案与选项设置"));
  setWindowTitle(QStringLiteral("方案 与 选项设置"));
  方案操作外形框 = new QFrame(this);
  方案操作外形框->setObjectName(QStringLiteral("方案操作外形框"));
  方案操作外形框->setGeometry(8, 4, 832, 540);
  方案操作外形框->setAutoFillBackground(true);
  项目列表框 = new QTreeWidget(方案操作外形框);
  项目列表框->setObjectName(QStringLiteral("项目列表框"));
  项目列表框->setGeometry(0, 0, 107, 540);
  controls_ = std::make_unique<PlanEditorControls>(*方案操作外形框);
  createStatusBar();

  // The callback reaches planList_, which is only created further down; loadPlanIntoEditor below
  // runs after that point.
  editor_ = std::make_unique<PlanEditor>(
      *controls_, PlanEditorServices{services_.database, services_.dialogs, memory, services_.status,
                                     [this] { planList_->fillPlanList(); }});
  panels_ = std::make_unique<RulePanels>(*controls_, services_.dialogs);
  ruleTest_ = std::make_unique<RuleTestRunner>(*controls_, *panels_, services_.dialogs,
                                               services_.trustedHosts, &services_.database);
  proposer_ = std::make_unique<PlanProposer>(*controls_, *editor_, *ruleTest_, services_.dialogs,
                                             services_.trustedHosts);
  planList_ = std::make_unique<PlanList>(
      *项目列表框,
      PlanListServices{services_.database, services_.dialogs, *editor_, [this] { loadOptionControls(); }});
  editor_->loadPlanIntoEditor(EditorLoad::New);
  // Made last, after the editor has loaded, and only when a factory is given; without one options_
  // stays null and every use checks it.
  if (services_.optionsHalf) options_ = services_.optionsHalf(*this);
}

OptionsWindow::~OptionsWindow() {
  // The proposal's and the test's threads first: nothing of them may outlive the controls.
  proposer_.reset();
  ruleTest_.reset();
}

void OptionsWindow::createStatusBar() {
  状态条1 = new QStatusBar(this);
  状态条1->setObjectName(QStringLiteral("状态条1"));
  状态条1->setSizeGripEnabled(false);
  状态条1->addWidget(new QLabel(QStringLiteral(" 状态 ")));
  状态条1->addWidget(new QLabel(QStringLiteral("所有的配置变更，将在重启软件后生效！")), 1);
  状态条1->addWidget(new QLabel(QStringLiteral("  ----")));
}

void OptionsWindow::prepareOpening(int mode) {
  mode_ = mode;
  // Modes below kOptionsMode are plan modes: mode 0 with the monitor running warns, mode 3 never
  // does; a missing monitorRunning counts as not running.
  if (mode < kOptionsMode && services_.monitorRunning && services_.monitorRunning()) {
    services_.dialogs.message(
        gbk(QStringLiteral("监控状态可能导致新建、修改、删除方案失败！\r\n\r\n推荐你先‘停止监控’，再编辑")),
        gbk(QStringLiteral("注意")), DialogIcon::Warning, DialogButtons::Ok);
  }
  controls_->正则框->setEditText(toQString(kRuleHintText));
  placeForMode();
  openStoreIfClosed();
  // Only the width is reset to 107; the height stays as it is.
  项目列表框->resize(107, 项目列表框->height());
  planList_->fillPlanList();
  loadOptionControls();
}

void OptionsWindow::placeForMode() {
  // Any mode from 3 up is options mode, 0 to 2 plan mode.
  const bool optionsMode = mode_ >= kOptionsMode;
  setWindowTitle(optionsMode ? QStringLiteral("选项设置") : QStringLiteral("方案操作"));
  setFixedSize(optionsMode ? QSize(713, 466) : QSize(848, 600));
  // In options mode the frame starts at top 460 in a 466-high window; the status bar, raised below
  // at 444 to 466, covers the strip that is left.
  方案操作外形框->move(方案操作外形框->x(), optionsMode ? 460 : 4);
  if (options_) options_->area().setVisible(optionsMode);
  // Raised so the bar stays above the plan frame that now overlaps it.
  状态条1->raise();
  状态条1->setGeometry(0, height() - 22, width(), 22);
  const QWidget* over = parentWidget();
  const QRect area =
      over ? over->geometry()
           : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect());
  // Centred across the parent, or across the primary screen without one: a parent at x 100, 1200
  // wide, and a 713-wide window give x 100 + 487 / 2 = 343. The top is always 5, not taken from
  // the parent.
  move(area.x() + (area.width() - width()) / 2, kWindowTop);
}

void OptionsWindow::openStoreIfClosed() {
  if (services_.database.isOpen()) return;
  if (const Status opened = services_.database.openStore(programFile("zorv.db")); !opened) {
    services_.dialogs.inform(gbk(QStringLiteral("数据库打开失败！\r\n原因：")) + opened.cause());
  }
}

void OptionsWindow::loadOptionControls() {
  QComboBox& categories = *controls_->栏目下拉框;
  categories.clear();
  int position = 1;
  // Without a categories source the combo box stays empty.
  for (const std::string& name : services_.categories ? services_.categories() : std::vector<std::string>{}) {
    // The item data is the 1-based position: the first category carries 1, the second 2.
    categories.addItem(toQString(name), position++);
  }
  categories.setCurrentIndex(categories.count() > 0 ? 0 : -1);
  if (options_) options_->loadOptionControls();
}

void OptionsWindow::proposeForPage(const std::string& address, const std::string& pick) {
  controls_->编辑框_网址->setText(toQString(address));
  proposer_->proposeFromPage(pick);
}

void OptionsWindow::done(int result) {
  // Both are abandoned before QDialog::done closes the window, so a test or proposal waiting for
  // its page is dropped first.
  proposer_->abandon();
  ruleTest_->abandon();
  QDialog::done(result);
}

}  // namespace zorvqi::ui
