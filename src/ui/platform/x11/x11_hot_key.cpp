/*
 * Grabs one global key combination on the X11 root window and calls a callback when it is pressed.
 * forCurrentDesktop takes Qt's xcb connection and the first screen's root. grab turns the Qt key
 * and modifiers into an X keycode and mask, grabs them under every Caps and Num Lock combination
 * and installs this object as a native event filter. nativeEventFilter matches key presses with
 * the lock bits masked off. A nonzero keyCode_ marks a held grab, which ungrab releases before
 * each new grab and in the destructor.
 */
#include "ui/platform/x11/x11_hot_key.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <array>
#include <cstdlib>

namespace zorvqi::ui {
namespace {

constexpr std::uint8_t kBadAccess = XCB_ACCESS;

// Caps Lock (Lock) and Num Lock (usually Mod2) must not stop the combination.
constexpr std::array<std::uint16_t, 4> kLockVariants = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                        XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

std::uint16_t xcbModifiers(Qt::KeyboardModifiers modifiers) {
  std::uint16_t mask = 0;
  if (modifiers & Qt::AltModifier) mask |= XCB_MOD_MASK_1;
  if (modifiers & Qt::ControlModifier) mask |= XCB_MOD_MASK_CONTROL;
  if (modifiers & Qt::ShiftModifier) mask |= XCB_MOD_MASK_SHIFT;
  // Qt's Alt and Meta are taken as Mod1 and Mod4.
  if (modifiers & Qt::MetaModifier) mask |= XCB_MOD_MASK_4;
  return mask;
}

xcb_keycode_t keyCodeOf(xcb_connection_t* connection, Qt::Key key) {
  // Only the letters A to Z are mapped; any other key gives 0, which grab reports as Unsupported.
  if (key < Qt::Key_A || key > Qt::Key_Z) return 0;
  xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
  if (!symbols) return 0;
  // Qt::Key_A to Key_Z and XK_a to XK_z both run in sequence, so the offset picks the lowercase
  // keysym. For example, Key_C is 2 past Key_A and gives XK_a + 2, XK_c.
  const xcb_keysym_t keysym = XK_a + static_cast<xcb_keysym_t>(key - Qt::Key_A);
  xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
  // Only the first keycode bound to the keysym is used; the returned array is malloc'd, hence
  // std::free.
  const xcb_keycode_t code = codes ? codes[0] : 0;
  std::free(codes);
  xcb_key_symbols_free(symbols);
  return code;
}

}  // namespace

std::unique_ptr<X11HotKey> X11HotKey::forCurrentDesktop() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  // Off X11, or without a connection, the caller gets no hot key.
  if (!x11 || !x11->connection()) return nullptr;
  xcb_connection_t* connection = x11->connection();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (!screen) return nullptr;
  return std::unique_ptr<X11HotKey>(new X11HotKey(connection, screen->root));
}

X11HotKey::X11HotKey(xcb_connection_t* connection, unsigned int root)
    : connection_(connection), root_(root) {}

X11HotKey::~X11HotKey() {
  ungrab();
}

HotKeyGrab X11HotKey::grab(Qt::KeyboardModifiers modifiers, Qt::Key key, std::function<void()> pressed) {
  // Releasing any previous grab first means at most one combination is held at a time.
  ungrab();
  const xcb_keycode_t code = keyCodeOf(connection_, key);
  if (code == 0) return HotKeyGrab::Unsupported;
  const std::uint16_t mask = xcbModifiers(modifiers);
  HotKeyGrab result = HotKeyGrab::Grabbed;
  for (std::uint16_t locks : kLockVariants) {
    const xcb_void_cookie_t cookie = xcb_grab_key_checked(connection_, 1, root_, mask | locks, code,
                                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
      // BadAccess: another client grabbed the combination first.
      const bool taken = error->error_code == kBadAccess;
      std::free(error);
      // Taken outranks Unsupported. Once any variant reports BadAccess the result becomes Taken
      // and stays so; another error sets Unsupported only while no variant has failed yet.
      if (result == HotKeyGrab::Grabbed || taken)
        result = taken ? HotKeyGrab::Taken : HotKeyGrab::Unsupported;
    }
  }
  // The code and mask are stored even on failure, so the ungrab below releases the variants that
  // did succeed.
  keyCode_ = code;
  modifierMask_ = mask;
  if (result != HotKeyGrab::Grabbed) {
    ungrab();
    return result;
  }
  pressed_ = std::move(pressed);
  QCoreApplication::instance()->installNativeEventFilter(this);
  return HotKeyGrab::Grabbed;
}

void X11HotKey::ungrab() {
  if (keyCode_ == 0) return;
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
  for (std::uint16_t locks : kLockVariants)
    xcb_ungrab_key(connection_, keyCode_, root_, modifierMask_ | locks);
  xcb_flush(connection_);
  keyCode_ = 0;
  pressed_ = nullptr;
}

bool X11HotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit of response_type marks events sent by another client; masking it off lets such
  // presses match too.
  if ((event->response_type & 0x7F) != XCB_KEY_PRESS) return false;
  const auto* press = static_cast<const xcb_key_press_event_t*>(message);
  constexpr std::uint16_t kLocks = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2;
  // The lock bits are cleared so a press with Caps or Num Lock on matches the plain mask. For
  // example, Ctrl plus Caps Lock, state 0x6, becomes 0x4.
  const std::uint16_t withoutLocks = press->state & static_cast<std::uint16_t>(~kLocks);
  if (press->detail != keyCode_ || withoutLocks != modifierMask_) return false;
  if (pressed_) pressed_();
  // Returning true consumes the press, so Qt does not deliver it further.
  return true;
}

}  // namespace zorvqi::ui
