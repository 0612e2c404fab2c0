/*
 * Binds keys to session actions and offers four of those actions as program functions. A key press
 * passes through whenLoggedIn, which drops it before login, unbinds four of the keys while the
 * action runs and then runs it. Program calls go straight to the same functions, without that
 * wrapper, and take the console from currentConsole. The actions share the session user, the
 * public variables and the work areas of the context.
 */
#include "warehouse/module/session_hot_keys.h"

#include <cstdio>
#include <sstream>

#include "library/catalogue/catalogue_state.h"
#include "library/output/print_file_list.h"
#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/masked_entry.h"
#include "library/screen/text_box.h"
#include "library/session/module_identity.h"
#include "library/session/session_start.h"
#include "library/session/session_user.h"
#include "platform/codepage/unicode.h"
#include "platform/console/keys.h"
#include "platform/native/posix_file.h"
#include "platform/native/secret_wipe.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/program_end.h"

namespace gm::warehouse {

namespace {

// Named once because SuspendedHotKeys and SessionHotKeys must bind the same codes; a key changed
// in only one of them would stay live during an action.
constexpr int kLockKey = console::key::shiftF(10);
constexpr int kWhereKey = 17;  // Ctrl+Q
constexpr int kUsersKey = 15;  // Ctrl+O
constexpr int kPrintFilesKey = 16;  // Ctrl+P
// The location report looks at areas 1 up to and including this number.
constexpr int kWorkAreas = 512;

// The three keys unbound while one of their actions runs.
class SuspendedHotKeys {
 public:
  // An empty handler is laid over each session binding and ends with this object, also when the
  // action throws. Alt+S and Ctrl+F10 are not among them and stay bound.
  explicit SuspendedHotKeys(console::Keyboard& keyboard)
      : lock_(keyboard, kLockKey, {}),
        where_(keyboard, kWhereKey, {}),
        users_(keyboard, kUsersKey, {}),
        printFiles_(keyboard, kPrintFilesKey, {}) {}

