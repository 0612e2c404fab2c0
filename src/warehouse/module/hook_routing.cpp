/*
 * Registers the fixed-name hooks and sends each call to the routine that serves the current
 * session mode. The mode is read from WYBOR on every call, so a change takes effect at the next
 * hook without registering again. Most hooks only add a family ending to a stem; searches, lookup
 * keys, the module start and the report hooks have rules of their own. Mode "W" belongs to no
 * family, so the hooks that serve it test for it separately. A hook with no target for the mode
 * returns an empty value.
 */
#include "warehouse/module/hook_routing.h"

#include <optional>
#include <span>

#include "library/screen/lookup_keys.h"
#include "platform/codepage/pl852.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/module/report_start.h"

namespace gm::warehouse {

namespace {

using xbase::Args;
using xbase::Reach;
using xbase::Value;
namespace key = console::key;

// Drops trailing blanks and upper-cases, so "ka  " compares equal to "KA". A variable that is
// missing, not text or all blanks gives empty text; leading blanks are kept.
std::string textOf(std::string_view name) {
  const Value* value = xbase::context().memvars.find(name);
  if (value == nullptr || !value->isText()) return {};
  std::string text = value->str();
  const auto last = text.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : codepage::upper(text.substr(0, last + 1));
}

char modeLetter() {
  const std::string mode = textOf("WYBOR");
  // The blank stands for no mode, avoids reading the first character of an empty text, and matches
  // no mode letter.
  return mode.empty() ? ' ' : mode[0];
}

HookFamily family() { return familyOfMode(textOf("WYBOR")); }

// Calls a routed hook with the caller's arguments, by reference.
Value route(std::string_view name, Args& a) {
  return xbase::functions().call(name, a.all());
}

// A hook routed to the family member of the name's stem and ending.
xbase::NativeFunction byFamily(std::string stem, bool cards, bool documents, bool administration) {
  // Everything is captured by copy because the function is stored in the table long after
  // byFamily() returns. A false flag means the family has no member for this hook, and the call
  // then returns an empty value instead of reaching an undefined function.
  return [stem, cards, documents, administration](Args& a) -> Value {
    switch (family()) {
      case HookFamily::Cards: return cards ? route(stem + "_K", a) : Value();
      case HookFamily::Documents: return documents ? route(stem + "_O", a) : Value();
      case HookFamily::Administration: return administration ? route(stem + "_A", a) : Value();
      case HookFamily::None: return Value();
    }
    return Value();
  };
}

// SZUK_EW of the card family: the search of the card-style register in
// hand, with Tab and Alt+F1 calling TABKLAW meanwhile.
Value cardSearch(Args& a) {
  const std::string registerCode = textOf("A_ZB");
  const char* search = registerCode == "KA" ? "KASZUK" : registerCode == "PC" ? "PCSZUK"
                       : registerCode == "IW" || registerCode == "IWKMP" ? "IWSZUK" : nullptr;
  // Leaves before the keys are bound, so an unknown register code changes nothing on the keyboard.
  if (search == nullptr) return Value();
  console::Console* console = console::currentConsole();
  // Declared outside the condition so that the bindings last until the search below has returned.
  // Without a console it stays empty and the search still runs.
  std::optional<screen::LookupKeys> lookups;
  if (console != nullptr) lookups.emplace(console->keyboard(), std::vector<int>{key::Tab, key::altF(1)});
  return route(search, a);
}

// The Tab key of the operation-kind register in administration.
void bindOperationKindTab(bool bind) {
  console::Console* console = console::currentConsole();
  // The same test guards binding and unbinding, so NT must still read "OPA" at LOCALUNSET for the
  // Tab key to be released.
  if (console == nullptr || textOf("NT") != "OPA") return;
  if (bind) screen::bindLookupKeys(console->keyboard(), {key::Tab});
  else console->keyboard().bind(key::Tab, {});
}

Value localKeys(Args& a, bool set) {
  switch (family()) {
    case HookFamily::Cards: return route(set ? "SET_TK" : "UNSET_TK", a);
    case HookFamily::Documents: return route(set ? "SET_TO" : "UNSET_TO", a);
    case HookFamily::Administration: bindOperationKindTab(set); return Value();
    case HookFamily::None: return Value();
  }
  return Value();
}

// TABKLAW(procedure, line, variable): the lookup of the field being edited.
Value lookupKey(Args& a) {
  // The third argument is the variable being edited; without a value in it there is nothing to
  // look up.
  if (a[2].isNil()) return Value();
  const auto choose = [&](std::string_view name) -> Value {
    // PODP takes the variable first and then "T", unlike the other lookups, which get the caller's
    // three arguments. It works on a list of its own, so the chosen value has to be copied back
    // into the caller's third argument.
    if (name == "PODP") {
      xbase::ValueList args{a[2], Value("T")};
      const Value result = xbase::functions().call("PODP", std::span<Value>(args));
      if (a.size() > 2) a.ref(2) = args[0];
      return result;
    }
    return route(name, a);
  };
  console::Console* console = console::currentConsole();
  // Read once before any lookup runs, since a lookup may itself read keys and change the last one.
  const bool ctrlF1 = console != nullptr && console->keyboard().lastKey() == key::ctrlF(1);
  switch (family()) {
    case HookFamily::Cards: return choose(ctrlF1 ? "P_CTRL_F1" : "HELPA");
    // Ctrl+F1 in the document forms carries the previous entry's value.
    case HookFamily::Documents:
      // CTR_F1 and PODP are looked up first, so in the document family a missing one makes the key
      // do nothing instead of raising an error.
      if (ctrlF1) return xbase::functions().find("CTR_F1") ? route("CTR_F1", a) : Value();
      return xbase::functions().find("PODP") ? choose("PODP") : Value();
    case HookFamily::Administration: return choose("TABKLAW_A");
    case HookFamily::None: break;
  }
  // Reached only when the mode has no family. For reports NZ decides: "KA" leads to HELPA and "DN"
  // to PODP.
  if (modeLetter() != 'W') return Value();
  const std::string report = textOf("NZ");
  if (report == "KA") return choose("HELPA");
  if (report == "DN") return choose("PODP");
  return Value();
}

// GMSTART: the roundings and the module parameters, then the family's start
// (reports only start as the card family).
Value moduleStart(Args& a) {
  xbase::MemvarStore& memvars = xbase::context().memvars;
  // The roundings are declared before DKL_MEM is called, so they already exist as public variables
  // while it runs.
  for (const char* name : {"A_ROU", "A_ROU1", "A_ROU2"}) memvars.declarePublic(name);
  xbase::functions().call("DKL_MEM", xbase::ValueList{});
  // Has to be tested apart from the switch, because familyOfMode() gives None for "W".
  if (modeLetter() == 'W') return route("GMSTART_K", a);
  switch (family()) {
    case HookFamily::Cards: return route("GMSTART_K", a);
    case HookFamily::Documents: return route("GMSTART_O", a);
    case HookFamily::Administration: return route("GMSTART_A", a);
    case HookFamily::None: return Value();
  }
  return Value();
}

// Tells card reports from document reports by NT, whereas lookupKey() goes by NZ.
bool cardReport() { return textOf("NT") == "KA"; }

Value reportSearch(Args& a) {
  if (modeLetter() == 'W') return route(cardReport() ? "WYDSZUK_K" : "WYDSZUK_O", a);
  // Outside "W" the ordinary family routing is built and called at once; administration has no
  // report search.
  return byFamily("WYDSZUK", true, true, false)(a);
}

Value reportText(Args& a) {
  // Under "W" a card report goes to KONWYDKA, not to the KONWYDR_K that family routing would give.
  if (modeLetter() == 'W') return route(cardReport() ? "KONWYDKA" : "KONWYDR_O", a);
  return byFamily("KONWYDR", true, true, true)(a);
}

Value reportEnd(Args& a) {
  if (modeLetter() != 'W') return byFamily("ENDWYDR", true, true, true)(a);
  if (!cardReport()) return route("ENDWYDR_O", a);
  // Under "W" a card report has an end step only while T is "E"; otherwise the hook returns an
  // empty value.
  return textOf("T") == "E" ? route("KONWYDR_K", a) : Value();
}

}  // namespace

HookFamily familyOfMode(const std::string& mode) {
  // Only the first letter counts, in either case: "k" and "K" both give Cards, while "Wraporty",
  // "J" and an empty text give None.
  switch (mode.empty() ? ' ' : mode[0]) {
    case 'B': case 'K': case 'P': case 'b': case 'k': case 'p': return HookFamily::Cards;
    case 'R': case 'O': case 'r': case 'o': return HookFamily::Documents;
    case 'A': case 'a': return HookFamily::Administration;
    default: return HookFamily::None;
  }
}

void registerHookRoutingFunctions(xbase::FunctionTable& table) {
  // The stem lacks the hook's final D: in mode "K" STARTEWID leads to STARTEWI_K.
  table.add("STARTEWID", byFamily("STARTEWI", true, true, true), Reach::Program);
  table.add("STARTFUN", byFamily("STARTFUN", true, true, false), Reach::Program);
  table.add("ENDFUN", byFamily("ENDFUN", true, true, false), Reach::Program);
  table.add("FUNSPEC", byFamily("FUNSPEC", true, true, true), Reach::Program);
  table.add("PGDN_UP", byFamily("PGDN_UP", true, true, false), Reach::Program);
  table.add("SZUK_EW", [](Args& a) -> Value {
    switch (family()) {
      case HookFamily::Cards: return cardSearch(a);
      case HookFamily::Documents: return route("SZUK_EW_O", a);
      default: return Value();
    }
  }, Reach::Program);
  table.add("LOCALSET", [](Args& a) { return localKeys(a, true); }, Reach::Program);
  table.add("LOCALUNSET", [](Args& a) { return localKeys(a, false); }, Reach::Program);
  table.add("TABKLAW", lookupKey, Reach::Program);
  table.add("GMSTART", moduleStart, Reach::Program);
  table.add("WYDSZUK", reportSearch, Reach::Program);
  table.add("KONWYDR", reportText, Reach::Program);
  table.add("ENDWYDR", reportEnd, Reach::Program);
  // Does nothing, but is registered so that a call by this name finds a function.
  table.add("STARTGR", [](Args&) { return Value(); }, Reach::Program);
  table.add("STARTWYDR", [](Args&) {
    startRegisterReport();
    return Value();
  }, Reach::Program);
}

}  // namespace gm::warehouse
