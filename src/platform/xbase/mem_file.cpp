/*
 * Turns variables into a run of 32-byte headers, each followed by its value, and turns such bytes
 * back into variables. For a save, collectMemvars picks and sorts variables from the store and
 * encodeMemFile writes them out. For a restore, decodeMemFile walks the bytes through a
 * MemDecoder, and restoreMemvars then assigns the entries that pass the filter. Decoding works on
 * a list of its own, so damage is found before the store changes.
 */
#include "platform/xbase/mem_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/xbase/error.h"
#include "platform/xbase/name_mask.h"
#include "platform/xbase/numbers.h"

namespace gm::xbase {
namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kNameField = 11;
constexpr std::size_t kTypeOffset = 11;
constexpr std::size_t kLengthOffset = 16;
constexpr std::size_t kDecimalsOffset = 17;
constexpr unsigned char kTypeFlag = 0x80;
constexpr char kEndOfFile = 0x1A;
constexpr std::size_t kDoubleSize = 8;

// A constant expression, because readEntry uses the results as case labels.
constexpr unsigned char typeByte(char letter) { return static_cast<unsigned char>(letter) | kTypeFlag; }

// Shifting the bits out lowest byte first fixes the order whatever the machine's own: 1.0 gives
// six zero bytes, then F0 and 3F.
void putDouble(std::string& out, double value) {
  std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  for (std::size_t i = 0; i < kDoubleSize; ++i, bits >>= 8) out += static_cast<char>(bits & 0xFF);
}

// Needs at least 8 bytes, which take() ensures. Without the unsigned cast a byte of 0x80 or more
// could spread its sign over the higher bits.
double getDouble(std::string_view bytes) {
  std::uint64_t bits = 0;
  for (std::size_t i = kDoubleSize; i > 0; --i) bits = (bits << 8) | static_cast<unsigned char>(bytes[i - 1]);
  return std::bit_cast<double>(bits);
}

// A width of 300 becomes 255 instead of wrapping to 44.
unsigned char clampByte(int n) { return static_cast<unsigned char>(std::clamp(n, 0, 255)); }

void appendVariable(std::string& out, const MemVariable& var) {
  // Zero filling also pads the name, so byte 10 stays the NUL that readEntry looks for.
  std::string header(kHeaderSize, '\0');
  const std::string name = upperName(var.name).substr(0, kMemNameLength);
  header.replace(0, name.size(), name);
  const Value& v = var.value;
  std::string value;
  if (v.isText()) {
    // A text of 300 bytes has length 301, stored as 45 and 1 (45 + 256). The limit in savable()
    // keeps the length within two bytes.
    const std::size_t length = v.str().size() + 1;
    header[kTypeOffset] = static_cast<char>(typeByte('C'));
    header[kLengthOffset] = static_cast<char>(length & 0xFF);
    header[kDecimalsOffset] = static_cast<char>(length >> 8);
    value = v.str();
    value += '\0';
  } else if (v.isNumber()) {
    const Number& n = v.number();
    header[kTypeOffset] = static_cast<char>(typeByte('N'));
    // A number without a width gets the default: 2.5 with one decimal is stored as 10 + 2 = 12.
    header[kLengthOffset] = static_cast<char>(clampByte(n.width > 0 ? n.width : defaultWidth(n.value, n.decimals)));
    header[kDecimalsOffset] = static_cast<char>(clampByte(n.decimals));
    putDouble(value, n.value);
  } else if (v.isDate()) {
    header[kTypeOffset] = static_cast<char>(typeByte('D'));
    header[kLengthOffset] = 1;
    putDouble(value, static_cast<double>(v.date().julian()));
  } else {
    // Takes whatever the tests above left over, so callers must pass only values that savable()
    // accepts.
    header[kTypeOffset] = static_cast<char>(typeByte('L'));
    header[kLengthOffset] = 1;
    value = v.logical() ? std::string(1, '\1') : std::string(1, '\0');
  }
  out += header;
  out += value;
}

// Checked in collectMemvars and again in encodeMemFile, whose list may come from elsewhere.
bool savable(const Value& v) {
  return (v.isText() && v.str().size() <= kMemTextLimit) || v.isNumber() || v.isDate() || v.isLogical();
}

// Reads entries from the bytes; a description of the damage on failure.
class MemDecoder {
 public:
  explicit MemDecoder(std::string_view bytes) : bytes_(bytes) {}

  // Empty when the whole file was read; else what is wrong.
  std::string run(std::vector<MemVariable>& out) {
    while (true) {
      if (pos_ >= bytes_.size()) return "the file ends without its end mark";
      // Tested before the header size, since the end mark may be the last byte. A round that does
      // not return moves on by at least a header.
      if (bytes_[pos_] == kEndOfFile) return {};
      if (bytes_.size() - pos_ < kHeaderSize) return "the file ends inside a variable";
      const std::string_view header = bytes_.substr(pos_, kHeaderSize);
      pos_ += kHeaderSize;
      MemVariable var;
      if (std::string error = readEntry(header, var); !error.empty()) return error;
      out.push_back(std::move(var));
    }
  }

