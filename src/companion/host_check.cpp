/*
 * Cuts the expected ":port" from the end, lower-cases the ASCII name that remains, and compares it
 * with the two loopback names.
 */
#include "companion/host_check.h"

#include <string>

namespace zorvqi {

bool namesLoopbackService(std::string_view host, int port) {
  const std::string suffix = ":" + std::to_string(port);
  // A host that is only the suffix, or that ends in another port, is refused.
  if (host.size() <= suffix.size() || host.substr(host.size() - suffix.size()) != suffix) return false;
  std::string name(host.substr(0, host.size() - suffix.size()));
  for (char& c : name) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return name == "127.0.0.1" || name == "localhost";
}

}  // namespace zorvqi
