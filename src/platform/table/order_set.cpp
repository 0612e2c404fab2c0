#include "platform/table/order_set.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

#include "platform/codepage/pl852.h"
#include "platform/table/ntx_key.h"
#include "platform/table/table_error.h"
#include "platform/xbase/date.h"
#include "platform/xbase/expression_reads.h"
#include "platform/xbase/function_args.h"
#include "platform/xbase/operators.h"

namespace gm::table {
namespace {

constexpr std::size_t kDtosLength = 8;

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Takes `prefix` (any case) off the front of `text`.
bool takePrefix(std::string_view& text, std::string_view prefix) {
  if (text.size() <= prefix.size() ||
      !std::equal(prefix.begin(), prefix.end(), text.begin(),
                  [](char a, char b) { return a == std::toupper(static_cast<unsigned char>(b)); }))
    return false;
  text.remove_prefix(prefix.size());
  return true;
}

bool isName(std::string_view text) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (text.empty() || !letter(text.front())) return false;
  return std::all_of(text.begin(), text.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

// A whole number of at most four digits, or -1.
int smallNumber(std::string_view text) {
  text = trimmed(text);
  if (text.empty() || text.size() > 4 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return -1;
  int n = 0;
  for (char c : text) n = n * 10 + (c - '0');
  return n;
}

// A field of the layout named bare or after FIELD->, of that type; -1 when
// the text names none.
int fieldNamed(std::string_view text, const RecordLayout& layout, char type) {
  text = trimmed(text);
  takePrefix(text, "FIELD->");
  const int index = isName(text) ? layout.find(text) : -1;
  return index >= 0 && layout.field(index).type == type ? index : -1;
}

// One term of a key: a character field, DTOS(date field), SUBSTR(character
// field, start, count) with a start inside the field, or UPPER() of a
// character field or of such a SUBSTR().
std::optional<FieldSpan> spanOf(std::string_view term, const RecordLayout& layout) {
  const bool call = !term.empty() && term.back() == ')';
  std::string_view inner = term.substr(0, term.size() - (call ? 1 : 0));
  if (call && takePrefix(inner, "UPPER(")) {
    std::optional<FieldSpan> span = spanOf(trimmed(inner), layout);
    if (!span || span->date || span->upper) return std::nullopt;
    span->upper = true;
    return span;
  }
  if (call && takePrefix(inner, "DTOS(")) {
    const int index = fieldNamed(inner, layout, 'D');
    if (index < 0) return std::nullopt;
    return FieldSpan{layout.offset(index), layout.field(index).width, true};
  }
  if (call && takePrefix(inner, "SUBSTR(")) {
    const std::size_t comma1 = inner.find(','), comma2 = inner.find(',', comma1 + 1);
    if (comma2 == std::string_view::npos) return std::nullopt;
    const int index = fieldNamed(inner.substr(0, comma1), layout, 'C');
    const int start = smallNumber(inner.substr(comma1 + 1, comma2 - comma1 - 1));
    const int count = smallNumber(inner.substr(comma2 + 1));
    if (index < 0 || start < 1 || count < 1 || start > layout.field(index).width) return std::nullopt;
    return FieldSpan{layout.offset(index) + start - 1, std::min(count, layout.field(index).width - start + 1), false};
  }
  const int index = fieldNamed(term, layout, 'C');
  if (index < 0) return std::nullopt;
  return FieldSpan{layout.offset(index), layout.field(index).width, false};
}

// The parts a key text joins with "+"; empty for any other text.
std::vector<FieldSpan> joinedFields(std::string_view text, const RecordLayout& layout) {
  std::vector<FieldSpan> spans;
  long long length = 0;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t plus = std::min(text.find('+', start), text.size());
    const std::optional<FieldSpan> span = spanOf(trimmed(text.substr(start, plus - start)), layout);
    start = plus + 1;
    if (!span) return {};
    spans.push_back(*span);
    length += span->width;
  }
  if (length > xbase::kMaxTextLength) return {};  // joined by evaluation, which refuses it
  return spans;
}

// The bytes an expression reads: the places of the fields it names, or
// nullopt when it may read anything else.
std::optional<std::vector<FieldSpan>> spansRead(const xbase::Expression& expression, const RecordLayout& layout) {
  const xbase::NamesRead& reads = xbase::namesRead(expression);
  if (reads.everything) return std::nullopt;
  std::vector<FieldSpan> spans;
  for (const xbase::NamesRead::Name& name : reads.names) {
    if (!name.alias.empty() && name.alias != "FIELD") return std::nullopt;
    const int index = layout.find(name.name);
    // A memo's text may change under an unchanged block number.
    if (index < 0 || layout.field(index).type == 'M') return std::nullopt;
    spans.push_back(FieldSpan{layout.offset(index), layout.field(index).width});
  }
  return spans;
}

// The bytes the order's key and FOR condition read (Order::readSpans).
void noteReads(Order& order, const RecordLayout& layout) {
  std::optional<std::vector<FieldSpan>> spans = spansRead(*order.key, layout);
  if (!spans) return;
  if (!order.joinedFields.empty()) *spans = order.joinedFields;  // the parts of fields it copies
  if (order.condition) {
    const std::optional<std::vector<FieldSpan>> more = spansRead(*order.condition, layout);
    if (!more) return;
    spans->insert(spans->end(), more->begin(), more->end());
  }
  order.readSpans = std::move(*spans);
  order.readsAll = false;
}

// The bytes of a joined key: its parts' widths.
std::size_t joinedLength(const Order& order) {
  std::size_t length = 0;
  for (const FieldSpan& span : order.joinedFields) length += span.date ? kDtosLength : static_cast<std::size_t>(span.width);
  return length;
}

// Copies n bytes of a part of a key: most parts are short fields, copied
// in two overlapping blocks (or bytes) rather than by a call.
void copyPart(char* out, const char* in, std::size_t n) {
  if (n > 32) {
    std::memcpy(out, in, n);
  } else if (n >= 16) {
    std::memcpy(out, in, 16);
    std::memcpy(out + n - 16, in + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(out, in, 8);
    std::memcpy(out + n - 8, in + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(out, in, 4);
    std::memcpy(out + n - 4, in + n - 4, 4);
  } else if (n > 0) {
    out[0] = in[0];
    out[n / 2] = in[n / 2];
    out[n - 1] = in[n - 1];
  }
}

// Writes the parts of the joined key from `out` on, as much of them as
// `room` bytes hold; returns how many bytes it wrote (the spans lie inside
// the record: the layout made them).
std::size_t writeJoinedKey(const Order& order, std::string_view record, char* out, std::size_t room) {
  char* const start = out;
  char* const end = out + room;
  for (const FieldSpan& span : order.joinedFields) {
    if (out == end) break;
    const char* bytes = record.data() + span.offset;
    if (!span.date) {
      const std::size_t n = std::min(static_cast<std::size_t>(span.width), static_cast<std::size_t>(end - out));
      copyPart(out, bytes, n);
      if (span.upper) codepage::upperInPlace(out, n);
      out += n;
    } else {
      const std::size_t n = std::min(kDtosLength, static_cast<std::size_t>(end - out));
      if (xbase::fromDtos(std::string_view(bytes, static_cast<std::size_t>(span.width))).empty())
        std::memset(out, ' ', n);
      else
        std::memcpy(out, bytes, n);  // the digits of a valid date, as DTOS() gives them back
      out += n;
    }
  }
  return static_cast<std::size_t>(out - start);
}

}  // namespace

int OrderSet::add(NtxIndex index, const RecordLayout& layout) {
  const IndexDefinition& definition = index.definition();
  // Texts read from a file: compiled pure, so a hostile index cannot assign.
  Order order{std::move(index), xbase::compilePure(definition.keyExpression), nullptr, {}};
  if (!definition.forExpression.empty()) {
    order.condition = xbase::compilePure(definition.forExpression);
    order.conditionOnBytes = RecordCondition::compile(*order.condition, layout);
  }
  if (order.index.definition().keyType == 'C') order.joinedFields = joinedFields(definition.keyExpression, layout);
  noteReads(order, layout);
  orders_.push_back(std::move(order));
  if (controlling_ == 0) controlling_ = count();
  return count();
}

void OrderSet::closeAll() {
  for (Order& order : orders_) order.index.close();
  orders_.clear();
  controlling_ = 0;
}

void OrderSet::setControlling(int number) {
  if (number < 0 || number > count()) {
    failWith(tableError(xbase::GenCode::NoOrder, "no such order: " + std::to_string(number), ""));
  }
  controlling_ = number;
}

std::string OrderSet::joinedKey(const Order& order, std::string_view record) {
  std::string key(joinedLength(order), ' ');
  writeJoinedKey(order, record, key.data(), key.size());
  return key;
}

bool OrderSet::admits(Order& order, std::string_view record) {
  if (!order.condition) return true;
  return xbase::truth(order.conditionOnBytes ? order.conditionOnBytes->value(record) : evaluate_(*order.condition),
                      "FOR");
}

void OrderSet::keyOnBytes(const Order& order, std::string_view record, KeySlot& key) {
  if (order.condition && !xbase::truth(order.conditionOnBytes->value(record), "FOR"))
    key.reset();
  else
    writePaddedJoinedKey(order, record, key.fill());
}

std::optional<std::string> OrderSet::keyOf(Order& order, bool anyway) {
  if (!anyway && order.condition && !admits(order, record_())) return std::nullopt;
  if (order.joinedFields.empty()) return makeKey(evaluate_(*order.key), order.index.definition());
  return paddedJoinedKey(order, record_());
}

std::string OrderSet::paddedJoinedKey(const Order& order, std::string_view record) {
  std::string key;
  writePaddedJoinedKey(order, record, key);
  return key;
}

// The parts are written over what `key` held (mostly the last key of the
// order, of this length), cut to the key's length (a key of a file that
// says otherwise), blanks after them.
void OrderSet::writePaddedJoinedKey(const Order& order, std::string_view record, std::string& key) {
  const auto keyLength = static_cast<std::size_t>(order.index.definition().keyLength);
  key.resize(keyLength);
  const std::size_t written = writeJoinedKey(order, record, key.data(), keyLength);
  if (written < keyLength) std::memset(key.data() + written, ' ', keyLength - written);
}

std::optional<std::string_view> OrderSet::currentKey(Order& order) {
  if (!fromBytes(order)) {
    std::optional<std::string> key = keyOf(order);
    if (!key) return std::nullopt;
    scratch_ = std::move(*key);
    return scratch_;
  }
  const std::string_view record = record_();
  if (!admits(order, record)) return std::nullopt;
  writePaddedJoinedKey(order, record, scratch_);
  return scratch_;
}

xbase::Value OrderSet::keyValue(Order& order) {
  return order.joinedFields.empty() ? evaluate_(*order.key) : xbase::Value(joinedKey(order, record_()));
}

KeyList OrderSet::keys() {
  KeyList out;
  out.reserve(orders_.size());
  for (Order& order : orders_) out.push_back(keyOf(order));
  return out;
}

bool OrderSet::fromBytes(const Order& order) {
  return !order.joinedFields.empty() && (!order.condition || order.conditionOnBytes);
}

// The lists keep their slots (and the slots their room) from change to
// change: each slot is set or reset here.
void OrderSet::keysBeforeChange(KeyList& before) {
  before.resize(orders_.size());
  for (std::size_t i = 0; i < orders_.size(); ++i) {
    if (orders_[i].readsAll)
      before[i] = keyOf(orders_[i]);
    else
      before[i].reset();
  }
}

bool OrderSet::reached(const Order& order, std::string_view record, std::string_view beforeRecord) {
  // The spans lie inside the record (the layout made them), and both
  // records have its length.
  return std::any_of(order.readSpans.begin(), order.readSpans.end(), [&](const FieldSpan& span) {
    return std::memcmp(record.data() + span.offset, beforeRecord.data() + span.offset,
                       static_cast<std::size_t>(span.width)) != 0;
  });
}

void OrderSet::keysAfterChange(KeyList& before, std::string_view beforeRecord, KeyList& after) {
  const std::string_view record = record_();
  after.resize(orders_.size());
  // The old keys of the orders that read known bytes are made here, anew
  // each time: a call that failed half-way (a key that could not be
  // evaluated) leaves none behind for the next.
  for (std::size_t i = 0; i < orders_.size(); ++i) {
    after[i].reset();
    if (!orders_[i].readsAll) before[i].reset();
  }
  for (std::size_t i = 0; i < orders_.size(); ++i) {
    Order& order = orders_[i];
    if (order.readsAll) {
      after[i] = keyOf(order);
    } else if (!reached(order, record, beforeRecord)) {
      continue;
    } else if (fromBytes(order)) {
      keyOnBytes(order, beforeRecord, before[i]);
      keyOnBytes(order, record, after[i]);
    } else {
      before[i] = keyOn_(order, beforeRecord);
      after[i] = keyOf(order);
    }
  }
}

void OrderSet::addEntries(const KeyList& before, const KeyList& after, std::uint32_t recno) {
  for (std::size_t i = 0; i < orders_.size(); ++i) {
    if (before[i] == after[i]) continue;
    try {
      if (after[i])
        orders_[i].index.insert(*after[i], recno);
      else
        orders_[i].index.reserveRemoval();
    } catch (...) {
      for (std::size_t done = 0; done < i; ++done) {
        if (before[done] == after[done] || !after[done]) continue;
        try {
          orders_[done].index.remove(*after[done], recno);
        } catch (const xbase::RuntimeError&) {
          // Left behind, the entry does not match its record and is passed over.
        }
      }
      throw;
    }
  }
}

void OrderSet::removeEntries(const KeyList& before, const KeyList& after, std::uint32_t recno) {
  for (std::size_t i = 0; i < orders_.size(); ++i) {
    if (before[i] != after[i] && before[i]) orders_[i].index.remove(*before[i], recno);
  }
}

}  // namespace gm::table
