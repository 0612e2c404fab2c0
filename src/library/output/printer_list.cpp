/*
 * Keeps the configured printers in the context's one PrinterList and makes one of them the output
 * path's current printer. Loading takes the list from the parameter store, fills it from the
 * installed queues when nothing is stored, optionally renames records to installed counterparts,
 * and then looks for the default. Choosing by index, name, default or list ends in useRecord,
 * which copies the record into OutputPath, so later changes to the list do not reach the current
 * printer. Indexes handed to callers are 1-based positions in the printers vector, with 0 for
 * none. The choosing functions read the list as it stands, so ensurePrinterList has to run before
 * them.
 */
#include "library/output/printer_list.h"

#include <algorithm>

#include "library/catalogue/host_path.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/output_dialogs.h"
#include "library/output/output_path.h"
#include "library/output/printer_list_dialog.h"
#include "library/output/printer_settings_dialog.h"
#include "library/output/report_state.h"
#include "library/screen/messages.h"
#include "library/session/parameter_store.h"
#include "library/session/report_printer_choice.h"
#include "library/session/session_user.h"
#include "platform/codepage/pl852.h"
#include "platform/console/console.h"
#include "platform/native/file_names.h"
#include "platform/native/mem_file_io.h"
#include "platform/native/printer_channel.h"

