/*
 * Builds a rule as a run of pieces and writes it in placeholder form. The adding methods merge
 * neighbouring pieces as they go, append replays another builder through them, pattern writes each
 * piece in turn and fieldOf counts captures to find field numbers.
 */
#include "propose/rule_pieces.h"

#include "text/gbk_string.h"

namespace zorvqi {
namespace {

bool isSpecial(char c) {
  return std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos;
}

bool isSkip(PieceKind kind) {
  return kind == PieceKind::SkipText || kind == PieceKind::SkipDigits;
}

}  // namespace

std::string escapedLiteral(std::string_view gbk) {
  std::string out;
  out.reserve(gbk.size() + gbk.size() / 4);
  for (std::size_t i = 0; i < gbk.size();) {
    // Whole characters are stepped over as gbkCharLength measures them, but each byte is checked
    // and escaped on its own.
    const std::size_t length = gbkCharLength(gbk, i);
    for (std::size_t b = i; b < i + length; ++b) {
      if (isSpecial(gbk[b])) out.push_back('\\');
      out.push_back(gbk[b]);
    }
    i += length;
  }
  return out;
}

void RulePieces::literal(std::string_view text) {
  if (text.empty()) return;
  if (!pieces_.empty() && pieces_.back().kind == PieceKind::Literal) {
    pieces_.back().text += text;
    return;
  }
  pieces_.push_back({PieceKind::Literal, std::string(text), CaptureRole::None});
}

void RulePieces::skipText() {
  if (!pieces_.empty() && isSkip(pieces_.back().kind)) {
    // A text skip replaces a digit skip before it: [int0] then [var0] gives one [var0], while
    // skipDigits after either skip leaves it unchanged.
    pieces_.back().kind = PieceKind::SkipText;
    return;
  }
  pieces_.push_back({PieceKind::SkipText, {}, CaptureRole::None});
}

void RulePieces::skipDigits() {
  if (!pieces_.empty() && isSkip(pieces_.back().kind)) return;
  pieces_.push_back({PieceKind::SkipDigits, {}, CaptureRole::None});
}

void RulePieces::capture(PieceKind kind, CaptureRole role) {
  pieces_.push_back({kind, {}, role});
}

void RulePieces::append(const RulePieces& other) {
  // Pieces go through literal and the skip methods so the seam merges too: a trailing literal here
  // joins a leading literal of other.
  for (const RulePiece& piece : other.pieces_) {
    switch (piece.kind) {
      case PieceKind::Literal:
        literal(piece.text);
        break;
      case PieceKind::SkipText:
        skipText();
        break;
      case PieceKind::SkipDigits:
        skipDigits();
        break;
      default:
        pieces_.push_back(piece);
    }
  }
}

bool RulePieces::endsWithSkip() const {
  return !pieces_.empty() && isSkip(pieces_.back().kind);
}

std::string RulePieces::pattern() const {
  std::string out;
  for (const RulePiece& piece : pieces_) {
    switch (piece.kind) {
      case PieceKind::Literal:
        out += escapedLiteral(piece.text);
        break;
      case PieceKind::SkipText:
        out += "[var0]";
        break;
      case PieceKind::SkipDigits:
        out += "[int0]";
        break;
      case PieceKind::CaptureText:
        out += "[var]";
        break;
      case PieceKind::CaptureDigits:
        out += "[int]";
        break;
    }
  }
  return out;
}

int RulePieces::fieldOf(CaptureRole role, int nth) const {
  int field = 0;
  for (const RulePiece& piece : pieces_) {
    if (piece.kind != PieceKind::CaptureText && piece.kind != PieceKind::CaptureDigits) continue;
    ++field;
    // Captures of every role count: for [var] Title, [int] Id, [var] Title, fieldOf(Title, 2) is 3
    // and fieldOf(Id) is 2; an nth below 1 gives 0.
    if (piece.role == role && --nth == 0) return field;
  }
  return 0;
}

}  // namespace zorvqi
