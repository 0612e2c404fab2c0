/*
 * Turns a JSON text into a tree in one forward pass by recursive descent. A private reader holds
 * the text and one position; its parsing methods move the position past what they accept, and an
 * empty optional from a nested read is handed up until the whole read fails. Containers call back
 * into the value parser for their items, so nesting in the text becomes recursion here. Lookups on
 * the finished tree answer a wrong type or a missing entry with a null pointer or empty text.
 */
#include "library/registers/json_reader.h"

#include <cctype>
#include <charconv>

namespace gm::registers {
namespace {

// The viewed text must outlive the reader, which does not copy it up front. After a failure
// position and depth are not restored, so a reader serves one call of document().
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::optional<JsonValue> document() {
    std::optional<JsonValue> value = next();
    skipBlanks();
    if (!value || at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  void skipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }

  bool take(char c) {
    skipBlanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  bool literal(std::string_view word) {
    // at_ is at most the text's size, so the unsigned subtraction cannot wrap. Only the text is
    // lowered; `word` must be given in lower case.
    if (text_.size() - at_ < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(text_[at_ + i])) != word[i]) return false;
    at_ += word.size();
    return true;
  }

  std::optional<JsonValue> next() {
    // Bounds the recursion, and with it the stack: 200 arrays inside one another are read, an item
    // inside the innermost is refused.
    if (++depth_ > kMaxDepth) return std::nullopt;
    std::optional<JsonValue> value = nextValue();
    --depth_;
    return value;
  }

  std::optional<JsonValue> nextValue() {
    skipBlanks();
    if (at_ >= text_.size()) return std::nullopt;
    const char c = text_[at_];
    if (c == '{') return object();
    if (c == '[') return array();
    if (c == '"') {
      std::optional<std::string> s = string();
      return s ? std::optional(JsonValue{std::move(*s)}) : std::nullopt;
    }
    if (literal("true")) return JsonValue{true};
    if (literal("false")) return JsonValue{false};
    if (literal("null")) return JsonValue{};
    return number();
  }

  std::optional<JsonValue> number() {
    double value = 0;
    const char* begin = text_.data() + at_;
    const char* end = text_.data() + text_.size();
    if (begin < end && *begin == '+') return std::nullopt;
    // from_chars ignores the locale and stops at the first character that is no part of the
    // number, leaving "12.5," at the comma. A value out of double's range is an error too.
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop == begin) return std::nullopt;
    at_ += static_cast<std::size_t>(stop - begin);
    return JsonValue{value};
  }

  std::optional<std::string> string() {
    ++at_;  // the opening quote
    std::string out;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return std::nullopt;
      const char e = text_[at_++];
      switch (e) {
        case '"': case '\\': case '/': out += e; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned code = 0;
          if (text_.size() - at_ < 4) return std::nullopt;
          const auto [stop, error] = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, code, 16);
          if (error != std::errc() || stop != text_.data() + at_ + 4) return std::nullopt;
          at_ += 4;
          out += code <= 255 ? static_cast<char>(code) : '?';
          break;
        }
        default: return std::nullopt;
      }
    }
    return std::nullopt;
  }

  std::optional<JsonValue> array() {
    ++at_;
    auto items = std::make_shared<JsonArray>();
    if (take(']')) return JsonValue{items};
    // A comma obliges another item, so "[1,]" fails when next() meets the bracket.
    do {
      std::optional<JsonValue> item = next();
      if (!item) return std::nullopt;
      items->push_back(std::move(*item));
    } while (take(','));
    return take(']') ? std::optional(JsonValue{items}) : std::nullopt;
  }

  std::optional<JsonValue> object() {
    ++at_;
    auto members = std::make_shared<JsonObject>();
    if (take('}')) return JsonValue{members};
    do {
      skipBlanks();
      // string() steps over its first character without looking at it, so the quote must be
      // confirmed here.
      if (at_ >= text_.size() || text_[at_] != '"') return std::nullopt;
      std::optional<std::string> key = string();
      if (!key || !take(':')) return std::nullopt;
      std::optional<JsonValue> value = next();
      if (!value) return std::nullopt;
      (*members)[*key] = std::move(*value);
    } while (take(','));
    return take('}') ? std::optional(JsonValue{members}) : std::nullopt;
  }

  static constexpr int kMaxDepth = 200;
  std::string_view text_;
  std::size_t at_ = 0;
  int depth_ = 0;
};

}  // namespace

const JsonValue* JsonValue::member(std::string_view key) const {
  const auto* object = std::get_if<std::shared_ptr<JsonObject>>(&data);
  if (object == nullptr) return nullptr;
  const auto found = (*object)->find(key);
  return found == (*object)->end() ? nullptr : &found->second;
}

const JsonValue* JsonValue::element(std::size_t index) const {
  const auto* array = std::get_if<std::shared_ptr<JsonArray>>(&data);
  return array == nullptr || index >= (*array)->size() ? nullptr : &(**array)[index];
}

std::string JsonValue::text() const {
  const auto* s = std::get_if<std::string>(&data);
  return s == nullptr ? std::string() : *s;
}

std::optional<JsonValue> readJson(std::string_view text) { return Reader(text).document(); }

}  // namespace gm::registers
