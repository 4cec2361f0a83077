/*
 * Parses a service reply by recursive descent, with one cursor over a string_view. topObject
 * requires the whole text, blanks aside, to be a single object. Only that object's members are
 * stored; nested objects and arrays are walked to check them and to capture their raw text. Any
 * syntax error makes each step return false, so the caller gets nullopt and never a partial map.
 */
#include "notify/json_reply.h"

#include "text/charset.h"

namespace zorvqi {
namespace {

// Depth counts from the top object at 0, so an object or array nested at level 65 fails the parse
// and the recursion stays bounded.
constexpr int kMaxDepth = 64;

class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : text_(text) {}

  std::optional<JsonMembers> topObject() {
    JsonMembers members;
    skipBlanks();
    if (!object(0, &members)) return std::nullopt;
    skipBlanks();
    // Text left after the object, such as "{}x" or a second object, fails the parse.
    if (at_ != text_.size()) return std::nullopt;
    return members;
  }

 private:
  void skipBlanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }
  bool take(char c) {
    skipBlanks();
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool peekIs(char c) {
    skipBlanks();
    return at_ < text_.size() && text_[at_] == c;
  }

  // An object; its members go into `members` when given.
  bool object(int depth, JsonMembers* members) {
    if (depth > kMaxDepth || !take('{')) return false;
    if (take('}')) return true;
    do {
      std::string name;
      JsonMember member;
      // A member name must be a quoted string. It is stored only after its value parses, and a
      // repeated name overwrites the earlier value.
      if (!peekIs('"') || !string(name) || !take(':') || !value(depth + 1, member)) return false;
      if (members) (*members)[name] = std::move(member);
    } while (take(','));
    return take('}');
  }

  bool array(int depth) {
    if (depth > kMaxDepth || !take('[')) return false;
    if (take(']')) return true;
    do {
      JsonMember ignored;
      if (!value(depth + 1, ignored)) return false;
    } while (take(','));
    return take(']');
  }

  bool value(int depth, JsonMember& member) {
    skipBlanks();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '"') {
      member.kind = JsonMember::Kind::String;
      return string(member.text);
    }
    if (c == '{' || c == '[') {
      member.kind = JsonMember::Kind::Composite;
      const std::size_t start = at_;
      // Nested objects get no members map, so their members are checked but not kept; the text
      // from start to the cursor, inner blanks included, is kept.
      if (!(c == '{' ? object(depth, nullptr) : array(depth))) return false;
      member.text = std::string(text_.substr(start, at_ - start));
      return true;
    }
    // The first character decides the stored text, because word only compares the text at the
    // cursor.
    if (word("true") || word("false")) {
      member.kind = JsonMember::Kind::Bool;
      member.text = c == 't' ? "true" : "false";
      return true;
    }
    if (word("null")) {
      member.kind = JsonMember::Kind::Null;
      return true;
    }
    // Anything else must be a number, so a stray unquoted word ends the parse here.
    member.kind = JsonMember::Kind::Number;
    return number(member.text);
  }

  bool word(std::string_view w) {
    if (text_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }

  bool digits() {
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    return at_ > start;
  }

  bool number(std::string& out) {
    const std::size_t start = at_;
    // Only the JSON shape is checked: an optional minus, then digits, then an optional fraction
    // and exponent, each needing a digit, so "1." and "1e" fail.
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    if (!digits()) return false;
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (!digits()) return false;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!digits()) return false;
    }
    out = std::string(text_.substr(start, at_ - start));
    return true;
  }

  bool hex4(char32_t& unit) {
    if (at_ + 4 > text_.size()) return false;
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[at_++];
      const int v = h >= '0' && h <= '9'   ? h - '0'
                    : h >= 'a' && h <= 'f' ? h - 'a' + 10
                    : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                           : -1;
      if (v < 0) return false;
      unit = unit * 16 + static_cast<char32_t>(v);
    }
    return true;
  }

  bool escaped(std::string& out) {
    if (at_ >= text_.size()) return false;
    const char c = text_[at_++];
    switch (c) {
      case '"':
        out += '"';
        return true;
      case '\\':
        out += '\\';
        return true;
      case '/':
        out += '/';
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        return unicodeEscape(out);
      default:
        return false;
    }
  }

  bool unicodeEscape(std::string& out) {
    char32_t unit = 0;
    if (!hex4(unit)) return false;
    if (unit >= 0xD800 && unit <= 0xDBFF && text_.substr(at_, 2) == "\\u") {
      const std::size_t back = at_;
      at_ += 2;
      char32_t low = 0;
      if (hex4(low) && low >= 0xDC00 && low <= 0xDFFF) {
        appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        return true;
      }
      // If the second escape is not a low surrogate, the cursor rewinds so the string loop reads
      // that escape on its own.
      at_ = back;
    }
    appendUtf8(out, unit);
    return true;
  }

  bool string(std::string& out) {
    out.clear();
    if (!take('"')) return false;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      // Raw control bytes below 0x20 end the parse; bytes of 0x80 and up are copied unchanged.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
      } else if (!escaped(out)) {
        return false;
      }
    }
    return false;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<JsonMembers> jsonObjectMembers(std::string_view text) {
  return JsonParser(text).topObject();
}

}  // namespace zorvqi