 private:
  std::string readEntry(std::string_view header, MemVariable& var) {
    const std::size_t nameEnd = header.substr(0, kNameField).find('\0');
    if (nameEnd == 0 || nameEnd == std::string_view::npos) return "a variable has no valid name";
    var.name = upperName(header.substr(0, nameEnd));
    const auto length = static_cast<unsigned char>(header[kLengthOffset]);
    const auto decimals = static_cast<unsigned char>(header[kDecimalsOffset]);
    switch (static_cast<unsigned char>(header[kTypeOffset])) {
      case typeByte('C'): {
        // The inverse of appendVariable: 45 and 1 give 301, of which the first 300 bytes are the
        // text.
        const std::size_t size = length + 256u * decimals;
        if (size == 0) return "a text has no length";
        std::string_view text;
        if (!take(size, text)) return "the file ends inside a text";
        var.value = Value(std::string(text.substr(0, size - 1)));
        return {};
      }
      case typeByte('N'): {
        std::string_view raw;
        if (!take(kDoubleSize, raw)) return "the file ends inside a number";
        const double x = getDouble(raw);
        if (!std::isfinite(x)) return "a number is not finite";
        var.value = Value::number(x, length, decimals);
        return {};
      }
      case typeByte('D'): {
        std::string_view raw;
        if (!take(kDoubleSize, raw)) return "the file ends inside a date";
        const double jd = getDouble(raw);
        // The range is checked before the cast below, which is undefined for a double that does
        // not fit the integer. A day with a fraction, such as 2460000.5, is refused.
        if (!std::isfinite(jd) || jd != std::floor(jd) || jd < 0 || jd > Date::fromYmd(9999, 12, 31).julian())
          return "a date is not a day number";
        var.value = Value(Date::fromJulian(static_cast<std::int32_t>(jd)));
        return {};
      }
      case typeByte('L'): {
        std::string_view raw;
        if (!take(1, raw)) return "the file ends inside a logical";
        var.value = Value(raw[0] != 0);
        return {};
      }
      default:
        return "a variable has an unknown type";
    }
  }

  bool take(std::size_t n, std::string_view& out) {
    // pos_ never passes the end, so this subtraction cannot wrap. On failure neither pos_ nor
    // `out` changes.
    if (bytes_.size() - pos_ < n) return false;
    out = bytes_.substr(pos_, n);
    pos_ += n;
    return true;
  }

  // A view only: the caller's bytes must outlive the decoder.
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

void CutNames::add(std::string_view name) {
  if (name.size() > kMemNameLength) longNames_.push_back(upperName(name));
}

std::string CutNames::wholeNameOf(const std::string& fileName) const {
  if (fileName.size() != kMemNameLength) return fileName;
  const std::string* whole = nullptr;
  for (const std::string& name : longNames_) {
    if (!name.starts_with(fileName)) continue;
    // A second match makes the name ambiguous: CUSTOMERNA stands for CUSTOMERNAME only while no
    // other long name, such as CUSTOMERNAME2, begins the same way. A name added twice would count
    // as two.
    if (whole != nullptr) return fileName;
    whole = &name;
  }
  return whole != nullptr ? *whole : fileName;
}

bool NameFilter::accepts(std::string_view name) const {
  return matchesMask(name, mask) == (use == Use::Include);
}

std::vector<MemVariable> collectMemvars(const MemvarStore& store, const NameFilter& filter) {
  std::vector<MemVariable> out;
  store.forEachVisible([&](const std::string& name, Scope, const Value& value) {
    // The filter sees the whole name before it is cut, so *NAME accepts CUSTOMERNAME, which is
    // saved as CUSTOMERNA.
    if (savable(value) && filter.accepts(name)) out.push_back({name.substr(0, kMemNameLength), value});
  });
  std::sort(out.begin(), out.end(), [](const MemVariable& a, const MemVariable& b) { return a.name < b.name; });
  return out;
}

std::string encodeMemFile(const std::vector<MemVariable>& variables) {
  std::string out;
  for (const MemVariable& var : variables)
    if (savable(var.value)) appendVariable(out, var);
  out += kEndOfFile;
  return out;
}

std::optional<std::vector<MemVariable>> decodeMemFile(std::string_view bytes, std::string_view fileName) {
  std::vector<MemVariable> variables;
  const std::string damage = MemDecoder(bytes).run(variables);
  if (damage.empty()) return variables;
  Error e = makeError(GenCode::Corruption, "Memory file damaged: " + damage, "RESTORE");
  e.fileName = std::string(fileName);
  e.canDefault = true;
  raise(std::move(e));
  // Reached when raise() returns; the entries read before the damage are dropped.
  return std::nullopt;
}

void restoreMemvars(MemvarStore& store, const std::vector<MemVariable>& variables, RestoreMode mode,
                    const NameFilter& filter) {
  if (mode == RestoreMode::ReleaseFirst) {
    // Names are gathered first because releasing erases from the map that forEachVisible walks.
    std::vector<std::string> names;
    store.forEachVisible([&](const std::string& name, Scope, const Value&) { names.push_back(name); });
    // release() removes one binding at a time, so it repeats until the hidden ones are gone too.
    for (const std::string& name : names)
      while (store.exists(name)) store.release(name);
  }
  // Gathered after the release and before the first assignment, so it holds just the long names
  // that survive, none after ReleaseFirst.
  CutNames cutNames;
  store.forEachVisible([&](const std::string& name, Scope, const Value&) { cutNames.add(name); });
  for (const MemVariable& var : variables) {
    if (!filter.accepts(var.name)) continue;
    store.assign(store.exists(var.name) ? var.name : cutNames.wholeNameOf(var.name), var.value);
  }
}

}  // namespace gm::xbase
