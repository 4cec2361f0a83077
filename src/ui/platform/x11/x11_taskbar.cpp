/*
 * Asks the window manager to keep a window off the taskbar and pager by adding the EWMH
 * skip-taskbar and skip-pager atoms to its _NET_WM_STATE property. It reads the current state
 * atoms, appends whichever of the two are missing and writes the whole list back. Without an X11
 * connection it does nothing.
 */
#include "ui/platform/x11/x11_taskbar.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace zorvqi::ui {
namespace {

struct FreeReply {
  // xcb replies are malloc'd, so the unique_ptr releases them with std::free.
  void operator()(void* reply) const { std::free(reply); }
};

xcb_connection_t* x11Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
  const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
      nullptr));
  // A failed intern yields XCB_ATOM_NONE.
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<xcb_atom_t> stateAtoms(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
  const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024), nullptr));
  // A missing or mistyped property gives an empty list, and then only the two skip atoms are
  // written.
  if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM) return {};
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  // The value length is in bytes, so dividing by 4 counts 32-bit atoms; 8 bytes give 2 atoms.
  return std::vector<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
}

}  // namespace

void keepOffTaskbar(QWidget& window) {
  xcb_connection_t* connection = x11Connection();
  if (!connection) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_atom_t property = atomNamed(connection, "_NET_WM_STATE");
  std::vector<xcb_atom_t> states = stateAtoms(connection, id, property);
  for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
    const xcb_atom_t state = atomNamed(connection, name);
    // Existing states are kept and duplicates skipped, because REPLACE overwrites the whole
    // property.
    if (std::find(states.begin(), states.end(), state) == states.end()) states.push_back(state);
  }
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(states.size()), states.data());
  xcb_flush(connection);
}

}  // namespace zorvqi::ui
