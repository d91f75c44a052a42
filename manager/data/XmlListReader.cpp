// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/XmlListReader.h"

#include <cstdint>

namespace corvantide {

// A linear scan in stored order, so when a name appears twice the first value wins; readStartTag
// keeps duplicates rather than refusing them.
std::optional<std::string> XmlChild::attribute(std::string_view attributeName) const {
  for (const auto& [key, value] : attributes)
    if (key == attributeName) return value;
  return std::nullopt;
}

namespace {

// Every byte at or above 0x80 counts as a name character, so a name written in multi-byte UTF-8 is
// taken whole without being decoded. The same set is accepted in every position, so a name may
// begin with a digit, '.' or '-'.
bool isNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '_' || c == ':' || c == '.' || c == '-';
}

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Writes a code point as one to four UTF-8 bytes. For example, 0xE9 is below 0x800, so it becomes
// 0xC0|(0xE9>>6) = 0xC3 followed by 0x80|(0xE9&0x3F) = 0xA9. characterReference caps its values at
// 0x10FFFF, so the four-byte branch never needs more than 21 bits.
void appendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// A numeric character reference body such as "#65" or "#x41"; nothing when it is not one.
std::optional<uint32_t> characterReference(std::string_view body) {
  // The body needs at least the '#' and one more character.
  if (body.size() < 2 || body[0] != '#') return std::nullopt;
  const bool hex = body[1] == 'x' || body[1] == 'X';
  const auto digits = body.substr(hex ? 2 : 1);
  // A limit of six digits keeps the accumulator within 32 bits before the range check, since six
  // hex digits give at most 0xFFFFFF. For example, "#x41" leaves the digits "41", and 4*16+1 gives
  // 65.
  if (digits.empty() || digits.size() > 6) return std::nullopt;
  uint32_t value = 0;
  for (char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
  }
  // A reference to zero, or to a value past the Unicode maximum, gives nothing. The caller then
  // copies its '&' as plain text.
  if (value == 0 || value > 0x10FFFF) return std::nullopt;
  return value;
}

// Replaces the five predefined entities and numeric references. An '&' with no ';' after it, or
// whose body is not known, is copied as is, and the scan goes on at the next character. For
// example, "a&amp;b&foo;" becomes "a&b&foo;".
std::string decodeEntities(std::string_view raw) {
  static constexpr std::pair<std::string_view, char> kNamed[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  std::string out;
  size_t i = 0;
  while (i < raw.size()) {
    const size_t end = raw[i] == '&' ? raw.find(';', i) : std::string_view::npos;
    if (end == std::string_view::npos) {
      out += raw[i++];
      continue;
    }
    const auto body = raw.substr(i + 1, end - i - 1);
    bool known = false;
    // The five names are distinct, so at most one entry matches even though the loop does not stop
    // at a match.
    for (const auto& [name, c] : kNamed) {
      if (body == name) {
        out += c;
        known = true;
      }
    }
    if (!known) {
      if (const auto code = characterReference(body)) {
        appendUtf8(out, *code);
        known = true;
      }
    }
    if (known) {
      i = end + 1;
    } else {
      out += raw[i++];
    }
  }
  return out;
}

// A read position over text that the cursor does not own; the text must outlive it. Every move is
// clamped to the end, and peek gives '\0' there. No test for a name, a space or a quote accepts
// '\0', so every scanning loop stops at the end.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool atEnd() const { return pos_ >= text_.size(); }
  bool startsWith(std::string_view s) const { return text_.substr(pos_, s.size()) == s; }
  char peek() const { return atEnd() ? '\0' : text_[pos_]; }
  void skip(size_t n) { pos_ = std::min(pos_ + n, text_.size()); }
  void skipSpace() {
    while (!atEnd() && isSpace(text_[pos_])) ++pos_;
  }
  // Moves past the next `s`; false (and at the end) when there is none.
  bool skipPast(std::string_view s) {
    const auto at = text_.find(s, pos_);
    if (at == std::string_view::npos) {
      pos_ = text_.size();
      return false;
    }
    pos_ = at + s.size();
    return true;
  }
  std::string_view readName() {
    const size_t start = pos_;
    while (!atEnd() && isNameChar(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
  }
  // Moves to the next '<'; false when there is none.
  bool toNextTag() {
    const auto at = text_.find('<', pos_);
    if (at == std::string_view::npos) return false;
    pos_ = at;
    return true;
  }
  // Reads a value between matching single or double quotes and leaves the cursor after the closing
  // quote. The value is raw, with its entities still encoded. Without a closing quote it gives
  // nothing and does not move the cursor.
  std::optional<std::string_view> readQuoted() {
    const char quote = peek();
    if (quote != '"' && quote != '\'') return std::nullopt;
    const auto end = text_.find(quote, pos_ + 1);
    if (end == std::string_view::npos) return std::nullopt;
    const auto value = text_.substr(pos_ + 1, end - pos_ - 1);
    pos_ = end + 1;
    return value;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Declarations, processing instructions, comments and a document type, with
// the blanks between them.
bool skipMisc(Cursor& in) {
  // The loop ends only on something else, or with false when one of these constructs never closes.
  // "<!--" must be tested before "<!": a comment may contain '>', which would otherwise end it
  // early.
  for (;;) {
    in.skipSpace();
    if (in.startsWith("<?")) {
      if (!in.skipPast("?>")) return false;
    } else if (in.startsWith("<!--")) {
      // The search for "-->" starts after "<!--", so "<!-->" does not count as a closed comment.
      in.skip(4);
      if (!in.skipPast("-->")) return false;
    } else if (in.startsWith("<!")) {
      if (!in.skipPast(">")) return false;
    } else {
      return true;
    }
  }
}

struct Tag {
  XmlChild element;
  bool selfClosing = false;
};

// A start tag at '<'.
std::optional<Tag> readStartTag(Cursor& in) {
  in.skip(1);
  Tag tag;
  tag.element.name = std::string(in.readName());
  if (tag.element.name.empty()) return std::nullopt;
  for (;;) {
    // This records whether a blank came before this attribute. Because of it, c="2" written
    // straight after b="1"'s closing quote is refused.
    const bool spaced = isSpace(in.peek());
    in.skipSpace();
    if (in.startsWith("/>")) {
      in.skip(2);
      tag.selfClosing = true;
      return tag;
    }
    if (in.startsWith(">")) {
      in.skip(1);
      return tag;
    }
    const auto name = in.readName();
    if (name.empty() || !spaced) return std::nullopt;
    in.skipSpace();
    if (in.peek() != '=') return std::nullopt;
    in.skip(1);
    in.skipSpace();
    const auto value = in.readQuoted();
    if (!value) return std::nullopt;
    // Attribute names are kept as written; only their values have entities decoded.
    tag.element.attributes.emplace_back(std::string(name), decodeEntities(*value));
  }
}

// An end tag at "</"; gives its name.
std::optional<std::string_view> readEndTag(Cursor& in) {
  // A blank is allowed between the name and '>', but not between "</" and the name.
  in.skip(2);
  const auto name = in.readName();
  in.skipSpace();
  if (name.empty() || in.peek() != '>') return std::nullopt;
  in.skip(1);
  return name;
}

}  // namespace

std::optional<std::vector<XmlChild>> readRootChildren(std::string_view text) {
  // A leading UTF-8 byte order mark is dropped before the prolog is read.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Cursor in(text);
  if (!skipMisc(in) || in.peek() != '<') return std::nullopt;
  const auto root = readStartTag(in);
  if (!root) return std::nullopt;

  std::vector<XmlChild> children;
  // This stack stands in for recursion. Text between tags is passed over by toNextTag.
  std::vector<std::string> open;  // names of the elements not yet closed
  if (!root->selfClosing) open.push_back(root->element.name);
  while (!open.empty()) {
    if (!in.toNextTag()) return std::nullopt;
    // Comments and CDATA are tested before the start-tag case. Any other "<!" falls through to
    // readStartTag, which refuses it because '!' is not a name character.
    if (in.startsWith("<!--")) {
      in.skip(4);
      if (!in.skipPast("-->")) return std::nullopt;
    } else if (in.startsWith("<![CDATA[")) {
      if (!in.skipPast("]]>")) return std::nullopt;
    } else if (in.startsWith("<?")) {
      if (!in.skipPast("?>")) return std::nullopt;
    } else if (in.startsWith("</")) {
      const auto name = readEndTag(in);
      // An end tag must name the innermost open element, so crossed tags such as <a><b></a> give
      // no result.
      if (!name || *name != open.back()) return std::nullopt;
      open.pop_back();
    } else {
      auto tag = readStartTag(in);
      if (!tag) return std::nullopt;
      if (!tag->selfClosing) open.push_back(tag->element.name);
      // This is the number of elements enclosing the tag, where the root counts as one. With only
      // the root open, both <c/> and <c> give 1 and are kept. Inside <c>, a <g/> gives 2 and is
      // passed over.
      const size_t depth = open.size() - (tag->selfClosing ? 0 : 1);
      if (depth == 1) children.push_back(std::move(tag->element));
    }
  }
  // Only blanks, comments and declarations may follow the root. A second element or stray text
  // gives no result.
  if (!skipMisc(in) || !in.atEnd()) return std::nullopt;
  return children;
}

}  // namespace corvantide
