// The move of the old registry store into "WPARVAL.INI" (run when that file
// is missing): every value under "HKLM\SOFTWARE\RUVIZIZ\" + parameter name
// is copied - the unnamed value to the section "SYSTEM", a named one to
// "UZYTK_" + its name; PRINTERS values go to the current user's PRINTERS
// key instead, and MAIL values get their password element (element 4) in
// the current scramble first.
#include "library/session/ini_file.h"
#include "library/session/parameter_store.h"
#include "platform/native/registry.h"
#include "platform/xbase/serialise.h"

namespace gm::session {
namespace {

constexpr std::size_t kMailPasswordElement = 3;

xbase::Value withScrambledPassword(const xbase::Value& stored, const ParameterStoreSite& site) {
  if (!stored.isText() || !site.scrambleMailPassword) return stored;
  bool damaged = false;
  xbase::Value mail = parseTypedText(stored.str(), damaged);
  if (damaged || !mail.isArray() || mail.array().size() <= kMailPasswordElement) return stored;
  xbase::Value& password = mail.array()[kMailPasswordElement];
  if (password.isText()) password = xbase::Value(site.scrambleMailPassword(password.str()));
  return xbase::Value(xbase::a2s(mail));
}

}  // namespace

void ParameterStore::migrateFromRegistry() {
  ExtIniFile ini(filePath(kValuesFile));
  for (const auto& [name, definition] : definitions_) {
    const std::string key = std::string(kMachineSettingsRoot) + name + "\\";
    std::string valueName;
    for (int i = 0; native::registry::enumValue(key, i, valueName) == 0; ++i) {
      xbase::Value stored = native::registry::read(key + valueName);
      if (name == kMailParameter) stored = withScrambledPassword(stored, site);
      if (name == kPrintersParameter) {
        native::registry::write(printersPath("") + valueName, stored);
      } else {
        ini.writeString(valueName.empty() ? std::string(kSystemSection) : std::string(kUserSectionPrefix) + valueName, name, storedText(stored));
      }
    }
  }
  if (!ini.updateFile()) reportIniFileError(ini, true);
}

}  // namespace gm::session
