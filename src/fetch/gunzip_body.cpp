/*
 * Decompresses a gzip or zlib body through the loaded module, one stream after another, appending
 * everything to one output string that never grows past `maxOutputBytes`. `gunzipWithCause`
 * creates a fresh module context for each stream and hands it to `inflateStream`, which feeds the
 * body in pieces and returns the absolute offset where that stream stopped. A new round starts
 * there only while the output is under the cap and the rest opens with gzip magic. A stream that
 * breaks off before the cap sets a failure status but keeps what was already appended;
 * `gunzipBody` drops the status.
 */
#include "fetch/gunzip_body.h"

#include <algorithm>

#include "base/gzip_module.h"

namespace zorvqi {
namespace {

constexpr std::size_t kPieceBytes = 8192;

// Where one stream's decompression stopped.
struct StreamEnd {
  std::size_t used = 0;   // input bytes taken
  bool complete = false;  // the module reported the stream's end
};

// Inflates the stream that starts at `from` into `output` until it ends, fails or fills the cap.
StreamEnd inflateStream(const GzipModule& module, void* context, std::string_view body, std::size_t from,
                        std::size_t maxOutputBytes, std::string& output) {
  unsigned char buffer[kPieceBytes];
  // `used` starts at `from`, so it is an absolute offset into `body`, not a count within this
  // stream.
  StreamEnd end{from, false};
  while (output.size() < maxOutputBytes) {
    // Once all input is taken this is 0, and the module is still called so it can report the end
    // or stall, which ends the loop.
    const std::size_t pieceLength = std::min(kPieceBytes, body.size() - end.used);
    int consumed = 0;
    int produced = 0;
    const int result = module.decompress(
        context, reinterpret_cast<const unsigned char*>(body.data() + end.used),
        static_cast<int>(pieceLength), buffer, static_cast<int>(kPieceBytes), &consumed, &produced);
    // Output is cut at the cap: with cap 10000, output 9000 and 8192 produced, only 1000 bytes are
    // kept and the loop then stops; a negative count counts as 0.
    const std::size_t keep =
        std::min(static_cast<std::size_t>(std::max(produced, 0)), maxOutputBytes - output.size());
    output.append(reinterpret_cast<const char*>(buffer), keep);
    // Clamping to the piece keeps `used` at most `body.size()`, so the subtraction above never
    // wraps.
    end.used += std::clamp(static_cast<std::size_t>(std::max(consumed, 0)), std::size_t{0}, pieceLength);
    if (result == kDecompressEnd) end.complete = true;
    // Stops on the end, on any error, and on a call that moved nothing, so a stalled module cannot
    // spin.
    if (result != kDecompressGoOn || (consumed <= 0 && produced <= 0)) break;
  }
  return end;
}

}  // namespace

bool startsLikeGzip(std::string_view body) {
  return body.size() >= 2 && static_cast<unsigned char>(body[0]) == 0x1F &&
         static_cast<unsigned char>(body[1]) == 0x8B;
}

bool startsLikeZlib(std::string_view body) {
  if (body.size() < 2) return false;
  const unsigned method = static_cast<unsigned char>(body[0]);
  const unsigned flags = static_cast<unsigned char>(body[1]);
  // Low nibble 8 is deflate, high nibble at most 7 is the window size, and the two bytes read
  // big-endian must divide by 31: 0x78 0x9C gives 30876 = 31 × 996.
  return (method & 0x0F) == 8 && (method >> 4) <= 7 && (method * 256 + flags) % 31 == 0;
}

std::string gunzipBody(std::string_view body, std::size_t maxOutputBytes) {
  return gunzipWithCause(body, maxOutputBytes).bytes;
}

Gunzipped gunzipWithCause(std::string_view body, std::size_t maxOutputBytes) {
  const GzipModule module;
  // The status says the module is missing; the bytes are empty.
  if (!module.usable()) return {{}, Status::failure("解压模块 gzip.dll 缺失或无法加载，页面无法解压")};
  module.init();
  Gunzipped result;
  std::size_t from = 0;
  do {
    void* context = nullptr;
    if (module.create(&context, kDecompressFlagsGzipOrZlib) != kDecompressGoOn || !context) {
      result.status = Status::failure("解压模块 gzip.dll 无法工作，页面无法解压");
      break;
    }
    const StreamEnd end = inflateStream(module, context, body, from, maxOutputBytes, result.bytes);
    module.destroy(context);
    // An unfinished stream counts as a failure only below the cap; reaching the cap mid-stream is
    // a normal end.
    if (!end.complete && result.bytes.size() < maxOutputBytes) {
      result.status = Status::failure("页面的压缩数据已损坏或不完整");
      break;
    }
    // No progress on the input ends the loop, so the same offset is never tried twice.
    if (end.used <= from) break;
    from = end.used;
  } while (result.bytes.size() < maxOutputBytes && startsLikeGzip(body.substr(from)));
  return result;
}

}  // namespace zorvqi
