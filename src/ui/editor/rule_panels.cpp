/*
 * Drives the panel 解码外形框 and its tab 解码选择夹. Page 0 picks a title decoding from a sample in 编辑框3,
 * and page 1 edits the rule in 规则编辑框. A left click on 标签16, caught by the event filter, opens the
 * rule page, and 解码选择框 opens the decoding page. 按钮2 and 按钮3 confirm or cancel whichever page
 * shows. showPanel sizes the panel for each page, and the rule test asks advancedPageShowing where
 * to read the rule.
 */
#include "ui/editor/rule_panels.h"

#include <QMouseEvent>

#include "base/dialogs.h"
#include "extract/normalise_source.h"
#include "extract/rule_checks.h"
#include "text/decode_choice.h"
#include "ui/editor/box_text.h"
#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {
namespace {

constexpr int kDecodingPage = 0;
constexpr int kRulePage = 1;

}  // namespace

RulePanels::RulePanels(PlanEditorControls& controls, Dialogs& dialogs) : c_(controls), dialogs_(dialogs) {
  c_.标签16->installEventFilter(this);
  connect(c_.按钮4, &QPushButton::clicked, this, &RulePanels::filterSymbols);
  connect(c_.解码选择框, &QCheckBox::clicked, this, &RulePanels::decodeBoxClicked);
  connect(c_.编辑框3, &QLineEdit::textChanged, this, &RulePanels::showPreviews);
  connect(c_.按钮2, &QPushButton::clicked, this, &RulePanels::confirm);
  connect(c_.按钮3, &QPushButton::clicked, this, &RulePanels::cancel);
}

bool RulePanels::eventFilter(QObject* watched, QEvent* event) {
  // Only a left-button release on 标签16 acts; the event is never consumed, since the base filter is
  // always returned.
  if (watched == c_.标签16 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    openAdvancedPage();
  }
  return QObject::eventFilter(watched, event);
}

bool RulePanels::advancedPageShowing() const {
  // isVisibleTo the group box follows the panel's own show and hide state, even when an ancestor
  // is hidden.
  return c_.解码外形框->isVisibleTo(c_.分组框采集项) && c_.解码选择夹->currentIndex() == kRulePage;
}

void RulePanels::showPanel(int width, int tabWidth) {
  // Both pages share left 86, top 10 and height 216; only the widths differ, 460/454 for the rule
  // page and 289/282 for decoding.
  c_.解码外形框->setGeometry(86, 10, width, 216);
  c_.解码选择夹->resize(tabWidth, c_.解码选择夹->height());
  c_.解码外形框->show();
  // Raised so the panel covers the fields it is placed over.
  c_.解码外形框->raise();
}

void RulePanels::openAdvancedPage() {
  c_.解码选择夹->setCurrentIndex(kRulePage);
  c_.透明标签_高级规则提示->resize(440, c_.透明标签_高级规则提示->height());
  c_.规则编辑框->resize(446, c_.规则编辑框->height());
  showPanel(460, 454);
  const std::string rule = lineText(*c_.正则框);
  // The hint text in 正则框 is not copied, so 规则编辑框 keeps what it held.
  if (!holdsNoRule(rule)) setBoxText(*c_.规则编辑框, rule);
  // Re-enabled at each opening; filterSymbols disables it after one pass.
  c_.按钮4->setEnabled(true);
}

void RulePanels::filterSymbols() {
  setBoxText(*c_.规则编辑框, normaliseSource(boxText(*c_.规则编辑框)));
  c_.按钮4->setEnabled(false);
}

void RulePanels::decodeBoxClicked(bool checked) {
  c_.解码选择夹->setCurrentIndex(kDecodingPage);
  if (checked) {
    showPanel(289, 282);
    return;
  }
  c_.解码外形框->hide();
}

void RulePanels::showPreviews() {
  const std::array<std::string, 3> previews = decodePreviews(lineText(*c_.编辑框3));
  c_.bm1->setText(toQString(previews[0]));
  c_.bm2->setText(toQString(previews[1]));
  c_.bm3->setText(toQString(previews[2]));
}

int RulePanels::chosenDecoding() const {
  const QRadioButton* buttons[] = {c_.bm1, c_.bm2, c_.bm3, c_.bm4};
  // bm1 to bm4 give modes 1 to 4, and the first checked button wins; with none checked the result
  // is 0.
  for (int i = 0; i < 4; ++i) {
    if (buttons[i]->isChecked()) return i + 1;
  }
  return 0;
}

void RulePanels::confirm() {
  // The rule page copies its text back unchecked; the rule test does the checks.
  if (c_.解码选择夹->currentIndex() == kRulePage) {
    c_.正则框->setEditText(toQString(boxText(*c_.规则编辑框)));
    c_.解码外形框->hide();
    return;
  }
  confirmDecoding();
}

void RulePanels::confirmDecoding() {
  const DecodeChoice choice = confirmDecodeChoice(chosenDecoding(), lineText(*c_.编辑框3));
  // On a refusal the panel stays open, so another mode can be picked.
  if (choice.outcome == DecodeChoiceOutcome::Refused) {
    dialogs_.message(kDecodeRefusedText, kDecodeRefusedTitle, DialogIcon::None, DialogButtons::Ok);
    return;
  }
  // Any other outcome hides the panel and leaves 转码标签 and 解码选择框 as they are.
  if (choice.outcome == DecodeChoiceOutcome::Accepted) {
    c_.转码标签->setText(QString::number(choice.mode));
    c_.解码选择框->setChecked(true);
  }
  c_.解码外形框->hide();
}

void RulePanels::cancel() {
  // Only the decoding page unchecks its box; cancelling the rule page leaves 解码选择框 alone.
  if (c_.解码选择夹->currentIndex() == kDecodingPage) c_.解码选择框->setChecked(false);
  c_.解码外形框->hide();
}

}  // namespace zorvqi::ui
