/*
 * Provides small helpers to programs run by the interpreter: finding an expression's type by
 * running it, power-of-ten rounding, rebinding keys and putting them back, and choosing a Polish
 * province. The registration routine at the end ties names to functions or short lambdas, which
 * check their arguments and fall back to a neutral result when one has the wrong type. The
 * province functions share two parallel tables, so a name and its code are matched by position
 * alone.
 */
#include "library/screen/screen_utilities.h"

#include <array>
#include <cmath>

#include "library/screen/alert.h"
#include "library/screen/form_objects.h"
#include "library/screen/key_binding_value.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/numbers.h"

namespace gm::screen {

namespace {

using xbase::Value;

// Held as UTF-8 and converted to code page 852 on use. The order must match kProvinceCodes letter
// for letter: entry 7, counting from 0, is OPOLSKIE and its code is O.
constexpr std::array<std::string_view, 16> kProvinces = {
    "DOLNOŚLĄSKIE", "KUJAWSKO-POMORSKIE", "LUBELSKIE",    "LUBUSKIE",      "ŁÓDZKIE",   "MAŁOPOLSKIE",
    "MAZOWIECKIE",  "OPOLSKIE",           "PODKARPACKIE", "PODLASKIE",     "POMORSKIE", "ŚLĄSKIE",
    "ŚWIĘTOKRZYSKIE", "WARMIŃSKO-MAZURSKIE", "WIELKOPOLSKIE", "ZACHODNIOPOMORSKIE"};
constexpr std::string_view kProvinceCodes = "DCLFEKWORBGSTNPZ";
// Counted in bytes after conversion, where each letter takes one byte. The longest name has 19, so
// the padding never cuts one.
constexpr std::size_t kProvinceWidth = 20;

std::string provinceName(std::size_t i) {
  std::string name = codepage::pl852(kProvinces[i]);
  name.resize(kProvinceWidth, ' ');
  return name;
}

// Translates both ways: a name gives its code and a code gives the padded name, so "opolskie "
// returns "O" and "o" returns OPOLSKIE filled to 20. Text that matches neither, and any value that
// is not text, gives "".
Value provinceOther(const Value& given) {
  if (!given.isText()) return "";
  std::string wanted(given.str());
  // For an all-blank text the search returns npos, and npos + 1 is 0, so the whole string is
  // erased.
  wanted.erase(wanted.find_last_not_of(' ') + 1);
  wanted = codepage::upper(wanted);
  for (std::size_t i = 0; i < kProvinces.size(); ++i) {
    std::string name = provinceName(i);
    name.erase(name.find_last_not_of(' ') + 1);
    if (wanted == name) return std::string(1, kProvinceCodes[i]);
    if (wanted.size() == 1 && wanted[0] == kProvinceCodes[i]) return provinceName(i);
  }
  return "";
}

// SAVESETKEY(key or keys, block): binds the block to each key; returns
// {{key, previous binding}, ...}.
Value saveSetKey(xbase::Args& a) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return Value::makeArray();
  xbase::ValueList keys = a[0].isArray() ? a[0].array() : xbase::ValueList{a[0]};
  const Value block = a[1];
  // Stays empty when the second argument is not a block, and that empty handler is then bound to
  // the keys.
  console::KeyHandler bound;
  if (block.isBlock())
    bound = [block](int code) {
      // The block receives the key code as its one argument; its result is dropped.
      Value key(code);
      xbase::evalBlock(block, std::span<Value>(&key, 1));
    };
  xbase::ValueList saved;
  for (const Value& key : keys) {
    // Entries that are not numbers are skipped, so the returned list can be shorter than the one
    // given.
    if (!key.isNumber()) continue;
    const int code = static_cast<int>(key.num());
    saved.push_back(savedBinding(code, console->keyboard().bind(code, bound)));
  }
  return Value::makeArray(std::move(saved));
}

Value restSetKey(xbase::Args& a) {
  if (console::Console* console = console::currentConsole()) restoreBindings(console->keyboard(), a[0]);
  return Value();
}

}  // namespace

