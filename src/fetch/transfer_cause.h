// How a failed transfer is told to the user, in the program's words (GBK).
//
// Contract: `transferCause` names the failure of a transfer (curl_transfer.h): the name not
// resolved, the connection refused, a time-out, TLS, a refused certificate with libcurl's
// reason and the host, a connection broken off with the bytes received, a redirect loop with
// the last address, or libcurl's own words; empty when the transfer did not fail.
// Thread safety: a pure function.
#pragma once

#include <string>

#include "fetch/curl_transfer.h"

namespace zorvqi {

std::string transferCause(const TransferOutcome& transfer);

}  // namespace zorvqi
