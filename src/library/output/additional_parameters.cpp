/*
 * Loads, edits and saves extra settings, which live in public variables and in one memory file.
 * Those in storedValues exist twice, as a session variable and as a DOD twin that goes to the
 * file; those in fileOnlyValues have just the DOD name. Loading sets defaults, restores the file
 * over the DOD variables and copies the twins to the session; saving copies the session to the
 * twins first and then writes everything named DOD*. Both dialogs work on local copies, so leaving
 * one without accepting changes no setting.
 */
#include "library/output/additional_parameters.h"

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "library/catalogue/text_utilities.h"
#include "library/output/mail_settings.h"
#include "library/output/printer_session.h"
#include "library/screen/buttons.h"
#include "library/screen/dialog_form.h"
#include "library/screen/masked_entry.h"
#include "library/session/session_user.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/console/mouse_buttons.h"
#include "platform/native/mem_file_io.h"
#include "platform/native/secret_wipe.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/mem_file.h"

namespace gm::output {

namespace {

using xbase::Value;

// A session value and the file variable it is kept in.
struct StoredValue {
  const char* session;
  // At most ten characters, as the file keeps no more of a name, and beginning with DOD, as the
  // save and the restore pass only DOD*.
  const char* file;
  // Given to a variable that does not exist yet and, where sessionDefault is false, to the session
  // value at each load.
  Value fallback;
  bool sessionDefault;  // without the file the session keeps its own value
  int most = -1;        // a wait in seconds: the file's value is taken only from 0 to `most`
};

// The waits' dialog fields are two digits wide.
constexpr int kLongestWait = 99;

const std::vector<StoredValue>& storedValues() {
  static const std::vector<StoredValue> values{
      {"PRNBELL", "DODBELL", Value(1), true},          {"PRNPRZER", "DODPRZER", Value(2), true},
      {"PRNTF", "DODTF", Value(5), true, kLongestWait}, {"PRNTR", "DODTR", Value(5), true, kLongestWait},
      {"FLAGMTEWID", "DODMTEWID", Value(false), false}, {"FLAGPRNSNCHR", "DODPRNSNCH", Value(false), false},
      {"FLAGPRNDFLT", "DODPRNDFLT", Value(true), false}, {"PRNNIP", "DODPRNNIP", Value(0), false},
      {"VATKL", "DODVATKL", Value(false), false},       {"VIESKL", "DODVIESKL", Value(false), false},
      {"GUSKL", "DODGUSKL", Value(false), false},       {"GUSQ", "DODGUSQ", Value(false), false},
      {"IDOLOG", "DODIDOLOG", Value(std::string(20, ' ')), false},
      {"IDOPSW", "DODIDOPSW", Value(std::string(20, ' ')), false}};
  return values;
}

// Settings kept under their file names, with the values a session starts with.
const std::vector<std::pair<const char*, Value>>& fileOnlyValues() {
  static const std::vector<std::pair<const char*, Value>> values{
      {"DODEXCOPEN", Value(true)},      {"DODEXCDIR", Value("")},        {"DODXMLOPEN", Value(false)},
      {"DODXMLPAR", Value("%F%")},      {"DODXMLEXE", Value("")},        {"DODASKFRM", Value(true)},
      {"DODCALCFRM", Value("yy-mm-dd")}, {"DODCSVCOMA", Value(false)}};
  return values;
}

// The visible variable of that name, made public with `fallback` when none
// is visible.
Value& variable(const char* name, const Value& fallback) {
  // The reference returned holds only until the next declaration, which may move the variables;
  // copy the value before calling this for another name.
  xbase::MemvarStore& memvars = xbase::context().memvars;
  if (Value* found = memvars.find(name)) return *found;
  memvars.declarePublic(name, fallback);
  return *memvars.find(name);
}

constexpr int kLeftClick = 1002, kRightClick = 1004, kLeftDouble = 1006, kRightDouble = 1007;

// The mouse codes: the active button's click, the other's, and their double
// clicks. The file keeps ten characters of a name, so each pair shares one
// stored name; a save writes the active code first (names in order).
constexpr const char* kMouseNames[] = {"DODMOUSEBTN", "DODMOUSEBTNREV", "DODMOUSEDBL", "DODMOUSEDBLREV"};
constexpr const char* kStoredButton = "DODMOUSEBT";
constexpr const char* kStoredDouble = "DODMOUSEDB";

// Sets the mouse codes with the left or the right button active and makes
// that button the console's primary one.
void setMouseButtons(bool rightActive) {
  // With the right button active the codes are 1004, 1002, 1007, 1006; otherwise 1002, 1004, 1006,
  // 1007.
  const int codes[] = {rightActive ? kRightClick : kLeftClick, rightActive ? kLeftClick : kRightClick,
                       rightActive ? kRightDouble : kLeftDouble, rightActive ? kLeftDouble : kRightDouble};
  // The assignment is needed besides the fallback, which applies only to a variable that does not
  // exist yet.
  for (std::size_t i = 0; i < std::size(codes); ++i) variable(kMouseNames[i], Value(codes[i])) = Value(codes[i]);
  console::setMouseButtonsSwapped(rightActive);
}

// A text counts as on when it begins with "T"; an empty or numeric value is off.
bool switchOn(const Value& value) { return value.isLogical() ? value.logical() : value.strOr("").starts_with("T"); }

// The stored form of a text setting shown `width` wide, and back.
Value padded(const Value& value, std::size_t width) {
  // Text already longer than `width` is left whole, not cut.
  std::string text(value.strOr(""));
  if (text.size() < width) text.resize(width, ' ');
  return Value(std::move(text));
}
Value trimmedText(const Value& value) { return Value(catalogue::trimmed(value.strOr(""))); }

std::string line(int width) { return std::string(static_cast<std::size_t>(width), '\xC4'); }

bool moduleHasThreadedRegisters() {
  const int module = session::UserSession::current().moduleNumber;
  return module == 3 || module == 4 || module == 13;
}

}  // namespace

void loadAdditionalParameters() {
  for (const StoredValue& stored : storedValues()) {
    Value& session = variable(stored.session, stored.fallback);
    // A value with sessionDefault set keeps what it held before the load, say a PRNTF of 8; the
    // others go back to their fallback, so nothing of an earlier load survives.
    if (!stored.sessionDefault) session = stored.fallback;
    const Value current = session;  // a declaration below may move the variables
    // The twin gets the session's value, so a setting the file lacks passes through the copying
    // after the restore unchanged.
    variable(stored.file, current) = current;
  }
  for (const auto& [name, fallback] : fileOnlyValues()) variable(name, fallback);
  // Left is the starting state; only a right-click code found in the file changes it, at the very
  // end.
  setMouseButtons(false);
  variable("DODMOUSEMOVE", Value(true)) = Value(true);
  const std::optional<std::vector<xbase::MemVariable>> file = native::readMemFile(kAdditionalParametersFile);
  if (!file) return;
  // The mouse codes are read from the file, not restored: a restore would
  // leave the last code of each shared name.
  std::vector<xbase::MemVariable> restored;
  std::optional<Value> activeButton;
  for (const xbase::MemVariable& kept : *file) {
    if (kept.name == kStoredButton) {
      // The first entry under the shared name is the active button's code; the second, the other
      // button's, is passed over.
      if (!activeButton) activeButton = kept.value;
    } else if (kept.name != kStoredDouble) {
      restored.push_back(kept);
    }
  }
  xbase::restoreMemvars(xbase::context().memvars, restored, xbase::RestoreMode::Additive, xbase::NameFilter{"DOD*"});
  for (const StoredValue& stored : storedValues()) {
    Value& kept = variable(stored.file, stored.fallback);
    // With `most` at 99 a stored 120, a negative number or a text is refused; `most` at -1 takes
    // any value.
    const bool usable = stored.most < 0 || (kept.isNumber() && kept.num() >= 0 && kept.num() <= stored.most);
    if (usable) {
      const Value value = kept;
      variable(stored.session, stored.fallback) = value;
    } else {
      // A wait the dialog could not have stored: the session keeps its own.
      const Value value = variable(stored.session, stored.fallback);
      variable(stored.file, value) = value;
    }
  }
  if (activeButton && activeButton->isNumber() && activeButton->num() == kRightClick) setMouseButtons(true);
}

bool saveAdditionalParameters() {
  for (const StoredValue& stored : storedValues()) {
    // A copy, because looking up the twin may declare it and move the variables.
    const Value current = variable(stored.session, stored.fallback);
    variable(stored.file, current) = current;
  }
  // The mask also takes in the file-only values, which are edited under their DOD names and need
  // no copying.
  return native::saveMemFile(kAdditionalParametersFile, xbase::NameFilter{"DOD*"});
}

void editAdditionalParameters() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  // The fallback serves twice: for a missing variable and for one that holds no number.
  const auto number = [](const char* name, int fallback) { return Value(variable(name, Value(fallback)).numOr(fallback)); };
  const auto logical = [](const char* name) { return Value(switchOn(variable(name, Value(false)))); };
  Value bell = number("PRNBELL", 1), pause = number("PRNPRZER", 2), tableWait = number("PRNTF", 5),
        recordWait = number("PRNTR", 5);
  // PRNNIP is a number, 1 for on, while the box works on a logical; it is turned back after the
  // dialog.
  Value printCheck(variable("PRNNIP", Value(0)).numOr(0) == 1);
  Value vat = logical("VATKL"), vies = logical("VIESKL"), gus = logical("GUSKL"), gusConfirm = logical("GUSQ"),
        threads = logical("FLAGMTEWID"), synchronise = logical("FLAGPRNSNCHR"), warn = logical("FLAGPRNDFLT");
  Value shopLogin = padded(variable("IDOLOG", Value("")), 20);

