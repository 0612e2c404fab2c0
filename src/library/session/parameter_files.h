// Parameter families: sets of public variables with a common name prefix
// (MEM*, MKC* ...) that live in one memory-variable file in the directory of
// a class of the current data set. The module registers its families with
// their defaults; the data-set switch resets and restores them.
//
// A restore takes only the names of the family's mask from the file, so a
// file in a shared directory never changes any other session value. The
// file is read and checked whole before any variable changes; a damaged
// file gives a message through the dialog port and leaves the family on its
// defaults, never half restored.
//
// The family list is session state (a context extension). VARSAVE is
// registered here. Not thread-safe.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/context.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::session {

struct ParameterFamily {
  std::string mask;       // "MKC*"
  std::string file;       // "kcmem.mem"
  std::string dataClass;  // "05_BA1"
  // Declares every variable of the family public and sets its default.
  std::function<void()> setDefaults;
};

class ParameterFamilies {
 public:
  explicit ParameterFamilies(xbase::Context&) {}
  static ParameterFamilies& current();

  // Adds the family, replacing one with the same mask; restores run in the
  // order of adding.
  void add(ParameterFamily family);
  const std::vector<ParameterFamily>& all() const { return families_; }
  // The family kept in the class's directory under that file, or nullptr.
  const ParameterFamily* find(std::string_view dataClass) const;

  void resetAll() const;

 private:
  std::vector<ParameterFamily> families_;
};

enum class RestoreOutcome { Restored, Missing, Damaged };

// The family's file in the directory (Windows form, ends with "\"): the
// family's names restored (Restored); no file, nothing changed (Missing); a
// damaged file, message shown and defaults set (Damaged). An empty
// directory (the set has no such class) counts as no file.
RestoreOutcome restoreFamily(const ParameterFamily& family, std::string_view directory);

// Whether the family's file is in the directory.
bool familyFileExists(const ParameterFamily& family, std::string_view directory);

// VARSAVE: the visible variables matching the mask (all when empty) saved
// to the file (Windows form); a failure asks "Powtórz" / "Zaniechaj".
bool saveVariables(std::string_view file, std::string_view mask);

// VARSAVE.
void registerParameterFileFunctions(xbase::FunctionTable& table);

}  // namespace gm::session
