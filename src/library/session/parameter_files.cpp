/*
 * Restores and saves groups of program variables kept in parameter files. Start code registers
 * families, each with a file, a variable mask and optionally a routine for default values;
 * restoreFamily() reads one and falls back to those defaults when the file is damaged.
 * saveVariables() writes the variables matching a mask, offers a retry on errors and notes success
 * in the change register.
 */
#include "library/session/parameter_files.h"

#include <algorithm>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/host_path.h"
#include "library/changes/change_register.h"
#include "library/session/trapped_execution.h"
#include "platform/codepage/unicode.h"
#include "platform/native/file_names.h"
#include "platform/native/mem_file_io.h"
#include "platform/xbase/functions.h"

namespace gm::session {

ParameterFamilies& ParameterFamilies::current() { return xbase::context().extension<ParameterFamilies>(); }

void ParameterFamilies::add(ParameterFamily family) {
  // The mask identifies a family: adding one with a known mask replaces the old entry in its
  // place, so the order used by find() and resetAll() stays as it was.
  auto same = std::find_if(families_.begin(), families_.end(),
                           [&](const ParameterFamily& f) { return f.mask == family.mask; });
  if (same != families_.end())
    *same = std::move(family);
  else
    families_.push_back(std::move(family));
}

const ParameterFamily* ParameterFamilies::find(std::string_view dataClass) const {
  // The first family of the class wins. The pointer leads into the vector, so it must not be kept
  // across a later add().
  for (const ParameterFamily& family : families_)
    if (family.dataClass == dataClass) return &family;
  return nullptr;
}

void ParameterFamilies::resetAll() const {
  for (const ParameterFamily& family : families_)
    if (family.setDefaults) family.setDefaults();
}

bool familyFileExists(const ParameterFamily& family, std::string_view directory) {
  return !directory.empty() && native::fileExists(catalogue::hostFile(directory, family.file));
}

RestoreOutcome restoreFamily(const ParameterFamily& family, std::string_view directory) {
  // A missing file is reported without a message and without setting defaults; that choice is left
  // to the caller.
  if (!familyFileExists(family, directory)) return RestoreOutcome::Missing;
  const std::string path = catalogue::hostFile(directory, family.file);
  try {
    // A false answer and a runtime error both count as damage. The trap ends with the try block,
    // before the message is shown.
    ErrorTrap trap;
    if (native::restoreMemFile(path, xbase::RestoreMode::Additive, xbase::NameFilter{family.mask})) {
      return RestoreOutcome::Restored;
    }
  } catch (const xbase::RuntimeError&) {
  }
  catalogue::ask(codepage::pl852("Uszkodzony zbiór parametrów: ") + std::string(directory) + family.file +
                     codepage::pl852(";przyjęto wartości domyślne."),
                 {});
  // Set after the failed read, so the defaults override whatever it may have restored before
  // stopping.
  if (family.setDefaults) family.setDefaults();
  return RestoreOutcome::Damaged;
}

namespace {

// "Zapisano parametry" in the change register, under the file's name
// without its directory and its last four characters.
void recordParameterSave(std::string_view file) {
  // Without a change table nothing is recorded, and the save still counts as successful.
  if (!native::fileExists(changes::changeTablePath())) return;
  std::string name(file.substr(file.find_last_of("\\/:") == std::string_view::npos ? 0 : file.find_last_of("\\/:") + 1));
  // "DATA\PAR.MEM" has become "PAR.MEM" and is now cut to "PAR". A name of four characters or
  // fewer becomes empty.
  name.resize(name.size() > 4 ? name.size() - 4 : 0);
  changes::changeRegister().append({{"Zapisano parametry", xbase::Value(""), xbase::Value("")}}, {name, "", "", "", "", 0});
}

}  // namespace

bool saveVariables(std::string_view file, std::string_view mask) {
  const std::string path = catalogue::hostPath(file);
  // An empty mask saves all variables.
  const xbase::NameFilter filter{mask.empty() ? std::string("*") : std::string(mask)};
  while (true) {
    try {
      ErrorTrap trap;
      if (native::saveMemFile(path, filter)) {
        recordParameterSave(file);
        return true;
      }
    } catch (const xbase::RuntimeError& e) {
      const std::string text = codepage::pl852("Błąd zapisu parametrów: ") + std::string(file) + ";" +
                               e.error().description + " (" + std::to_string(e.error().osCode) + ")";
      // Option 1 repeats the write; other answers, including a closed dialog, end in false. A save
      // that answers false without raising an error also ends there, with no question asked.
      if (catalogue::ask(text, {codepage::pl852("Powtórz"), "Zaniechaj"}) == 1) continue;
    }
    return false;
  }
}

void registerParameterFileFunctions(xbase::FunctionTable& table) {
  table.add("VARSAVE", [](xbase::Args& args) {
    // Arguments that are missing or not text become empty, so a call without a mask saves
    // everything.
    return xbase::Value(saveVariables(args[0].strOr(""), args[1].strOr("")));
  }, xbase::Reach::Program);
}

}  // namespace gm::session
