// Whether a request's Host header names a loopback service of this program.
//
// Contract: `namesLoopbackService` is true for "127.0.0.1:PORT" and "localhost:PORT" (the
// name's ASCII case ignored) and false for anything else, so a page of another site whose
// name was pointed at 127.0.0.1 (DNS rebinding) sends its own name and is refused.
// Thread safety: pure function.
#pragma once

#include <string_view>

namespace zorvqi {

inline constexpr int kMisdirectedRequest = 421;

bool namesLoopbackService(std::string_view host, int port);

}  // namespace zorvqi