// The type comes from evaluating the expression, not from reading its text, so side effects of the
// expression do take place. Blank text, a compile error and a runtime error all end in "U"; other
// exceptions pass through.
std::string expressionType(std::string_view text, bool reportErrors) {
  const auto complain = [&](std::string_view message) {
    if (reportErrors) showMessage(message);
    return std::string("U");
  };
  if (text.find_first_not_of(' ') == std::string_view::npos) return complain(codepage::pl852("Wyrażenie puste !"));
  const xbase::CompileResult compiled = xbase::tryCompile(text);
  if (!compiled.expression) return complain(compiled.error ? compiled.error->description : std::string());
  try {
    return std::string(1, compiled.expression->eval().typeLetter());
  } catch (const xbase::RuntimeError& error) {
    return complain(error.error().description);
  }
}

void registerScreenUtilityFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("XTYPE", [](xbase::Args& a) {
    if (!a[0].isText()) {
      if (a[1].logicalOr(false)) showMessage(codepage::pl852("Błąd typu wyrażenia !"));
      return Value("U");
    }
    return Value(expressionType(a[0].str(), a[1].logicalOr(false)));
  }, Reach::Program);
  // Turns an exponent into its unit: 2 gives 100 and -2 gives 0.01.
  table.add("ZAOK2GET", [](xbase::Args& a) { return a[0].isNumber() ? Value(std::pow(10.0, a[0].num())) : Value(0); },
            Reach::Program);
  table.add("ZAOKVAL", [](xbase::Args& a) {
    return Value(xbase::roundHalfAway(a[0].numOr(0), -static_cast<int>(a[1].numOr(0))));
  }, Reach::Program);
  // The reverse of ZAOK2GET: 100 gives 2. A missing number counts as 1, whose logarithm is 0.
  table.add("GET2ZAOK", [](xbase::Args& a) {
    return Value(xbase::roundHalfAway(std::log10(a[0].numOr(1)), 0));
  }, Reach::Program);
  table.add("SAVESETKEY", saveSetKey, Reach::Program);
  table.add("RESTSETKEY", restSetKey, Reach::Program);
  table.add("GETWOJ", [](xbase::Args&) {
    xbase::ValueList names;
    for (std::size_t i = 0; i < kProvinces.size(); ++i) names.push_back(provinceName(i));
    return Value::makeArray(std::move(names));
  }, Reach::Program);
  table.add("GETWOJR", [](xbase::Args&) {
    xbase::ValueList codes;
    for (char c : kProvinceCodes) codes.push_back(std::string(1, c));
    return Value::makeArray(std::move(codes));
  }, Reach::Program);
  table.add("JAKIEWOJ", [](xbase::Args& a) { return provinceOther(a[0]); }, Reach::Program);
  table.add("PODAJWOJEW", [](xbase::Args& a) {
    console::Console* console = console::currentConsole();
    FormField* field = fieldOf(a[0]);
    if (console == nullptr || field == nullptr) return Value(0);
    std::vector<DialogItem> names;
    int start = 1;
    for (std::size_t i = 0; i < kProvinces.size(); ++i) {
      names.push_back({provinceName(i), true, static_cast<int>(i) + 1});
      // The comparison is with the padded name, so the list opens on the current province only
      // when the field's text also fills 20 bytes; otherwise it opens on the first.
      if (field->get->value().isText() && codepage::upper(field->get->value().str()) == names.back().text)
        start = static_cast<int>(i) + 1;
    }
    const int chosen = listDialog(*console, codepage::pl852("Podpowiedź dla pola Województwo:"), names, start,
                                  DialogOptions{});
    if (chosen > 0) {
      // The choice counts from 1 and the vector from 0. The padded name is stored, which is the
      // form the comparison above expects next time.
      field->get->setValue(names[static_cast<std::size_t>(chosen - 1)].text);
      if (field->get->hasFocus()) field->get->reset();
    }
    return Value(chosen);
  }, Reach::Program);
  for (const char* name : {"MSGEXCLAMATION", "MSGSTOP", "MSGOKCANCEL", "MSGYESNO", "HMGALERT"})
    table.add(name, [](xbase::Args&) { return Value(); }, Reach::Program);
}

}  // namespace gm::screen
