/*
 * Gives PlanEditorControls their behaviour: focus tips, the detection mode, the POST switch, the
 * placeholder menu, and loading and saving plans. loadPlanIntoEditor either clears the fields for
 * a new plan or fills them from a stored plan; a copy keeps id 0, so saving it inserts a new row.
 * savePlan gathers the fields into PlanValues, stores them, writes the two plan options for the
 * saved id, and then resets the editor. The detection mode lives in services_.memory, shared
 * beyond this window, and setDetectionMode keeps it and the radios in step.
 */
#include "ui/editor/plan_editor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <algorithm>

#include "base/dialogs.h"
#include "extract/rule_checks.h"
#include "extract/rule_syntax.h"
#include "plans/plan_save.h"
#include "plans/stored_plan.h"
#include "store/database.h"
#include "store/plan.h"
#include "store/plan_fields.h"
#include "store/plan_options.h"
#include "text/number.h"
#include "ui/editor/box_text.h"
#include "ui/editor/editor_tips.h"
#include "ui/qtsupport/open_external.h"
#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {

// This single header line is what resetForNewPlan puts in the 协议头 box of a new plan.
const char* const kDefaultUserAgentLine =
    "User-Agent:Mozilla/5.0 (Windows NT 6.1) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/38.0.2125.122 "
    "Safari/537.36 SE 2.X MetaSr 1.0";

namespace {

// This matches the 40-pixel height that createTestArea gives 测试提示.
constexpr int kTipMinimumHeight = 40;

std::string gbk(const QString& text) {
  return fromQString(text);
}

QString decimal(std::int64_t value) {
  return QString::number(value);
}

// The id the insert just gave: ids only grow, and the editor's window is the only one that
// inserts plans while it is open.
std::int64_t newestPlanId(Database& database) {
  // A failed query or an empty result gives 0, which saveOptions rejects.
  const TextTable newest = database.queryTable("select max(id) from rule");
  return newest.ok && !newest.rows.empty() ? textToInt64(newest.rows[0].at(0)) : 0;
}

// Options are stored as the text "1" or "0".
std::string_view optionValue(const QCheckBox& box) {
  return box.isChecked() ? "1" : "0";
}

}  // namespace

PlanEditor::PlanEditor(PlanEditorControls& controls, PlanEditorServices services)
    : c_(controls), services_(std::move(services)) {
  connectControls();
  connectFieldTips();
  // A window opened again shows the mode a save would write.
  setDetectionMode(services_.memory.detectionMode);
}

void PlanEditor::connectControls() {
  connect(c_.编辑框_网址, &QLineEdit::textChanged, this, &PlanEditor::disableSave);
  connect(c_.正则框, &QComboBox::editTextChanged, this, &PlanEditor::disableSave);
  // Both edit-text and index changes count, so picking a listed rule also disables saving.
  connect(c_.正则框, &QComboBox::currentIndexChanged, this, &PlanEditor::disableSave);
  // The radios use clicked, not toggled. setChecked in setDetectionMode does not emit clicked, so
  // programmatic changes show no tip and cause no loop.
  connect(c_.模式_普通列表, &QRadioButton::clicked, this, [this] {
    showTip(normalListTip());
    setDetectionMode(kDetectNormalList);
  });
  connect(c_.模式_比较id, &QRadioButton::clicked, this, [this] {
    showTip(compareIdTip());
    setDetectionMode(kDetectCompareId);
  });
  connect(c_.post选择框, &QCheckBox::clicked, this, &PlanEditor::postSwitchClicked);
  connect(c_.按钮_保存配置, &QPushButton::clicked, this, &PlanEditor::savePlan);
  connect(c_.右键规则编辑框, &QMenu::triggered, this, &PlanEditor::insertPlaceholder);
  connect(c_.测试提示, &QLabel::linkActivated, this,
          [this](const QString& link) { openExternal(gbk(link), services_.status); });
  c_.uindex框->installEventFilter(this);
  // A QPlainTextEdit receives its mouse events on its viewport, so the filters go there.
  c_.规则编辑框->viewport()->installEventFilter(this);
  c_.测试编辑框->viewport()->installEventFilter(this);
}

