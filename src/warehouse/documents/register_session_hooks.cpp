/*
 * Supplies the functions the register engine calls by name at its events: opening, turning to
 * another document, the start and end of an action, the special action, and setting or dropping
 * the hot keys. The handlers look at session variables to tell the header register from the
 * positions register and the working set from the others, then pass the work on. STARTFUN_O and
 * ENDFUN_O belong together, since a redirection begun by the first is ended by the second. SET_TO
 * and UNSET_TO likewise frame the life of the hot keys.
 */
#include "warehouse/documents/register_session_hooks.h"

#include <functional>
#include <memory>
#include <vector>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/session_user.h"
#include "library/screen/alert.h"
#include "library/screen/register_key_sets.h"
#include "library/screen/register_run.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/approved_change_menu.h"
#include "warehouse/documents/document_register.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/group_actions.h"
#include "warehouse/documents/header_buffers.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/header_hooks.h"
#include "warehouse/documents/menu_state.h"
#include "warehouse/documents/numbering.h"
#include "warehouse/documents/position_hooks.h"
#include "warehouse/documents/position_register.h"
#include "warehouse/documents/register_keys_off.h"
#include "warehouse/documents/register_screen.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Args;
using xbase::Value;

bool inHeaderRegister() { return textValue("NT") == "DN"; }

bool registerHasRecord() { return numberValue("IL_REK") > 0; }

// The keys SET_TO bound, one set per register (register_key_sets.h).
struct BoundKeys {
  explicit BoundKeys(xbase::Context&) {}
  screen::RegisterKeySets sets;
};

// Most conditions here are tested once, when the keys are bound, so the bindings fit the register,
// set and rights of that moment. Only a routine given through bindChosen with a real choice is
// decided at the key press.
void fillRegisterKeys(screen::RegisterKeySets::Bindings& bindings) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  // The register's navigation keys let go while a hot key's dialog - or
  // the positions register of F2 - reads the keyboard.
  // A key whose routine is chosen when it is pressed (nullptr: none).
  const auto bindChosen = [&](int code, std::function<const char*()> choose) {
    bindings.push_back(std::make_unique<console::ScopedKeyBinding>(
        console->keyboard(), code, [choose = std::move(choose)](int) {
          // Chosen before the navigation keys are let go: when there is nothing to run, they stay
          // bound and the key does nothing.
          const char* routine = choose();
          if (routine == nullptr) return;
          // Lives to the end of the handler, so the keys come back after the routine returns, and
          // also when it leaves by an exception.
          const RegisterKeysOff keysOff;
          xbase::functions().call(routine, xbase::ValueList{});
        }));
  };
  // Keeps only the pointer to the name, which must outlive the binding; string literals do.
  const auto bind = [&](int code, const char* routine) { bindChosen(code, [routine] { return routine; }); };
  bind(console::key::f(7), "DAJ_MAG");
  bind(console::key::f(4), "ZMIEN_DK");
  bind(console::key::f(2), inHeaderRegister() ? "DAJ_POZ" : "RESZ_POZ");
  if (inHeaderRegister() && userHasRight(4)) {
    bind(console::key::f(8), "ZMIEN_ZB");
    bind(console::key::shiftF(8), "SF8_ARCH");
  }
  if (inHeaderRegister()) {
    bind(console::key::shiftF(3), "KONSPOZ");
    bind(console::key::f(11), "F11_PZ");
    bind(console::key::altF(10), "MAILDOK");
    if (allKindsShown() || kindFromCode(trimmedValue("WYB_DOK")) == DocumentKind::WZ)
      bind(console::key::f(3), "WZDANEFA");
  } else {
    bind(console::key::shiftF(6), "LOKALAKTU");
    bind(console::key::altF(11), "AKT_KSIEFK");
    bind(console::key::shiftF(7), "AKT_ROPIW");
  }
  // The register tools, each where the set, the register and the user's
  // level offer it, and when it is in this version.
  const bool working = browsedSet() == DocumentSet::Working, header = inHeaderRegister(), level4 = userHasRight(4);
  // One row for each tool with its condition. In the header register with the working set, level 4
  // and a single kind shown, F5, Alt+F3 and Shift+F11 (as KALK_CENN) are offered, while Shift+F5,
  // F10 and F6 are not.
  const struct {
    bool offered;
    int code;
    const char* routine;
  } tools[] = {
      {header && working && level4, console::key::f(5), "MENU_F5"},
      {header && !working && !allKindsShown(), console::key::shiftF(5), "MENU_SF5"},
      {header && working && level4 && !allKindsShown(), console::key::altF(3), "DOKOPAK"},
      {!header && working && level4, console::key::f(10), "WPISNRS"},
      {!header && level4, console::key::f(6), "AKT_PROD"},
      {header && session::UserSession::current().mayPrint(), console::key::altF(9), "DRUK_LOK"},
      {session::UserSession::current().mayPrintForms(), console::key::f(9), "DRUK_DOK"},
      {session::UserSession::current().mayPrintForms(), console::key::shiftF(9), "DRUK_ZAL"},
      {working && level4, console::key::shiftF(11), header ? "KALK_CENN" : "KALK_CENP"},
      {true, console::key::f(12), "ETYKDOK"},
      {true, console::key::shiftF(12), "AKTUIN"},
  };
  // A tool whose routine is not in the function table gets no binding, so its key is left alone.
  for (const auto& tool : tools)
    if (tool.offered && xbase::functions().find(tool.routine) != nullptr) bind(tool.code, tool.routine);
  // Ctrl+F9: the short WZ or the PW's production sheet of the document
  // shown, where the module prints them; else the range print of the
  // approved documents of one kind.
  const bool rangePrint = header && !working && !allKindsShown() && session::UserSession::current().mayPrintForms();
  // Bound when either print is possible. At the press the short print of the document shown comes
  // first, then the range print. The flag is copied into the handler because this function has
  // ended by then.
  if (rangePrint || shortPrintsOffered())
    bindChosen(console::key::ctrlF(9), [rangePrint]() -> const char* {
      if (const char* shortPrint = shortPrintOfShownDocument()) return shortPrint;
      return rangePrint ? "EMIODDO" : nullptr;
    });
}

