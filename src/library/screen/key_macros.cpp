/*
 * Holds function-key macros in two parallel session arrays, the texts and the blocks compiled from
 * them, with key n at index n - 1. Loading a file or confirming the dialog fills the texts and
 * compiles them; binding then looks at the blocks to decide which keys get a handler. The handler
 * carries just the key number and fetches its block at each press. Texts must therefore be
 * compiled before the keys are bound, and loading a file does not bind by itself.
 */
#include "library/screen/key_macros.h"

#include <memory>
#include <vector>

#include "library/catalogue/paths.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/form_field.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/console/get.h"
#include "platform/native/mem_file_io.h"
#include "platform/xbase/context.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/native_block.h"

namespace gm::screen {

namespace {

using xbase::Value;

constexpr const char* kTexts = "TKLAWSTRING";
constexpr const char* kBlocks = "TKLAWBLOCK";
constexpr std::size_t kMacros = kLastMacroKey;
constexpr int kShownWidth = 70;

std::string storedName(int key) { return "DEFMEM" + std::to_string(key); }

std::string fileOrDefault(std::string_view file) {
  return file.empty() ? catalogue::moduleDefFile(catalogue::moduleShortName()) : std::string(file);
}

// The session's array of that name, made public with twelve empty texts when
// it is missing or is not an array of twelve.
xbase::ValueList& macroArray(const char* name) {
  xbase::MemvarStore& memvars = xbase::context().memvars;
  Value* found = memvars.find(name);
  // Callers index the array by key without checking, so one of the wrong size is replaced whole
  // and its contents are dropped. The reference returned is to the session's own array, so writes
  // through it change the macros.
  if (found == nullptr || !found->isArray() || found->array().size() != kMacros) {
    memvars.declarePublic(name, Value::makeArray(xbase::ValueList(kMacros, Value(""))));
    found = memvars.find(name);
  }
  return found->array();
}

// The text a macro types, kept apart from how the key was bound so that the
// bindings can be told from the screens' own.
struct MacroKey {
  int number;
  void operator()(int) const {
    // Looked up at the press, so a newly compiled macro works without binding the key again, and
    // one emptied since the binding types nothing.
    const Value macro = macroArray(kBlocks)[static_cast<std::size_t>(number - 1)];
    if (!macro.isBlock()) return;
    const Value typed = xbase::evalBlock(macro);
    if (console::Console* console = console::currentConsole(); console != nullptr && typed.isText())
      console->keyboard().putText(typed.str());
  }
};

// Recognises a macro by the type of the handler stored for the key, which lets the code below
// remove its own bindings and leave the screens' handlers alone.
bool boundToMacro(const console::Keyboard& keyboard, int key) {
  return keyboard.binding(console::key::f(key)).target<MacroKey>() != nullptr;
}

void compileAll() {
  xbase::ValueList& texts = macroArray(kTexts);
  xbase::ValueList& blocks = macroArray(kBlocks);
  for (std::size_t i = 0; i < kMacros; ++i) blocks[i] = compileKeyMacro(texts[i].strOr(""));
}

// Takes off the blanks with which the dialog pads each text; otherwise an empty macro would
// compile to a block typing blanks.
void trimAll() {
  for (Value& text : macroArray(kTexts)) text = Value(catalogue::trimmed(text.strOr("")));
}

}  // namespace

Value compileKeyMacro(std::string_view text) {
  if (text.empty()) return Value("");
  if (text.front() == '{' && text.back() == '}') {
    const xbase::CompileResult compiled = xbase::tryCompilePure(text);
    if (compiled.expression) {
      Value block = compiled.expression->eval();
      // A text in braces that gives something other than a block, such as "{1, 2}", falls through
      // and is typed literally, as is one that does not compile.
      if (block.isBlock()) return block;
    }
  }
  // The block keeps its own copy of the text, since the view may not outlive this call.
  return Value(xbase::nativeBlock([typed = std::string(text)](std::span<Value>) { return Value(typed); }));
}

void readKeyMacros(std::string_view file) {
  xbase::ValueList& texts = macroArray(kTexts);
  // Cleared before reading, so a file that cannot be read leaves no macros rather than the former
  // ones.
  for (Value& text : texts) text = Value("");
  if (const auto stored = native::readMemFile(fileOrDefault(file)))
    for (const xbase::MemVariable& variable : *stored)
      for (int key = kFirstMacroKey; key <= kLastMacroKey; ++key)
        if (variable.name == storedName(key) && variable.value.isText())
          texts[static_cast<std::size_t>(key - 1)] = Value(variable.value.str());
  compileAll();
}

bool saveKeyMacros(std::string_view file) {
  const xbase::ValueList texts = macroArray(kTexts);
  // The memory file is written from variables chosen by name, so the texts are laid out as DEFMEM
  // privates. They belong to this routine and end with it.
  const xbase::Routine routine("SAVETKLAW");
  for (int key = kFirstMacroKey; key <= kLastMacroKey; ++key)
    xbase::context().memvars.declarePrivate(storedName(key), texts[static_cast<std::size_t>(key - 1)]);
  return native::saveMemFile(fileOrDefault(file), xbase::NameFilter{"DEFMEM*"});
}

void bindKeyMacros(console::Keyboard& keyboard) {
  const xbase::ValueList& blocks = macroArray(kBlocks);
  for (int key = kFirstMacroKey; key <= kLastMacroKey; ++key) {
    // A macro replaces whatever handler the key had, and that handler is not kept. A key whose
    // macro is now empty is freed only if a macro held it.
    if (blocks[static_cast<std::size_t>(key - 1)].isBlock())
      keyboard.bind(console::key::f(key), MacroKey{key});
    else if (boundToMacro(keyboard, key))
      keyboard.bind(console::key::f(key), {});
  }
}

void unbindKeyMacros(console::Keyboard& keyboard) {
  for (int key = kFirstMacroKey; key <= kLastMacroKey; ++key)
    if (boundToMacro(keyboard, key)) keyboard.bind(console::key::f(key), {});
}

MacroKeysOff::MacroKeysOff(console::Keyboard& keyboard) : keyboard_(keyboard) {
  for (int key = kFirstMacroKey; key <= kLastMacroKey; ++key) {
    // Indexed by the key number itself, so elements 0 and 1 stay unused.
    taken_[key] = boundToMacro(keyboard_, key);
    if (taken_[key]) keyboard_.bind(console::key::f(key), {});
  }
}

MacroKeysOff::~MacroKeysOff() {
  // A key that was given another handler during the scope keeps it. The number is enough to
  // rebuild the macro's handler, because the block is fetched at the press.
  for (int key = kFirstMacroKey; key <= kLastMacroKey; ++key)
    if (taken_[key] && !keyboard_.binding(console::key::f(key))) keyboard_.bind(console::key::f(key), MacroKey{key});
}

void editKeyMacros(console::Console& console) {
  xbase::ValueList& texts = macroArray(kTexts);
  std::vector<Value> edited;
  for (int key = kFirstMacroKey; key <= kLastMacroKey; ++key) {
    std::string text(texts[static_cast<std::size_t>(key - 1)].strOr(""));
    // Padding gives a short macro room to grow to 70 characters; a longer one keeps its length and
    // scrolls in the field.
    text.resize(std::max<std::size_t>(text.size(), kShownWidth), ' ');
    edited.emplace_back(std::move(text));
  }
  std::vector<std::unique_ptr<FormField>> fields;
  std::vector<FormField*> shown;
  for (int key = kFirstMacroKey; key <= kLastMacroKey; ++key) {
    const std::size_t i = static_cast<std::size_t>(key - kFirstMacroKey);
    // Each field is bound to an element of the edited list, so the list is completed first:
    // growing it now would move the elements.
    auto get = std::make_unique<console::Get>(static_cast<int>(i), 0, console::bindTo(edited[i]), storedName(key),
                                              "@S" + std::to_string(kShownWidth));
    fields.push_back(std::make_unique<FormField>(std::move(get)));
    fields.back()->prompt = (key < 10 ? " F" : "F") + std::to_string(key) + ": ";
    fields.back()->helpName = "_KLAWFUN";
    shown.push_back(fields.back().get());
  }
  DialogOptions options;
  options.help = "_KLAWFUN";
  const bool confirmed = formDialog(console, "Podaj definicje klawiszy funkcyjnych:", shown, options) == 1;
  // The copies go back also after Esc, so the texts may then differ from the compiled blocks until
  // the next compilation.
  for (int key = kFirstMacroKey; key <= kLastMacroKey; ++key)
    texts[static_cast<std::size_t>(key - 1)] = edited[static_cast<std::size_t>(key - kFirstMacroKey)];
  trimAll();
  if (!confirmed) return;
  // Compiling comes first because the binding goes by the blocks.
  compileAll();
  bindKeyMacros(console.keyboard());
  saveKeyMacros();
}

void registerKeyMacroFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  // Wraps an action on the keyboard as a function that returns NIL and does nothing without a
  // console.
  const auto withKeyboard = [](void (*action)(console::Keyboard&)) {
    return [action](Args&) {
      if (console::Console* console = console::currentConsole()) action(console->keyboard());
      return Value();
    };
  };
  table.add("READTKLAW", [](Args& a) {
    readKeyMacros(a[0].strOr(""));
    return Value();
  }, Reach::Program);
  table.add("SAVETKLAW", [](Args& a) { return Value(saveKeyMacros(a[0].strOr(""))); }, Reach::Program);
  table.add("CZYT_DEF_KLAW", withKeyboard(bindKeyMacros), Reach::Program);
  table.add("ZER_DEF_KLAW", withKeyboard(unbindKeyMacros), Reach::Program);
  table.add("DEFF", [](Args&) {
    if (console::Console* console = console::currentConsole()) editKeyMacros(*console);
    return Value();
  }, Reach::Program);
}

}  // namespace gm::screen