void PlanEditor::connectFieldTips() {
  for (const auto& [field, tip] : fieldTips(c_)) {
    field->installEventFilter(this);
    // eventFilter shows this property on FocusIn. A widget without it returns an invalid QVariant
    // and shows nothing.
    field->setProperty("zorvqiTip", tip);
  }
}

bool PlanEditor::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && watched->property("zorvqiTip").isValid()) {
    showTip(watched->property("zorvqiTip").toString());
  }
  // An emptied box gets "0" back when it loses focus, the same fallback savePlan applies.
  if (watched == c_.uindex框 && event->type() == QEvent::FocusOut && c_.uindex框->text().isEmpty()) {
    c_.uindex框->setText(QStringLiteral("0"));
  }
  if (watched == c_.规则编辑框->viewport() && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    c_.右键规则编辑框->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    // Returning true swallows the release, so only this menu reacts to it.
    return true;
  }
  if (watched == c_.测试编辑框->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    showTip(copiedTip());
    // The whole box is copied, not just a selection. The event still passes on, so the box's own
    // double-click handling runs too.
    QGuiApplication::clipboard()->setText(c_.测试编辑框->toPlainText());
  }
  return QObject::eventFilter(watched, event);
}

void PlanEditor::showTip(const QString& tip) {
  // Any hue, but dark enough for the white text to read.
  QRandomGenerator& random = *QRandomGenerator::global();
  // The hue is 0 to 359, saturation 120 to 255 and value 70 to 129, since bounded(n) returns 0 to
  // n-1.
  tipColour_ = QColor::fromHsv(random.bounded(360), 120 + random.bounded(136), 70 + random.bounded(60));
  QPalette palette = c_.测试提示->palette();
  palette.setColor(QPalette::Window, tipColour_);
  c_.测试提示->setPalette(palette);
  c_.测试提示->setText(QStringLiteral("<p>") + tip + QStringLiteral("</p>"));
  fitTipBox();
}

void PlanEditor::fitTipBox() {
  // The box keeps its bottom edge and grows upwards over the test list for a longer tip.
  QLabel& box = *c_.测试提示;
  // Example: at 112, 500 with height 40, the bottom is 539. A tip needing 70 pixels gives y = 539
  // - 70 + 1 = 470, so the box covers 470 to 539, over the test list that ends near 495. raise()
  // keeps it painted above the list.
  const int bottom = box.geometry().bottom();
  const int height = std::max(kTipMinimumHeight, box.heightForWidth(box.width()));
  box.setGeometry(box.x(), bottom - height + 1, box.width(), height);
  box.raise();
}

void PlanEditor::setDetectionMode(int mode) {
  services_.memory.detectionMode = mode;
  c_.模式_比较id->setChecked(mode == kDetectCompareId);
  // Any value other than kDetectCompareId checks the normal-list radio, including the 0 set after
  // a save.
  c_.模式_普通列表->setChecked(mode != kDetectCompareId);
  c_.uindex框->setEnabled(mode == kDetectCompareId);
}

void PlanEditor::postSwitchClicked(bool checked) {
  if (checked) {
    c_.POST数据框->setEnabled(true);
    services_.dialogs.inform(
        gbk(QStringLiteral("很少网站能使用到此功能，即不勾选\r\n\r\n若使用，记得填写‘POST数据框’")));
    return;
  }
  // Unticking only warns: the POST box stays enabled and keeps its text.
  services_.dialogs.inform(gbk(QStringLiteral("记得清空‘POST数据框’，否则可能会有影响")));
}

// Straight into the box: going through the clipboard would lose what the user had there.
void PlanEditor::insertPlaceholder(const QAction* item) {
  // insertText replaces any selection and puts the token at the caret.
  c_.规则编辑框->textCursor().insertText(item->data().toString());
}

