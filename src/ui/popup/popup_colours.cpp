/*
 * Supplies the colours a new popup starts with and the fixed list of schemes its colour menu
 * offers, as plain values the popup window copies into its own state.
 */
#include "ui/popup/popup_colours.h"

namespace zorvqi::ui {

PopupColours initialPopupColours() {
  return {QColor(0, 0, 0), QColor(236, 236, 236), kTransparentModeBackground};
}

const std::vector<PopupColourScheme>& popupColourSchemes() {
  // Built once, on the first call; the popup's menu actions capture references to these entries,
  // which stay valid because the vector is static.
  static const std::vector<PopupColourScheme> schemes{
      {QStringLiteral("黑底白字"), QColor(255, 255, 255), QColor(0, 0, 0)},
      {QStringLiteral("白底黑字"), QColor(0, 0, 0), QColor(255, 255, 255)},
      {QStringLiteral("默认静默"), QColor(0, 0, 0), QColor(236, 236, 236)},
      {QStringLiteral("黑底红字"), QColor(255, 87, 71), QColor(55, 55, 55)},
      {QStringLiteral("黑底蓝字"), QColor(102, 255, 255), QColor(55, 55, 55)},
      {QStringLiteral("黑底黄字"), QColor(204, 204, 21), QColor(55, 55, 55)},
      {QStringLiteral("黑底橙字"), QColor(255, 153, 21), QColor(55, 55, 55)},
      {QStringLiteral("黑底绿字"), QColor(153, 255, 52), QColor(55, 55, 55)},
      {QStringLiteral("其它"), QColor(153, 255, 21), QColor(55, 55, 55)},
  };
  return schemes;
}

}  // namespace zorvqi::ui
