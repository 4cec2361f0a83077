// The outcome of an operation that can fail: success, or a failure with its cause.
//
// Contract: a default `Status` is a success. `Status::failure(cause)` is a failure whose cause
// is the words the caller shows (GBK, as every core text); a failure always has a cause, an
// empty one reads as "未知错误". Checked as a condition (`if (!status)`) it is its success.
// Thread safety: a value type.
#pragma once

#include <string>
#include <utility>

namespace zorvqi {

class Status {
 public:
  Status() = default;

  static Status success() { return Status(); }
  static Status failure(std::string cause) {
    Status failed;
    failed.ok_ = false;
    failed.cause_ = cause.empty() ? std::string("未知错误") : std::move(cause);
    return failed;
  }

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  // Empty for a success.
  const std::string& cause() const { return cause_; }

 private:
  bool ok_ = true;
  std::string cause_;
};

}  // namespace zorvqi