void bindRegisterKeys() {
  xbase::context().extension<BoundKeys>().sets.bind(fillRegisterKeys);
}

void unbindRegisterKeys() { xbase::context().extension<BoundKeys>().sets.unbind(); }

// ENDFUN_O: a number proposed for a header that was not written goes back
// to its counter.
void giveProposedNumberBack() {
  const std::string proposed = textValue("R_NUMER");
  if (trimmed(proposed).empty()) return;
  // Cleared before anything else, so a second call finds no number and cannot give the same one
  // back twice.
  setValue("R_NUMER", Value(""));
  // A true WSK_REPL means the header was written and keeps its number. A missing variable counts
  // as not written.
  const Value* written = xbase::context().memvars.find("WSK_REPL");
  if (written != nullptr && written->logicalOr(false)) return;
  // The counter is found from the key in the edit buffers, so they must still hold the header's
  // values at this point.
  giveNumberBack(counterOf(keyFromBuffers()), proposed);
}

// FUNSPEC_O in the working set: the current document approved (ODTW_POZ
// in the positions register).
void approveCurrent() {
  if (!registerHasRecord()) {
    refuse(polish("Brak ") + (inHeaderRegister() ? "dokumentu" : "pozycji") + polish(" do blokowania."));
    return;
  }
  if (!actionAllowedOrRefused(DocumentAction::Approve)) return;
  const DocumentHeader header = currentRecord<DocumentHeader>(*headerTable(SetSide::Browsed));
  if (!xbase::functions().call("KONT_UPR", xbase::ValueList{Value(header.key.unit + header.key.warehouse)}).logicalOr(false)) return;
  console::Console* console = console::currentConsole();
  // Only the first entry, with result 1, goes on; every other result means no.
  if (console == nullptr ||
      screen::listDialog(*console, "", {{"Blokowanie", true, 1}, {"Rezygnacja ", true, 2}}, 2, {}) != 1)
    return;
  // Looks at the third and fourth characters: a value such as "AB0012" is refused, "AB0112"
  // passes.
  if (textValue("MKCMC").substr(2, 2) == "00") {
    refuse(polish("Nie zakończono Bilansu Otwarcia"));
    return;
  }
  screen::RegisterRun* run = screen::currentRegister();
  // The following record has to be found before KSIE, because the approval can delete the current
  // one, and the list is then closed up around that next record.
  const std::uint32_t next = run != nullptr ? nextRecordNumber(run->table()) : 0;
  xbase::functions().call("KSIE", xbase::ValueList{Value(inHeaderRegister() ? "D" : "P")});
  if (run == nullptr) return;
  if (!inHeaderRegister()) showAfterPositionApproval(next);
  else if (run->table().deleted()) run->closeGap(next);
  else run->refresh();
}

}  // namespace