  screen::DialogForm form;
  form.text(bell, 0, "         Ilość sygnałów po błędzie ", "9");
  form.text(pause, 1, "        Długość przerwy po błędzie ", "99").description = " s.";
  // Two digits allow 0 to 99, the range loadAdditionalParameters accepts back; a wider picture
  // would need a larger kLongestWait.
  form.text(tableWait, 2, "         Czas oczekiwania na zbiór ", "99").description = " s.";
  form.text(recordWait, 3, "        Czas oczekiwania na rekord ", "99").description = " s.";
  form.check(printCheck, 4, "       Drukować wynik kontroli NIP ");
  form.add(screen::makeLabel(codepage::pl852("Przy dopisywaniu: ") + line(30), 5, 0));
  form.check(vat, 6, "  Sprawdzać NIP klienta w bazie MF ");
  form.check(vies, 7, "Sprawdzać NIP klienta w bazie VIES ");
  form.check(gus, 8, "       Pobierać dane klienta z GUS ");
  // Under the box above; editable only while the data are fetched.
  form.check(gusConfirm, 9, "z dodatkowym potwierdzeniem ", 7).when = [&gus](screen::FormField&) {
    return gus.logicalOr(false);
  };
  form.add(screen::makeLabel(line(48), 10, 0));
  // Rows are counted from here because the next box may be absent: the login lands in row 14 with
  // it and in row 13 without it.
  int row = 11;
  // In other modules `threads` keeps the value read above and is stored again with the rest.
  if (moduleHasThreadedRegisters()) form.check(threads, row++, "                         Ewidencje wielowątkowe ");
  form.check(synchronise, row++, "Synchronizacja drukarek przy zdalnym połączeniu ");
  form.check(warn, row++, "      Ostrzeżenia przy braku drukarki domyślnej ");
  // The shop password is kept scrambled as the mail password is.
  std::optional<std::string> shopPassword;
  // An empty optional means that no password was typed and the stored one stays. The wipe runs on
  // each way out, cancelling included.
  const native::SecretWipe wipe(shopPassword);
  const char* const loginPrompt = "         Login do sklepu internetowego ";
  form.text(shopLogin, row, loginPrompt, "@S20");
  form.add(screen::makeActionButton(codepage::pl852("Hasło"), [&](screen::FormField&) {
    std::optional<std::string> typed =
        screen::maskedEntry(*console, codepage::pl852("Hasło do sklepu internetowego"), "", 20);
    // The typed text needs a wipe of its own, as trimming makes a separate string of it.
    const native::SecretWipe wipeTyped(typed);
    if (typed) shopPassword = catalogue::trimmed(*typed);
  }, row, screen::columnAfter(loginPrompt, 20)));
  if (!form.read(*console, "", codepage::pl852("Podaj parametry dodatkowe"))) return;
  if (shopPassword) {
    // Without a key the password is not stored in plain form; IDOPSW keeps its former value.
    const std::optional<std::string> key = mailKey();
    if (key) variable("IDOPSW", Value("")) = Value(codePassword(*shopPassword, *key));
  }