 private:
  console::ScopedKeyBinding lock_;
  console::ScopedKeyBinding where_;
  console::ScopedKeyBinding users_;
  console::ScopedKeyBinding printFiles_;
};

// Gives the number of the chosen option, counted from 1, or 0 when there is no dialog port.
// Callers compare with one wanted number, so 0 counts as not chosen.
int ask(const std::string& text, const std::vector<std::string>& options = {}) {
  xbase::DialogPort* port = xbase::context().dialogPort();
  return port ? port->alert(text, options) : 0;
}

// Only lengthens: with width 25 a text of 12 characters gets 13 blanks, and one of 30 stays whole,
// where resize(width) alone would cut it.
std::string padded(std::string text, std::size_t width) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

std::string moduleName(int module) { return module == 5 ? "MAGAZYN" : std::to_string(module); }

// The login is tested at the key press, not at binding, so keys may be bound before it. The
// handler keeps a reference to the console, and the action is a plain function pointer, so lambdas
// given here cannot capture.
console::KeyHandler whenLoggedIn(console::Console& console, void (*action)(console::Console&)) {
  return [&console, action](int) {
    if (!session::UserSession::current().loggedIn()) return;
    SuspendedHotKeys suspended(console.keyboard());
    action(console);
  };
}

}  // namespace

// Leaves the loop only on the right password or by ending the program. A prompt that returns no
// value counts as a wrong password, so abandoning the entry does not unlock.
void lockScreen(console::Console& console) {
  const session::UserSession& session = session::UserSession::current();
  if (!session.loggedIn()) return;
  const session::SessionUserRecord& user = session.user;
  // A stored check equal to that of an empty text means no password is set; such a lock would open
  // on an empty entry, so it is refused.
  if (user.passwordCheck == session::passwordCheck("", user.number)) {
    ask(codepage::pl852("Nie możesz zablokować programu;ponieważ nie masz ustawionego hasła"));
    return;
  }
  // Taken before the screen is cleared, so that the work underneath comes back after unlocking.
  const console::SavedRegion saved = console.screen().save(console::Screen::kFull);
  screen::clearScreen(console);
  for (;;) {
    std::optional<std::string> typed =
        screen::maskedEntry(console, "BLOKADA - " + user.identifier + codepage::pl852(" podaj hasło"), "_PASSBLOCK");
    // Declared inside the loop and after the typed text, so each attempt has its own wipe, which
    // ends while that text still exists.
    const native::SecretWipe wipe(typed);
    if (typed && session::passwordCheck(*typed, user.number) == user.passwordCheck) break;
    // Option 2 is "Tak"; "Nie" or a closed dialog brings the password prompt back.
    if (ask(codepage::pl852("Podałeś błędne dane !;Czy chcesz zalogować się;jako inny użytkownik?"), {"Nie", "Tak"}) == 2) {
      session::endOfWork(false);
      xbase::endProgram({0});
    }
  }
  console.screen().restore(saved);
}

// A missing or non-logical MEMMEMO counts as off, so the first switch turns the display on. The
// new state is worked out before the variable is declared, while its absence can still be seen.
void switchMemoryDisplay() {
  xbase::MemvarStore& memvars = xbase::context().memvars;
  const xbase::Value* shown = memvars.find("MEMMEMO");
  const bool on = shown == nullptr || !shown->logicalOr(false);
  if (shown == nullptr) memvars.declarePublic("MEMMEMO");
  memvars.assign("MEMMEMO", xbase::Value(on));
  // POZS is emptied only where it already holds text; a missing variable is not created and
  // another type is left alone.
  if (const xbase::Value* position = memvars.find("POZS"); position != nullptr && position->isText())
    memvars.assign("POZS", xbase::Value(""));
  // Where DISPMEMO is not registered, the switch still takes effect, just without a redraw.
  if (xbase::functions().find("DISPMEMO") != nullptr) xbase::functions().call("DISPMEMO", xbase::ValueList{});
}

// The whole report is gathered in memory and written in one replacement of the file; true means
// that the replacement returned 0.
bool writeLocationReport(console::Console& console, const std::string& file) {
  std::ostringstream out;
  const session::ModuleIdentity& identity = session::moduleIdentity();
  out << "Module: " << identity.shortName << "/" << identity.longName << "/" << identity.frameTitle << "/"
      << identity.statusText << "\r\n";
  out << "cursorPos: " << console.screen().cursorRow() << "," << console.screen().cursorCol() << "\r\n";
  out << console.screen().rowText(0) << "\r\n" << console.screen().rowText(1) << "\r\n";
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  const catalogue::CatalogueState& catalogue = catalogue::catalogueState();
  for (int area = 1; area <= kWorkAreas; ++area) {
    table::Table* t = areas.table(area);
    if (!t || catalogue.checkedFile(area).empty()) continue;
    char number[12];
    std::snprintf(number, sizeof number, "%3d", area);
    // Example: area 7, the current one, with alias KM at record 12 of 340 in order 1 gives "-->
    // 7. KM 12/340[1]", then blanks up to 25 characters and the path.
    const std::string position = t->alias() + " " + std::to_string(t->recno()) + "/" + std::to_string(t->recordCount()) +
                                 "[" + std::to_string(t->order()) + "]";
    out << (area == areas.current() ? "-->" : "   ") << number << ". " << padded(position, 25) << t->path() << "\r\n";
  }
  return native::replaceFileAtomically(file, out.str()) == 0;
}

std::vector<session::LoggedInUser> showLoggedInUsers(console::Console& console, bool quiet) {
  std::vector<session::LoggedInUser> users = session::loggedInUsers();
  if (quiet) return users;
  std::vector<screen::DialogItem> lines;
  // Items are numbered from 1, as the count of lines is read before the new one is added.
  for (const session::LoggedInUser& user : users)
    lines.push_back({user.number + " " + user.identifier + " " + user.name + " " + moduleName(user.module), true,
                     static_cast<int>(lines.size()) + 1});
  char count[24];
  std::snprintf(count, sizeof count, "%2zu", users.size());
  screen::listDialog(console, codepage::pl852("Lista zalogowanych użytkowników - ") + count, lines, 1, {});
  return users;
}

// The small lambdas fix the arguments a key press cannot give: the default report file, and a list
// that is shown rather than quiet.
SessionHotKeys::SessionHotKeys(console::Console& console)
    : lock_(console.keyboard(), kLockKey, whenLoggedIn(console, lockScreen)),
      where_(console.keyboard(), kWhereKey, whenLoggedIn(console, [](console::Console& c) { writeLocationReport(c); })),
      users_(console.keyboard(), kUsersKey, whenLoggedIn(console, [](console::Console& c) { showLoggedInUsers(c, false); })),
      printFiles_(console.keyboard(), kPrintFilesKey, whenLoggedIn(console, [](console::Console&) {
                    output::showPrintFiles("*.PRN");
                  })),
      mail_(console.keyboard(), console::key::AltS, whenLoggedIn(console, [](console::Console&) {
              // Looked up by name at the key press, so the function need not be registered when
              // the keys are bound.
              xbase::functions().call("ARVOSENDMAIL", xbase::ValueList{});
            })),
      memory_(console.keyboard(), console::key::ctrlF(10), whenLoggedIn(console, [](console::Console&) {
                switchMemoryDisplay();
              })) {}

// Without a console HASLO0 does nothing, FGDZIE returns false and AKTUZ an empty array; USTMEMO
// needs none.
void registerHotKeyFunctions(xbase::FunctionTable& table) {
  table.add("HASLO0", [](xbase::Args&) {
    if (console::Console* console = console::currentConsole()) lockScreen(*console);
    return xbase::Value();
  }, xbase::Reach::Program);
  table.add("FGDZIE", [](xbase::Args& args) {
    console::Console* console = console::currentConsole();
    const std::string file(args[0].strOr(kLocationReportFile));
    return xbase::Value(console && writeLocationReport(*console, file));
  }, xbase::Reach::Program);
  table.add("USTMEMO", [](xbase::Args&) {
    switchMemoryDisplay();
    return xbase::Value();
  }, xbase::Reach::Program);
  // Returns a row of number, identifier and name for each user; the module appears only in the
  // dialog. The list is shown unless the first argument is true.
  table.add("AKTUZ", [](xbase::Args& args) {
    xbase::ValueList list;
    if (console::Console* console = console::currentConsole())
      for (const auto& user : showLoggedInUsers(*console, args[0].logicalOr(false)))
        list.push_back(xbase::Value::makeArray({xbase::Value(user.number), xbase::Value(user.identifier), xbase::Value(user.name)}));
    return xbase::Value::makeArray(std::move(list));
  }, xbase::Reach::Program);
}

}  // namespace gm::warehouse