void registerSessionHooks(xbase::FunctionTable& table) {
  using xbase::Reach;
  const auto nothing = [](Args&) { return Value(); };
  table.add("STARTEWI_O", [](Args&) {
    // A positions register opened for a new header starts adding.
    if (inPositionRegister() && switchOn("DP_ADD")) {
      // Sets the menu to adding and queues the Enter that picks it, as if the user had done so.
      // Without a console only the menu choice is set.
      setValue("MW_K", Value(static_cast<int>(screen::entry::Add)));
      if (console::Console* console = console::currentConsole()) console->keyboard().put(console::key::Enter);
    }
    return Value();
  }, Reach::Program);
  table.add("GMSTART_O", nothing, Reach::Program);
  table.add("PGDN_UP_O", [](Args& a) {
    stepDocument(a[0].strOr("") == "N");
    return Value();
  }, Reach::Program);
  table.add("STARTFUN_O", [](Args& a) {
    // A redirected action is already dealt with, so the question below must not appear for it.
    if (redirectApprovedAction()) return Value();
    if (inHeaderRegister() && isAddLetter(a[0].strOr("")) && browsedSet() == DocumentSet::Working &&
        kindFromCode(textValue("WYB_DOK")) == DocumentKind::MM)
      setValue("RODZDMM", xbase::functions().call("WYB_RMM", xbase::ValueList{}));
    return Value();
  }, Reach::Program);
  table.add("ENDFUN_O", [](Args& a) {
    const std::string letter(a[0].strOr(""));
    // Comes before the branches, because the positions register returns early and would otherwise
    // leave the redirection in force.
    endRedirectedAction();
    if (inPositionRegister()) {
      endPositionAction();
      return Value();
    }
    // Goes before the positions register is opened below, while the buffers still belong to the
    // header just handled.
    if (inHeaderRegister() && (letter == "D" || letter == "A" || letter == "U" || letter == "K")) giveProposedNumberBack();
    if (inHeaderRegister() && letter == "D" && numberValue("DN_NOWY") > 0) {
      // Reset before the positions register runs, so that the flag opens it once for each new
      // header and is not still set when control returns.
      setValue("DN_NOWY", Value(0));
      runPositionRegister(true);
    }
    return Value();
  }, Reach::Program);
  table.add("FUNSPEC_O", [](Args&) {
    if (browsedSet() == DocumentSet::Working) approveCurrent();
    else runApprovedChangeMenu();
    return Value();
  }, Reach::Program);
  table.add("SET_TO", [](Args&) {
    bindRegisterKeys();
    return Value();
  }, Reach::Program);
  table.add("UNSET_TO", [](Args&) {
    unbindRegisterKeys();
    return Value();
  }, Reach::Program);
}

}  // namespace gm::documents
