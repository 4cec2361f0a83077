// libcurl's process-wide start, made once for every part that uses libcurl.
//
// Contract: `initialiseCurlOnce` runs curl_global_init the first time it is called and does
// nothing afterwards; every libcurl user (the page fetch, the mail, the pushes) calls it before
// its first handle. libcurl is never cleaned up: the process ends with it.
// Thread safety: may be called from any thread, from several at once.
#pragma once

namespace zorvqi {

void initialiseCurlOnce();

}  // namespace zorvqi
