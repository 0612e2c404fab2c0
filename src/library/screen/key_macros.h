// The user's function-key macros: F2 to F12 type a stored text, or the text
// a stored code block gives, when pressed in a form, menu or list.
//
// The macros are the session's public variables TKLAWSTRING (twelve texts,
// element n the macro of Fn; element 1 unused) and TKLAWBLOCK (the compiled
// macros: "" for none, else a block giving the text to type). They are kept
// in the memory file PATHDEF() (GMDEF.MEM in the current folder) as the
// texts DEFMEM2 to DEFMEM12. A macro "{|| ...}" that compiles is a block; any
// other text types itself. Macros come from a file anyone with the folder
// may write, so their blocks are compiled in the pure mode: they read, they
// never assign.
//
// Only keys with a macro are bound: an empty macro leaves the key to the
// screen that reads it. The register engine and the print-file viewer keep
// their own function keys with a `MacroKeysOff` scope.
//
// The current context and console; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

inline constexpr int kFirstMacroKey = 2;
inline constexpr int kLastMacroKey = 12;

// CMPTKLAW: "" for an empty text, the block of a text that is a valid block,
// else a block giving the text.
xbase::Value compileKeyMacro(std::string_view text);

// READTKLAW: the macros of the file (PATHDEF() when none is named); a key
// without a stored macro gets "".
void readKeyMacros(std::string_view file = {});
// SAVETKLAW: false when the file could not be written.
bool saveKeyMacros(std::string_view file = {});

// CZYT_DEF_KLAW / ZER_DEF_KLAW.
void bindKeyMacros(console::Keyboard& keyboard);
void unbindKeyMacros(console::Keyboard& keyboard);

// Takes the macro bindings off F2 to F12 for the scope and puts them back;
// other bindings of those keys are left alone.
class MacroKeysOff {
 public:
  explicit MacroKeysOff(console::Keyboard& keyboard);
  ~MacroKeysOff();
  MacroKeysOff(const MacroKeysOff&) = delete;
  MacroKeysOff& operator=(const MacroKeysOff&) = delete;

 private:
  console::Keyboard& keyboard_;
  bool taken_[kLastMacroKey + 1] = {};
};

// DEFF: "Podaj definicje klawiszy funkcyjnych:" with F2 to F12; confirmed,
// the macros are compiled and saved; Esc keeps the compiled macros in force.
void editKeyMacros(console::Console& console);

// READTKLAW, SAVETKLAW, CZYT_DEF_KLAW, ZER_DEF_KLAW, DEFF.
void registerKeyMacroFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
