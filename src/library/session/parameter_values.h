// The parameters of the INI parameter store: their definitions (level,
// right, data type), the built-in definition table, and the text forms in
// which their values are kept in INI files and the settings store.
//
// Levels: "S" one value for the installation, "U" a value per user (the
// system value serving as the default), "H" (with either) a value per data
// set. Types: C text, N number, D date, A array (typed text), B logical.
//
// Pure helpers (the date default reads today's date); used by the parameter
// store, its migration and the per-report printer choice.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/xbase/value.h"

namespace gm::session {

class ExtIniFile;

inline constexpr std::string_view kPrintersParameter = "PRINTERS";
inline constexpr std::string_view kReportPrinterParameter = "PRNRAP";
inline constexpr std::string_view kMailParameter = "MAIL";

inline constexpr std::string_view kDefinitionsFile = "WPARDEF.INI";
inline constexpr std::string_view kValuesFile = "WPARVAL.INI";
inline constexpr std::string_view kSystemSection = "SYSTEM";
// The suite's keys in the settings store: the current user's and the old
// machine-wide ones.
inline constexpr std::string_view kUserSettingsRoot = "HKCU\\Software\\RUVIZIZ\\";
inline constexpr std::string_view kMachineSettingsRoot = "HKLM\\SOFTWARE\\RUVIZIZ\\";
inline constexpr std::string_view kUserSectionPrefix = "UZYTK_";

struct ParameterDefinition {
  std::string level;
  std::string right;  // the access level needed to change it (a digit)
  char type = 'C';
  xbase::Value value;

  bool perUser() const { return level.find('U') != std::string::npos; }
  bool perDataSet() const { return level.find('H') != std::string::npos; }
};

struct BuiltInParameter {
  std::string_view name;
  std::string_view level;
  std::string_view right;
  char type;
};

std::span<const BuiltInParameter> builtInParameters();
// The built-in definition of that name (exact, upper case), or nullptr.
const BuiltInParameter* findBuiltIn(std::string_view name);

// Whether the letter names a data type (C N D A B).
bool isParameterType(char type);

// The type's default: empty text, 0, today, an empty array, false.
xbase::Value typeDefault(char type);

// EMPTY() of the value.

// The text a value is kept as: texts as they are, numbers trimmed, dates as
// yyyymmdd, logicals ".t." / ".f.", arrays as typed text, NIL as "".
std::string storedText(const xbase::Value& value);

// The key's value read as the type, `fallback` when the key is missing.
xbase::Value readParameter(const ExtIniFile& ini, std::string_view section, std::string_view key, char type,
                           const xbase::Value& fallback);

// A value of the settings store converted to the type: texts by type
// (number by value, date from yyyymmdd, array from typed text, logical true
// for "T" or "t"); other kinds as they are; NIL gives the fallback, and so
// does a damaged array text.
xbase::Value fromSettingsValue(const xbase::Value& stored, char type, const xbase::Value& fallback);

}  // namespace gm::session