void PlanEditor::disableSave() {
  c_.按钮_保存配置->setEnabled(false);
}

void PlanEditor::loadPlanIntoEditor(EditorLoad mode, int planId) {
  // planId is ignored for New. Edit and Copy both read the stored plan.
  if (mode == EditorLoad::New) {
    resetForNewPlan();
    return;
  }
  showStoredPlan(planId, mode == EditorLoad::Copy);
}

void PlanEditor::resetForNewPlan() {
  c_.编辑框_网址->clear();
  c_.gbk->setChecked(false);
  c_.编辑框_站名->clear();
  c_.栏目下拉框->setCurrentIndex(-1);
  c_.cookie框->clear();
  c_.post选择框->setChecked(false);
  c_.POST数据框->clear();
  c_.POST数据框->setEnabled(false);
  setBoxText(*c_.ua框, kDefaultUserAgentLine);
  c_.采集前->clear();
  c_.采集后->clear();
  c_.解码选择框->setChecked(false);
  c_.转码标签->clear();
  c_.正则框->setEditText(toQString(kRuleHintText));
  c_.tindex框->clear();
  c_.uindex框->setText(QStringLiteral("1"));
  c_.补全框->clear();
  c_.备用框->clear();
  c_.cookiejar选择框->setChecked(false);
  c_.render选择框->setChecked(false);
  c_.项目编号框->setText(QStringLiteral("0"));
  c_.按钮_保存配置->setText(QStringLiteral("新建规则"));
  // The opening tip says the data fields open up after a test that finds matches.
  c_.分组框1->setEnabled(false);
}

void PlanEditor::showStoredPlan(int planId, bool asCopy) {
  const std::shared_ptr<Plan> plan = storedPlan(services_.database, planId);
  // If the plan is missing, every field stays as it was.
  if (!plan) return;
  // For a copy, the id box shows 0 so savePlan inserts, even though the caption says update.
  c_.项目编号框->setText(asCopy ? QStringLiteral("0") : decimal(planId));
  c_.按钮_保存配置->setText(QStringLiteral("更新规则"));
  c_.gbk->setChecked(plan->gbk);
  setDetectionMode(plan->detectMode);
  c_.编辑框_站名->setText(toQString(plan->name));
  c_.栏目下拉框->setCurrentIndex(
      plan->category >= 1 && plan->category <= c_.栏目下拉框->count() ? plan->category - 1 : -1);
  c_.编辑框_网址->setText(toQString(plan->url));
  c_.采集前->setText(toQString(plan->startMarker));
  c_.采集后->setText(toQString(plan->endMarker));
  c_.转码标签->setText(decimal(plan->decodeMode));
  c_.解码选择框->setChecked(plan->decodeMode > 0);
  QRadioButton* modes[] = {c_.bm1, c_.bm2, c_.bm3};
  // Only modes 1 to 3 check a radio, and other values leave the radios as they were. savePlan
  // writes 转码标签 back only while 解码选择框 is ticked.
  if (plan->decodeMode >= 1 && plan->decodeMode <= 3) modes[plan->decodeMode - 1]->setChecked(true);
  const std::string pattern = toPattern(plan->rule);
  c_.正则框->setEditText(toQString(pattern));
  c_.补全框->setText(toQString(plan->urlTemplate));
  c_.cookie框->setText(toQString(plan->cookie));
  setBoxText(*c_.ua框, plan->headers);
  c_.tindex框->setText(decimal(plan->titleField));
  c_.uindex框->setText(decimal(plan->idField));
  c_.备用框->setText(toQString(plan->infoTemplate));
  // POST shows only if the plan's rule converts to a non-empty pattern and its post flag is set;
  // otherwise the box is cleared and disabled.
  const bool post = !pattern.empty() && plan->post;
  c_.post选择框->setChecked(post);
  c_.POST数据框->setText(post ? toQString(plan->postData) : QString());
  c_.POST数据框->setEnabled(post);
  // The options of all plans are read, and this plan's entry is taken.
  const PlanOptions options = readAllPlanOptions(services_.database)[planId];
  c_.cookiejar选择框->setChecked(options.cookieJar);
  c_.render选择框->setChecked(options.render);
}

