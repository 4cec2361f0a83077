// The tips 测试提示 shows while the user moves through the editor's fields.
//
// Contract: `fieldTips(controls)` pairs each field that shows a tip when it gets the focus
// with its tip (HTML, without the enclosing paragraph). The rule box's tip sends the user to
// the README shipped with the program for help and examples. The two mode radios show theirs on
// click (normalListTip, compareIdTip); a double-click on 测试编辑框 shows copiedTip.
// Thread safety: UI thread only.
#pragma once

#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

namespace zorvqi::ui {

class PlanEditorControls;

std::vector<std::pair<QWidget*, QString>> fieldTips(const PlanEditorControls& controls);
QString normalListTip();
QString compareIdTip();
QString copiedTip();

}  // namespace zorvqi::ui
