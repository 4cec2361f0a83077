// Naming a widget as it is made: the windows' controls keep their Chinese names as Qt object
// names, so tests and styles find them by name.
//
// Contract: `named` sets the object name and returns the widget; with a rectangle it also
// places it there. Thread safety: UI thread only, as every widget.
#pragma once

#include <QRect>
#include <QString>

namespace zorvqi::ui {

template <class Widget>
Widget* named(Widget* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

template <class Widget>
Widget* named(Widget* widget, const QString& name, QRect at) {
  named(widget, name)->setGeometry(at);
  return widget;
}

}  // namespace zorvqi::ui
