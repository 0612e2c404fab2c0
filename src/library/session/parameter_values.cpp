/*
 * Converts parameter values between typed form and stored text, and holds the built-in definitions
 * the store falls back on. Writing chooses the form by the value's own kind, reading by the type
 * letter of the definition, so the two agree only while a value has its defined type. The
 * functions keep no state; the caller supplies the fallback for a missing value.
 */
#include "library/session/parameter_values.h"

#include <algorithm>
#include <array>

#include "library/session/ini_file.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/serialise.h"
#include "platform/xbase/clock.h"

namespace gm::session {
namespace {

// Columns are name, level, right and type. Names must be upper case, since findBuiltIn compares
// exactly and the store uses them directly as map keys.
constexpr std::array<BuiltInParameter, 13> kBuiltIn{{
    {"CARD", "U", "5", 'A'},
    {"MENU", "U", "5", 'A'},
    {"PARAMS", "U", "5", 'A'},
    {"CALEND", "U", "5", 'A'},
    {"MAIL", "U", "5", 'A'},
    {"SHORT", "U", "5", 'A'},
    {"PRINTERS", "U", "5", 'A'},
    {"PASSWORDS", "S", "0", 'A'},
    {"WINFONT", "U", "5", 'A'},
    {"PSPARS", "U", "5", 'A'},
    {"PRNRAP", "UH", "5", 'A'},
    {"ADM_PASSWRD", "U", "0", 'A'},
    {"LOGLOCKS", "S", "0", 'C'},
}};

// Text that parses without damage but yields something other than an array also gives the
// fallback.
xbase::Value typedArray(std::string_view text, const xbase::Value& fallback) {
  bool damaged = false;
  xbase::Value value = parseTypedText(text, damaged);
  return !damaged && value.isArray() ? value : fallback;
}

}  // namespace

std::span<const BuiltInParameter> builtInParameters() { return kBuiltIn; }

const BuiltInParameter* findBuiltIn(std::string_view name) {
  auto it = std::find_if(kBuiltIn.begin(), kBuiltIn.end(), [&](const BuiltInParameter& p) { return p.name == name; });
  return it == kBuiltIn.end() ? nullptr : &*it;
}

bool isParameterType(char type) { return std::string_view("CNDAB").find(type) != std::string_view::npos; }

// 'C' and any unknown letter share the default branch. The array is made anew for each call, so
// parameters do not share one.
xbase::Value typeDefault(char type) {
  switch (type) {
    case 'N': return xbase::Value(0);
    case 'D': return xbase::Value(xbase::today());
    case 'A': return xbase::Value::makeArray();
    case 'B': return xbase::Value(false);
    default: return xbase::Value("");
  }
}

// The date 5 March 2024 becomes "20240305".
std::string storedText(const xbase::Value& value) {
  switch (value.kind()) {
    case xbase::Value::Kind::Char:
    case xbase::Value::Kind::Memo: return value.str();
    case xbase::Value::Kind::Number: return numberText(value.number());
    case xbase::Value::Kind::Date: return xbase::toDtos(value.date());
    case xbase::Value::Kind::Logical: return value.logical() ? ".t." : ".f.";
    case xbase::Value::Kind::Array: return xbase::a2s(value);
    default: return {};
  }
}

xbase::Value readParameter(const ExtIniFile& ini, std::string_view section, std::string_view key, char type,
                           const xbase::Value& fallback) {
  // Presence is tested first, so a key that exists with an empty text is not treated as missing:
  // for type C it gives "" and hides the system value passed as fallback. Among the readers below,
  // only the array one receives that fallback.
  if (!ini.contents().find(section, key)) return fallback;
  switch (type) {
    case 'N': return xbase::Value(ini.readNumber(section, key, {}));
    case 'D': return xbase::Value(ini.readDate(section, key, {}));
    case 'A': return ini.readArray(section, key, fallback);
    case 'B': return xbase::Value(ini.readBool(section, key, false));
    default: return xbase::Value(ini.readString(section, key, {}));
  }
}

// Only texts are converted: for type N the text "12" becomes the number 12, while a stored number
// passes through unchanged whatever the type asks for.
xbase::Value fromSettingsValue(const xbase::Value& stored, char type, const xbase::Value& fallback) {
  if (stored.isNil()) return fallback;
  if (!stored.isText()) return stored;
  const std::string& text = stored.str();
  switch (type) {
    case 'N': return xbase::Value(xbase::parseNumber(text));
    case 'D': return xbase::Value(xbase::fromDtos(text));
    case 'A': return typedArray(text, fallback);
    case 'B': return xbase::Value(text == "T" || text == "t");
    default: return stored;
  }
}

}  // namespace gm::session