namespace gm::output {
namespace {

// One byte, put before a blank, so a marked entry's prefix is as wide as the two blanks of the
// others.
constexpr char kDefaultMark = '\xFE';

constexpr const char* kWarningFlag = "FLAGPRNDFLT";
constexpr const char* kSynchronisationFlag = "FLAGPRNSNCHR";
constexpr const char* kAdditionalParameters = "DODPAR.MEM";

std::string upperName(std::string_view text) { return codepage::upper(catalogue::trimmed(text)); }

// A page-printer record of an installed queue.
PrinterRecord recordOfQueue(const std::string& queue) {
  PrinterRecord record;
  record.target = record.listName = queue;
  record.systemDefault = false;
  return record;
}

// Clears the list first, so a stored value that is not an array leaves it empty, which
// loadPrinterList takes as the sign to fill it from the system. Elements that are not arrays are
// skipped.
void readStoredPrinters(PrinterList& list) {
  list.printers.clear();
  const xbase::Value stored = session::ParameterStore::current().value(session::kPrintersParameter);
  if (!stored.isArray()) return;
  for (const xbase::Value& record : stored.array()) {
    if (record.isArray()) list.printers.push_back(PrinterRecord::fromValue(record));
  }
}

// "Kontynuacja bez ostrzeżeń": the warning off for this workstation, kept
// with the other additional parameters.
void stopWarningWithoutDefault() {
  xbase::MemvarStore& memvars = xbase::context().memvars;
  memvars.declarePublic(kWarningFlag);
  memvars.assign(kWarningFlag, xbase::Value(false));
  const xbase::NameFilter additional{"DOD*"};
  // The save below rewrites the file with the variables matching DOD*, so the ones already in it
  // are read back first; otherwise they would be lost unless they were in memory. DODPRNDFLT is
  // assigned only after this, because the restore could bring back its old value.
  if (native::fileExists(native::resolveCaseInsensitive(kAdditionalParameters)))
    native::restoreMemFile(kAdditionalParameters, xbase::RestoreMode::Additive, additional);
  memvars.declarePublic("DODPRNDFLT");
  memvars.assign("DODPRNDFLT", xbase::Value(false));
  native::saveMemFile(kAdditionalParameters, additional);
}

// The words of a name, separated by blanks.
std::vector<std::string> words(std::string_view name) {
  std::vector<std::string> found;
  std::string word;
  for (const char c : name) {
    if (c != ' ') {
      word += c;
    } else if (!word.empty()) {
      found.push_back(std::move(word));
      // The string was moved from, which leaves its content unspecified; clearing makes it usable
      // for the next word. A run of blanks finds the word empty and so adds nothing.
      word.clear();
    }
  }
  if (!word.empty()) found.push_back(std::move(word));
  return found;
}

// Works only on the plain queues, without the emulator's name. The record's target and list name
// both take the chosen name. Giving up the question leaves that record alone but goes on with the
// next one, and the list is still saved because a counterpart was found.
void synchroniseNames(PrinterList& list, const std::vector<std::string>& queues) {
  bool found = false;
  for (PrinterRecord& record : list.printers) {
    if (record.kind == PrinterKind::Pdf || isInstalled(record)) continue;
    const std::vector<std::string> candidates = nameCounterparts(record.target, queues);
    if (candidates.empty()) continue;
    found = true;
    std::size_t chosen = 0;
    if (candidates.size() > 1) {
      const int answer = chooseFromList("", candidates, 0, pl("Wybierz odpowiednik ") + record.target);
      if (answer == 0) continue;
      chosen = static_cast<std::size_t>(answer - 1);
    }
    record.target = record.listName = candidates[chosen];
  }
  if (found) savePrinterList();
}

// The question when no printer is the default.
void askWithoutDefault() {
  // The fourth button is added only when the system's default queue is among the configured
  // targets, so answer 4 cannot come up without a queue name to use. Answer 1 falls to the default
  // branch and leaves the session without a current printer.
  const std::string systemDefault = native::defaultPrinterQueue();
  const PrinterList& list = PrinterList::current();
  const bool configured = !systemDefault.empty() &&
      std::any_of(list.printers.begin(), list.printers.end(),
                  [&](const PrinterRecord& record) { return sameName(record.target, systemDefault); });
  std::string text = pl("Nie zdefiniowano drukarki domyślnej dla systemu QD-ARVO");
  std::vector<std::string> buttons{"Kontynuacja", pl("Kontynuacja bez ostrzeżeń"), pl("Parametry wydruków")};
  if (configured) {
    text += pl(";Przyjąć domyślną drukarkę z systemu Windows ?");
    buttons.push_back("Z Windows");
  }
  switch (ask(text, buttons)) {
    case 2: stopWarningWithoutDefault(); break;
    case 3: editPrinterList(true); break;
    case 4: useRecord(recordOfQueue(systemDefault)); break;
    default: break;
  }
}

// The 1-based indexes of the configured printers that are installed.
std::vector<int> installedPrinters(const PrinterList& list) {
  // Holds positions in the full list, not in the filtered one: with the second of four printers
  // missing the result is 1, 3, 4.
  std::vector<int> indexes;
  for (std::size_t i = 0; i < list.printers.size(); ++i) {
    if (isInstalled(list.printers[i])) indexes.push_back(static_cast<int>(i) + 1);
  }
  return indexes;
}

}  // namespace

// The emptied name matters as much as the record: readInstalledPrinter and editPrinterList take an
// empty printerName to mean that there is no current printer.
void clearCurrentPrinter() {
  OutputPath& path = OutputPath::current();
  path.printer() = PrinterRecord{};
  path.printerName.clear();
}

bool sameName(std::string_view a, std::string_view b) { return upperName(a) == upperName(b); }

// Without a logical value in the variable the warning counts as on.
bool warnsWithoutDefault() { return variableValue(kWarningFlag).logicalOr(true); }

// Writes the whole list under the current user's identifier, replacing what was stored. An empty
// list is stored too, and the next loadPrinterList then fills it from the installed queues again.
void savePrinterList() {
  xbase::ValueList records;
  for (const PrinterRecord& record : PrinterList::current().printers) records.push_back(record.toValue());
  session::ParameterStore::current().updateValue(session::kPrintersParameter,
                                                 session::UserSession::current().user.identifier,
                                                 xbase::Value::makeArray(std::move(records)));
}

void reloadPrinterList() { readStoredPrinters(PrinterList::current()); }

std::optional<PrinterRecord> readInstalledPrinter(const std::string& name) {
  if (!sameName(name, kPdfEmulatorName)) {
    if (!native::printerDescribed(name)) {
      ask(pl("Błąd w trakcie odczytu danych z drukarki"));
      return std::nullopt;
    }
    PrinterRecord record = recordOfQueue(name);
    // Only a session without a current printer takes the system's default as its own, so adding a
    // queue does not compete with a default already in use.
    record.systemDefault = OutputPath::current().printerName.empty() && sameName(name, native::defaultPrinterQueue());
    return record;
  }
  const std::optional<std::string> identifier = askText(pl("Identyfikator emulatora: "), std::string(10, ' '), "");
  if (!identifier) return std::nullopt;
  PrinterRecord record;
  record.target = kPdfEmulatorName;
  // The identifier sets several emulators apart while they share one target. The name and hyphen
  // form the prefix by which noteConfiguredEmulators finds these entries again.
  record.listName = std::string(kPdfEmulatorName) + "-" + catalogue::trimmed(*identifier);
  record.kind = PrinterKind::Pdf;
  record.fontSize = 10;
  record.systemDefault = false;
  // The new record's fonts are a page printer's, which no PDF writer holds:
  // the emulator starts with the standard fonts, so it prints at once.
  record.fontName = "Courier";
  record.pdfBoldFont = "Courier-Bold";
  record.pdfItalicFont = "Courier-Oblique";
  return record;
}

// For "HP Laser A" the queue "HP Laser B" qualifies, while "HP Laser" has too few words and "hp
// laser a" is the same name. The words before the last must match in case as well. A name of one
// word has nothing left to compare, so it gets no counterparts.
std::vector<std::string> nameCounterparts(std::string_view name, const std::vector<std::string>& installed) {
  const std::vector<std::string> parts = words(name);
  std::vector<std::string> counterparts;
  if (parts.size() < 2) return counterparts;
  for (const std::string& queue : installed) {
    const std::vector<std::string> other = words(queue);
    if (other.size() != parts.size() || sameName(queue, name)) continue;
    if (std::equal(parts.begin(), parts.end() - 1, other.begin())) counterparts.push_back(queue);
  }
  return counterparts;
}

void noteConfiguredEmulators() {
  PrinterList& list = PrinterList::current();
  const std::string prefix = std::string(kPdfEmulatorName) + "-";
  // Dropping the prefixed names before adding them again lets this run after every list change
  // without piling up duplicates, and removes emulators that are no longer configured. The bare
  // emulator name lacks the hyphen and stays.
  std::erase_if(list.installed, [&](const std::string& name) { return name.rfind(prefix, 0) == 0; });
  for (const PrinterRecord& record : list.printers) {
    if (record.kind == PrinterKind::Pdf && !record.listName.empty()) list.installed.push_back(record.listName);
  }
}

// Replaces the list in memory and in the store, so PDF emulators and device-file printers
// configured by hand go with it. A queue that cannot be described is reported and skipped, and the
// rest are still taken. Without a console the progress texts are left out.
void installSystemPrinters() {
  console::Console* console = console::currentConsole();
  const auto status = [console](const char* text) {
    if (console) screen::comment(*console, pl(text));
  };
  status("Trwa odczytywanie danych o zainstalowanych drukarkach...");
  const std::string systemDefault = native::defaultPrinterQueue();
  std::vector<PrinterRecord>& printers = PrinterList::current().printers;
  printers.clear();
  for (const std::string& queue : native::printerQueues()) {
    if (!native::printerDescribed(queue)) {
      ask(pl("Błąd w trakcie odczytu danych z drukarki"));
      continue;
    }
    printers.push_back(recordOfQueue(queue));
    printers.back().systemDefault = queue == systemDefault;
  }
  status("Zapis danych o zainstalowanych drukarkach...");
  savePrinterList();
  status("Koniec instalacji drukarkach systemowych.");
}

PrinterList& PrinterList::current() { return xbase::context().extension<PrinterList>(); }

void loadPrinterList() {
  PrinterList& list = PrinterList::current();
  const session::ParameterStore& store = session::ParameterStore::current();
  // Kept apart from the installed list, which also gets the emulator's name, because
  // synchroniseNames may offer only real queues. The installed list must be filled before that
  // call, since isInstalled searches it.
  const std::vector<std::string> queues = native::printerQueues();
  list.installed = queues;
  list.installed.push_back(kPdfEmulatorName);
  OutputPath::current().usePrinterCodes(ControlCodes::printerTokens());
  readStoredPrinters(list);
  if (list.printers.empty()) installSystemPrinters();
  if (list.printers.empty()) {
    ask(pl("Brak drukarek zainstalowanych w systemie.;Wydruki z systemu nie będą możliwe do uzyskania."));
  }
  if (variableValue(kSynchronisationFlag).logicalOr(false)) synchroniseNames(list, queues);
  noteConfiguredEmulators();
  // Set before the question about the default, because its answer 3 opens editPrinterList, which
  // calls ensurePrinterList; with the flag or the data set still old, the load would start again
  // from inside itself.
  list.loaded = true;
  list.dataSet = store.site.dataSet;
  if (useDefaultPrinter() == 0 && !list.printers.empty() && warnsWithoutDefault()) askWithoutDefault();
}

void ensurePrinterList() {
  const PrinterList& list = PrinterList::current();
  if (!list.loaded || list.dataSet != session::ParameterStore::current().site.dataSet) loadPrinterList();
}

std::optional<std::string> printerFile(std::string_view target) {
  if (!target.empty() && target.front() == '/') return std::string(target);
  // The second character tells a path from the root from a network name: "\DRUKARKA.TXT" is a
  // file, while a name starting with two backslashes stays a queue. A drive needs the backslash
  // after the colon, so "C:X" is a queue too.
  const bool fromRoot = target.size() > 1 && target[0] == '\\' && target[1] != '\\';
  const bool onDrive = target.size() > 2 && target[1] == ':' && target[2] == '\\';
  if (fromRoot || onDrive) return catalogue::hostPath(target);
  return std::nullopt;
}

// The kinds are tested in this order because an emulator needs no queue, and a target that is a
// path is looked up on disk and not among the queue names.
bool isInstalled(const PrinterRecord& record) {
  if (record.kind == PrinterKind::Pdf) return true;
  if (const std::optional<std::string> file = printerFile(record.target)) return native::fileExists(*file);
  const std::string name = upperName(record.target);
  const std::vector<std::string>& installed = PrinterList::current().installed;
  return std::any_of(installed.begin(), installed.end(),
                     [&](const std::string& queue) { return upperName(queue) == name; });
}

void useRecord(const PrinterRecord& record) {
  OutputPath& path = OutputPath::current();
  path.printer() = record;
  path.printerName = record.listName.empty() ? record.target : record.listName;
}

int useDefaultPrinter() {
  PrinterList& list = PrinterList::current();
  // A lone printer gets the mark in memory only; it reaches the store with the next
  // savePrinterList.
  if (list.printers.size() == 1) list.printers.front().systemDefault = true;
  const auto found = std::find_if(list.printers.begin(), list.printers.end(),
                                  [](const PrinterRecord& record) { return record.systemDefault; });
  if (found == list.printers.end()) {
    clearCurrentPrinter();
    return 0;
  }
  useRecord(*found);
  return static_cast<int>(found - list.printers.begin()) + 1;
}

bool usePrinter(int index) {
  const PrinterList& list = PrinterList::current();
  if (index < 1 || index > static_cast<int>(list.printers.size())) return false;
  useRecord(list.printers[static_cast<std::size_t>(index - 1)]);
  return true;
}

// Compares the beginning of the target with case, unlike sameName, and the first match in list
// order wins.
bool usePrinter(std::string_view name) {
  const PrinterList& list = PrinterList::current();
  for (std::size_t i = 0; i < list.printers.size(); ++i) {
    if (list.printers[i].target.compare(0, name.size(), name) == 0) return usePrinter(static_cast<int>(i) + 1);
  }
  return false;
}

int choosePrinter(bool markDefault, bool offerClearing, bool editSettings) {
  const PrinterList& list = PrinterList::current();
  const std::vector<int> shown = installedPrinters(list);
  std::vector<std::string> entries;
  int highlighted = 0;
  for (int index : shown) {
    const PrinterRecord& record = list.printers[static_cast<std::size_t>(index - 1)];
    std::string prefix;
    if (markDefault) prefix = record.systemDefault ? std::string{kDefaultMark, ' '} : std::string("  ");
    if (markDefault && record.systemDefault) highlighted = static_cast<int>(entries.size()) + 1;
    entries.push_back(prefix + record.listName);
  }
  if (offerClearing) entries.push_back(pl("Wyczyść ustawienia"));
  const int chosen = chooseFromList("", entries, highlighted, pl("Proszę wybrać drukarkę."));
  if (chosen == 0) return 0;
  // The clearing entry stands after the printers, so any position past them means it. Other
  // positions go through the shown indexes: with 1, 3, 4 shown, entry 2 is printer 3.
  if (chosen > static_cast<int>(shown.size())) return kClearChoice;
  const int index = shown[static_cast<std::size_t>(chosen - 1)];
  // A copy, so settings edited here go to the current printer and not into the configured list.
  PrinterRecord record = list.printers[static_cast<std::size_t>(index - 1)];
  if (editSettings && !editPrinterSettings(record)) return 0;
  useRecord(record);
  return index;
}

// The list is shown without the clearing entry, so the result is a printer's index or 0, not
// kClearChoice.
int defaultOrChosenPrinter() {
  if (const int index = useDefaultPrinter()) return index;
  return choosePrinter(true, false);
}

bool bindPrinterToReport(std::string_view identity) {
  const int chosen = choosePrinter(true, true, true);
  if (chosen == 0) return false;
  if (chosen == kClearChoice) {
    session::clearReportPrinter(identity);
    useDefaultPrinter();
    return true;
  }
  // choosePrinter has already made the edited copy current, so the record stored for the report is
  // read from the output path.
  return session::writeReportPrinter(identity, OutputPath::current().printer().toValue());
}

bool usePrinterOfReport(std::string_view identity) {
  xbase::Value stored;
  if (!session::readReportPrinter(identity, stored)) return false;
  const PrinterRecord record = PrinterRecord::fromValue(stored);
  useRecord(record);
  // useRecord has set the list name where there is one; for a report's printer the name is
  // replaced by the target.
  OutputPath::current().printerName = record.target;
  return true;
}

}  // namespace gm::output
