/*
 * Opens the browser library with dlopen and resolves each wke* entry point into a BrowserLibrary
 * field, giving nothing when the file cannot be opened or a symbol is absent.
 */
#include "ui/browser/browser_library.h"

#include <dlfcn.h>

namespace zorvqi::ui {

namespace {

template <typename Function>
bool lookUp(void* handle, const char* name, Function& function) {
  // The void* from dlsym is cast to the field's own function-pointer type; null means the symbol
  // was not found.
  function = reinterpret_cast<Function>(dlsym(handle, name));
  return function != nullptr;
}

}  // namespace

std::optional<BrowserLibrary> BrowserLibrary::load(const std::string& path) {
  // RTLD_NOW resolves every symbol at open time, so unresolved dependencies fail here rather than
  // at a later call. RTLD_NODELETE keeps the object mapped even if the handle is closed, so the
  // pointers stay valid.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) return std::nullopt;
  BrowserLibrary library;
  // The && chain stops at the first symbol not found, and the result is then nothing.
  const bool complete =
      lookUp(handle, "wkeSetStorageDirectory", library.setStorageDirectory) &&
      lookUp(handle, "wkeCreateWindow", library.createWindow) &&
      lookUp(handle, "wkeGetFromWindow", library.getFromWindow) &&
      lookUp(handle, "wkeGetWebView", library.getWebView) &&
      lookUp(handle, "wkeSetUserData", library.setUserData) &&
      lookUp(handle, "wkeGetHostWindow", library.getHostWindow) &&
      lookUp(handle, "wkeLoadURL", library.loadUrl) && lookUp(handle, "wkeLoadHTML", library.loadHtml) &&
      lookUp(handle, "wkeReload", library.reload) && lookUp(handle, "wkeExecCommand", library.execCommand) &&
      lookUp(handle, "wkeWindowMessageFilter", library.windowMessageFilter) &&
      lookUp(handle, "wkeWatchCookies", library.watchCookies) &&
      lookUp(handle, "wkeGetURL", library.getUrl) &&
      lookUp(handle, "wkeGetContextLinkURL", library.getContextLinkUrl) &&
      lookUp(handle, "wkeGetContextLinkText", library.getContextLinkText);
  if (!complete) return std::nullopt;
  return library;
}

}  // namespace zorvqi::ui
