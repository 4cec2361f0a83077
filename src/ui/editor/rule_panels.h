// The panel 解码外形框 over the editor with its two pages: the decoding page (choosing the
// title decoding from a sample) and the advanced rule page "规则" (a rule written on several
// lines' worth of room, with the normalising button).
//
// Contract:
// - Left button released on 标签16: the panel shows the rule page at 460 x 216 (left 86, top
//   10), 规则编辑框 gets 正则框's text unless that is the hint, and 按钮4 is enabled.
// - 按钮4 ("过滤符号"): 规则编辑框 := its text normalised as page sources are, then 按钮4 is
//   disabled, so each opening normalises once.
// - 解码选择框 clicked: the panel switches to the decoding page; checked, it shows at 289 x 216;
//   unchecked, it hides (转码标签 keeps its text; a save ignores it).
// - 编辑框3 changed: bm1 to bm3 show the sample decoded with modes 1 to 3.
// - 按钮2 ("确认保存") on the decoding page: a choice the sample supports sets 转码标签 to its
//   mode, checks 解码选择框 and hides the panel; one it does not support says "没发现相应编码文本"
//   (titled "保存失败") and the panel stays; bm4 or no choice hides the panel. On the rule
//   page: 正则框 := 规则编辑框's text and the panel hides.
// - 按钮3 ("取消"): on the decoding page 解码选择框 is unchecked; the panel hides.
// - `advancedPageShowing`: the panel is shown on the rule page (the rule test then reads the
//   rule from 规则编辑框).
// The controls and the dialogs must outlive this object. Thread safety: UI thread only.
#pragma once

#include <QObject>

#include "ui/editor/editor_controls.h"

namespace zorvqi {
class Dialogs;
}

namespace zorvqi::ui {

class RulePanels : public QObject {
 public:
  RulePanels(PlanEditorControls& controls, Dialogs& dialogs);

  bool advancedPageShowing() const;
  void openAdvancedPage();
  void filterSymbols();
  void decodeBoxClicked(bool checked);
  void confirm();
  void cancel();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showPanel(int width, int tabWidth);
  void showPreviews();
  void confirmDecoding();
  int chosenDecoding() const;

  PlanEditorControls& c_;
  Dialogs& dialogs_;
};

}  // namespace zorvqi::ui