  // References suffice, as the locals outlive the list. A field missing from it would lose its
  // edit; PRNNIP is set apart because it has to be converted.
  const std::pair<const char*, const Value&> edited[] = {
      {"PRNBELL", bell}, {"PRNPRZER", pause},    {"PRNTF", tableWait},       {"PRNTR", recordWait},
      {"VATKL", vat},    {"VIESKL", vies},       {"GUSKL", gus},            {"GUSQ", gusConfirm},
      {"FLAGMTEWID", threads}, {"FLAGPRNSNCHR", synchronise}, {"FLAGPRNDFLT", warn}, {"IDOLOG", shopLogin}};
  for (const auto& [name, value] : edited) variable(name, value) = value;
  variable("PRNNIP", Value(0)) = Value(printCheck.logicalOr(false) ? 1 : 0);
  // Comes last, since it copies the session values just set into their twins.
  saveAdditionalParameters();
}

void editExportSettings() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  // A path may take 60 characters although its picture shows 40 at a time.
  constexpr std::size_t kPathWidth = 60, kFormatWidth = 10;
  Value openSheet(switchOn(variable("DODEXCOPEN", Value(true)))), openXml(switchOn(variable("DODXMLOPEN", Value(false))));
  Value decimalComma(switchOn(variable("DODCSVCOMA", Value(false)))), askFormat(switchOn(variable("DODASKFRM", Value(true))));
  Value folder = padded(variable("DODEXCDIR", Value("")), kPathWidth);
  Value program = padded(variable("DODXMLEXE", Value("")), kPathWidth);
  Value parameters = padded(variable("DODXMLPAR", Value("%F%")), kPathWidth);
  Value format = padded(variable("DODCALCFRM", Value("yy-mm-dd")), kFormatWidth);

  screen::DialogForm form;
  form.check(openSheet, 0, "Otwierać arkusz po wydruku: ");
  form.text(folder, 1, "Domyślny folder dla arkuszy: ", "@S40");
  form.check(openXml, 2, "Otwierać plik XML po wydruku: ");
  form.text(program, 3, "Program otwierający plik XML: ", "@S40");
  form.text(parameters, 4, "Parametry wywołania: ", "@S40");
  form.add(screen::makeLabel(codepage::pl852("%F% symbolizuje nazwę pliku wraz ze ścieżką"), 5, 0));
  form.check(decimalComma, 6, "Zamiana separatora dziesiętnego w CSV: ");
  form.text(format, 7, "Format daty (Excel, XML, CSV): ");
  form.check(askFormat, 8, "Pytać o format daty przed wydrukiem: ");
  if (!form.read(*console, codepage::pl852("Parametry wydruków do Excela, XML i CSV"))) return;

  // Held by value, unlike the list in editAdditionalParameters: trimmedText returns temporaries,
  // and references to them would dangle. Trimming takes off the blanks added for entry.
  const std::pair<const char*, Value> edited[] = {
      {"DODEXCDIR", trimmedText(folder)}, {"DODXMLEXE", trimmedText(program)}, {"DODXMLPAR", trimmedText(parameters)},
      {"DODCALCFRM", trimmedText(format)}, {"DODEXCOPEN", openSheet},           {"DODXMLOPEN", openXml},
      {"DODCSVCOMA", decimalComma},        {"DODASKFRM", askFormat}};
  for (const auto& [name, value] : edited) variable(name, value) = value;
  // Writes the whole set, so session values changed since the last save go to the file too.
  saveAdditionalParameters();
}

void registerAdditionalParameterFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("CZYT_DOD_PAR", [](Args&) {
    loadAdditionalParameters();
    return Value();
  }, Reach::Program);
  // The only function here that returns a result, that of saveMemFile; the others give an empty
  // Value.
  table.add("SAVEDODPAR", [](Args&) { return Value(saveAdditionalParameters()); }, Reach::Program);
  table.add("SETUPN", [](Args&) {
    editAdditionalParameters();
    return Value();
  }, Reach::Program);
  table.add("ARVOPARSEXC", [](Args&) {
    editExportSettings();
    return Value();
  }, Reach::Program);
  // Each position is captured by value below, as the functions are called after this local list is
  // gone.
  const std::pair<const char*, int> widthCodes[] = {{"NORMAL", 7}, {"ELITE", 8}, {"KONDENS", 9}};
  for (const auto& [name, position] : widthCodes)
    table.add(name, [position](Args&) {
      sendControlCode(position);
      return Value();
    }, Reach::Program);
}

}  // namespace gm::output