// The cookie jar option is written first. If it fails, the render option is not written.
Status PlanEditor::saveOptions(std::int64_t planId) {
  if (planId <= 0) return Status::failure(gbk(QStringLiteral("找不到刚保存的方案")));
  const Status jar =
      writePlanOption(services_.database, planId, kCookieJarOption, optionValue(*c_.cookiejar选择框));
  if (!jar) return jar;
  return writePlanOption(services_.database, planId, kRenderOption, optionValue(*c_.render选择框));
}

void PlanEditor::savePlan() {
  if (c_.uindex框->text().isEmpty()) c_.uindex框->setText(QStringLiteral("0"));
  PlanValues values;
  values.code = gbkFlagText(c_.gbk->isChecked());
  values.url = lineText(*c_.编辑框_网址);
  values.before = lineText(*c_.采集前);
  values.after = lineText(*c_.采集后);
  values.rule = lineText(*c_.正则框);
  values.buquan = lineText(*c_.补全框);
  values.cookie = lineText(*c_.cookie框);
  values.tindex = lineText(*c_.tindex框);
  values.uindex = lineText(*c_.uindex框);
  values.oindex = lineText(*c_.备用框);
  values.ua = boxText(*c_.ua框);
  const QVariant category = c_.栏目下拉框->currentData();
  // The category comes from the current item's data; with no item current it is 1.
  values.category = category.isValid() ? category.toInt() : 1;
  values.name = lineText(*c_.编辑框_站名);
  // The mode comes from shared memory, which the radios and loads keep up to date.
  values.type = decimalText(services_.memory.detectionMode);
  values.postinfo = postInfoText(c_.post选择框->isChecked(), lineText(*c_.POST数据框));
  values.tcode = c_.解码选择框->isChecked() ? gbk(c_.转码标签->text()) : std::string();
  const std::int64_t planId = textToInt64(lineText(*c_.项目编号框));
  const PlanSaveOutcome outcome = zorvqi::savePlan(services_.database, values, planId);
  // The plan being updated no longer exists.
  if (outcome.planGone) {
    services_.dialogs.message(kPlanGoneText, kSaveFailedTitle, DialogIcon::None, DialogButtons::Ok);
    return;
  }
  if (!outcome.saved) {
    services_.dialogs.message(std::string(kSaveFailedText) + outcome.statementText + "\r\n" + outcome.cause,
                              kSaveFailedTitle, DialogIcon::None, DialogButtons::Ok);
    return;
  }
  // An insert's id is read back, since the id box still holds 0.
  const std::int64_t savedId = planId != 0 ? planId : newestPlanId(services_.database);
  if (const Status options = saveOptions(savedId); !options) {
    // The plan itself was saved, so the box takes its id and the button says update. A second save
    // then updates instead of inserting again. The editor is not reset, and the mode is kept.
    c_.项目编号框->setText(decimal(savedId));
    c_.按钮_保存配置->setText(QStringLiteral("更新规则"));
    services_.dialogs.message(gbk(QStringLiteral("方案已保存，高级选项未能保存：")) + options.cause(),
                              kSaveFailedTitle, DialogIcon::None, DialogButtons::Ok);
    if (services_.planSaved) services_.planSaved();
    return;
  }
  setBoxText(*c_.测试编辑框, gbk(QStringLiteral("\r\n　添加成功！　")));
  // This clears the fields but leaves the mode alone; the mode is reset to 0 only after the
  // planSaved callback runs.
  loadPlanIntoEditor(EditorLoad::New);
  if (services_.planSaved) services_.planSaved();
  setDetectionMode(0);
}

}  // namespace zorvqi::ui
