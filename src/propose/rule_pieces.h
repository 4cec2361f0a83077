// A rule being written: literal page text and placeholders, and its placeholder form.
//
// Contract: a `RulePieces` is a run of pieces: literal text (GBK, as it stands in the
// normalised page), "[var0]" and "[int0]" (skipped), and captures ("[var]", "[int]") with the
// role they play in the plan. Appending a skip after a skip keeps one ("[var0]" wins over
// "[int0]"); literals join. `pattern` writes the placeholder form: literal bytes that are
// special to the rule's regular expressions (\ ^ $ . | ? * + ( ) [ ] { }) get a backslash,
// the second bytes of GBK characters included, since the expression is matched byte by
// byte. `fieldOf` gives the field number of the n-th capture of a role (1-based, counted
// left to right over all captures), 0 when there is none. Thread safety: a value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorvqi {

enum class PieceKind { Literal, SkipText, SkipDigits, CaptureText, CaptureDigits };
enum class CaptureRole { None, Address, Id, Title, Extra };

struct RulePiece {
  PieceKind kind = PieceKind::Literal;
  std::string text;  // the literal
  CaptureRole role = CaptureRole::None;
};

class RulePieces {
 public:
  void literal(std::string_view text);
  void skipText();
  void skipDigits();
  void capture(PieceKind kind, CaptureRole role);
  void append(const RulePieces& other);

  const std::vector<RulePiece>& pieces() const { return pieces_; }
  bool empty() const { return pieces_.empty(); }
  bool startsWithLiteral() const { return !pieces_.empty() && pieces_.front().kind == PieceKind::Literal; }
  bool endsWithSkip() const;
  std::string pattern() const;
  int fieldOf(CaptureRole role, int nth = 1) const;

 private:
  std::vector<RulePiece> pieces_;
};

std::string escapedLiteral(std::string_view gbk);

}  // namespace zorvqi
