/*
 * Writes a value as typed text and reads it back. Writing is one recursion that appends to a
 * single string, going a level deeper for each nested array. Reading moves one position through
 * the text; a nested array calls back into the same reader, so its elements follow on from that
 * position. Damage found at any depth is noted once and passed up as false, and only readTyped()
 * turns it into a raised error. The progress block is handed down both paths unchanged.
 */
#include "platform/xbase/serialise.h"

#include "platform/xbase/error.h"
#include "platform/xbase/function_args.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/numbers.h"

namespace gm::xbase {
namespace {

constexpr std::string_view kDateFormat = "yyyy.mm.dd";
constexpr std::size_t kDateLength = 10;
constexpr int kAnyEpoch = 1940;  // four-digit years: the window is not used

void reportProgress(const BlockRef& progress) {
  if (progress) progress->call({});
}

void writeTyped(std::string& out, const Value& v, const BlockRef& progress, int depth) {
  // The top value has depth 0, so an element at depth 64 is still written and one at 65 is not.
  // The reader applies the same bound, so nesting that can be written can be read. An array that
  // holds itself also stops here.
  if (depth > kMaxTypedDepth) {
    Error e = makeError(GenCode::Limit, "Array nested too deeply for its typed text", "A2S");
    raise(std::move(e));
    out += 'U';  // the handler let it pass: the part too deep reads back as NIL
    return;
  }
  // Reported before the value is written, so an array counts ahead of its elements; the reader
  // reports after reading, so there it counts behind them.
  reportProgress(progress);
  auto counted = [&out](char letter, std::size_t n) {
    out += letter;
    out += std::to_string(n);
    out += ' ';
  };
  if (v.isText()) {
    counted('C', v.str().size());
    out += v.str();
  } else if (v.isNumber()) {
    // Formatted first because the length has to stand before the digits.
    const std::string text = decimalText(v.num(), v.number().decimals);
    counted('N', text.size());
    out += text;
  } else if (v.isDate()) {
    out += 'D';
    out += formatDate(v.date(), kDateFormat);
  } else if (v.isLogical()) {
    out += v.logical() ? "LT" : "LF";
  } else if (v.isArray()) {
    counted('A', v.array().size());
    // No separator is needed, as each element tells its own extent: 12 and "ab" give "A2 N2 12C2
    // ab".
    for (const Value& item : v.array()) writeTyped(out, item, progress, depth + 1);
  } else {
    out += v.typeLetter();
  }
}

// Reads values from the text; on damage keeps a description of it.
class TypedReader {
 public:
  // Holds a view and a reference, so the text and the progress block must outlive the reader.
  TypedReader(std::string_view text, const BlockRef& progress) : text_(text), progress_(progress) {}

  // Reads one value at the current position and leaves the position just behind it. On false the
  // reading is over: callers pass the false up without trying further.
  bool read(Value& out, int depth) {
    if (depth > kMaxTypedDepth) return fail("arrays nested too deeply");
    if (pos_ >= text_.size()) return fail("the text ends early");
    const char letter = text_[pos_++];
    switch (letter) {
      case 'N':
      case 'C': {
        std::string_view body;
        if (!readCounted(body)) return false;
        // The text is copied out of the view, so the value does not depend on the source text.
        out = letter == 'N' ? Value(parseNumber(body)) : Value(std::string(body));
        break;
      }
      case 'D': {
        std::string_view body;
        if (!take(kDateLength, body)) return fail("the text ends inside a date");
        out = Value(parseDate(body, kDateFormat, kAnyEpoch));
        break;
      }
      case 'L': {
        std::string_view body;
        if (!take(1, body)) return fail("the text ends inside a logical");
        out = Value(body[0] == 'T');
        break;
      }
      case 'A':
        if (!readArray(out, depth)) return false;
        break;
      default:
        out = Value();
    }
    reportProgress(progress_);
    return true;
  }

  std::size_t position() const { return pos_; }
  const std::string& damage() const { return damage_; }

 private:
  // The count after the letter, then the blank that ends it.
  bool readCount(std::size_t& count) {
    count = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      count = count * 10 + static_cast<std::size_t>(text_[pos_++] - '0');
      // Checked after every digit, so that a long run of digits is refused before the count can
      // overflow.
      if (count > text_.size()) return fail("a length runs beyond the text");
    }
    // Whatever stands between the digits and the blank is skipped, and no digits at all count as
    // 0.
    const std::size_t blank = text_.find(' ', pos_);
    if (blank == std::string_view::npos) return fail("a length has no blank after it");
    pos_ = blank + 1;
    // Compared with what remains after the blank, so take() cannot run short in readCounted().
    if (count > text_.size() - pos_) return fail("a length runs beyond the text");
    return true;
  }

  bool readCounted(std::string_view& body) {
    std::size_t count = 0;
    return readCount(count) && take(count, body);
  }

  bool readArray(Value& out, int depth) {
    std::size_t count = 0;
    if (!readCount(count)) return false;  // every element takes a byte at least: count is bounded
    ValueList items(count);
    for (Value& item : items)
      if (!read(item, depth + 1)) return false;
    // Set only once all elements are read, so a damaged array never leaves a partly filled one in
    // `out`.
    out = Value::makeArray(std::move(items));
    return true;
  }

  bool take(std::size_t n, std::string_view& out) {
    // pos_ never passes the end of the text, so the subtraction cannot wrap.
    if (text_.size() - pos_ < n) return false;
    out = text_.substr(pos_, n);
    pos_ += n;
    return true;
  }

  bool fail(std::string what) {
    if (damage_.empty()) damage_ = std::move(what);
    return false;
  }

  std::string_view text_;
  const BlockRef& progress_;
  std::size_t pos_ = 0;
  std::string damage_;
};

// Anything but a block, NIL included, means no progress calls.
BlockRef blockArg(const Value& v) { return v.isBlock() ? v.block() : nullptr; }

}  // namespace

std::string a2s(const Value& value, const BlockRef& progress) {
  std::string out;
  writeTyped(out, value, progress, 0);
  return out;
}

std::optional<TypedRead> readTyped(std::string_view text, const BlockRef& progress) {
  // Handled before the reader, which would call an empty text damaged.
  if (text.empty()) return TypedRead{};
  TypedReader reader(text, progress);
  TypedRead result;
  if (reader.read(result.value, 0)) {
    // Text left over is not an error: of "N2 12C2 ab" this takes 5 bytes, and the caller may go on
    // from there.
    result.consumed = reader.position();
    return result;
  }
  Error e = makeError(GenCode::Corruption, "Typed text damaged: " + reader.damage(), "S2A");
  // Lets the handler default the error; raise() then returns and the nullopt below is reached.
  e.canDefault = true;
  raise(std::move(e));
  return std::nullopt;
}

Value s2a(std::string_view text, const BlockRef& progress) {
  std::optional<TypedRead> read = readTyped(text, progress);
  return read ? std::move(read->value) : Value();
}

void registerSerialiseFunctions(FunctionTable& table) {
  table.add("A2S", [](Args& args) { return Value(a2s(args[0], blockArg(args[1]))); }, Reach::Expressions);
  table.add("S2A", [](Args& args) -> Value {
    if (!args[0].isText()) return argumentFailure("S2A", args);
    return s2a(args[0].str(), blockArg(args[1]));
  }, Reach::Expressions);
}

}  // namespace gm::xbase
