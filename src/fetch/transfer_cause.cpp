/*
 * Maps each TransferFailure to a fixed message, adding libcurl's message, the host, the received
 * byte count or the last address where that failure has one; None leaves the switch and gives an
 * empty string.
 */
#include "fetch/transfer_cause.h"

#include "fetch/request_address.h"
#include "text/number.h"

namespace zorvqi {

std::string transferCause(const TransferOutcome& transfer) {
  switch (transfer.failure) {
    case TransferFailure::NameNotResolved:
      return "域名无法解析";
    case TransferFailure::ConnectionRefused:
      return "连接被拒绝";
    case TransferFailure::TimedOut:
      return "访问超时";
    case TransferFailure::Tls:
      return "TLS 连接失败";
    case TransferFailure::Certificate:
      return "证书无效：" + transfer.curlMessage + "（主机 " + addressHost(transfer.finalAddress) + "）";
    case TransferFailure::Interrupted:
      return "连接中断（已收到 " + decimalText(static_cast<std::int64_t>(transfer.bodyBytes)) + " 字节）";
    case TransferFailure::TooManyRedirects:
      return "重定向超过 " + decimalText(kMaxRedirects) + " 次，可能是循环重定向（最后到 " +
             transfer.finalAddress + "）";
    case TransferFailure::Other:
      return "访问失败（" + transfer.curlMessage + "）";
    // No failure means no cause to tell.
    case TransferFailure::None:
      break;
  }
  return {};
}

}  // namespace zorvqi
