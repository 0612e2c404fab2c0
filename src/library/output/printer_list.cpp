#include "library/output/printer_list.h"

#include <algorithm>

#include "library/catalogue/text_utilities.h"
#include "library/output/output_dialogs.h"
#include "library/output/output_path.h"
#include "library/session/parameter_store.h"
#include "library/session/report_printer_choice.h"
#include "library/session/session_user.h"
#include "platform/codepage/pl852.h"
#include "platform/native/file_names.h"
#include "platform/native/printer_channel.h"

namespace gm::output {
namespace {

constexpr char kDefaultMark = '\xFE';

// Printer names compare without case and outer blanks.
std::string upperName(std::string_view text) { return codepage::upper(catalogue::trimmed(text)); }

// A page-printer record of an installed queue.
PrinterRecord recordOfQueue(const std::string& queue) {
  PrinterRecord record;
  record.target = record.listName = queue;
  record.systemDefault = false;
  return record;
}

void savePrinters(const PrinterList& list) {
  xbase::ValueList records;
  for (const PrinterRecord& record : list.printers) records.push_back(record.toValue());
  session::ParameterStore::current().updateValue(session::kPrintersParameter,
                                                 session::UserSession::current().user.identifier,
                                                 xbase::Value::makeArray(std::move(records)));
}

// The 1-based indexes of the configured printers that are installed.
std::vector<int> installedPrinters(const PrinterList& list) {
  std::vector<int> indexes;
  for (std::size_t i = 0; i < list.printers.size(); ++i) {
    if (isInstalled(list.printers[i])) indexes.push_back(static_cast<int>(i) + 1);
  }
  return indexes;
}

void noCurrentPrinter() {
  OutputPath& path = OutputPath::current();
  path.printer() = PrinterRecord{};
  path.printerName.clear();
}

}  // namespace

PrinterList& PrinterList::current() { return xbase::context().extension<PrinterList>(); }

void loadPrinterList() {
  PrinterList& list = PrinterList::current();
  const session::ParameterStore& store = session::ParameterStore::current();
  const std::vector<std::string> queues = native::printerQueues();
  list.installed = queues;
  list.installed.push_back(kPdfEmulatorName);
  OutputPath::current().usePrinterCodes(ControlCodes::printerTokens());
  list.printers.clear();
  if (const xbase::Value stored = store.value(session::kPrintersParameter); stored.isArray()) {
    for (const xbase::Value& record : stored.array()) {
      if (record.isArray()) list.printers.push_back(PrinterRecord::fromValue(record));
    }
  }
  if (list.printers.empty()) {
    const std::string systemDefault = native::defaultPrinterQueue();
    for (const std::string& queue : queues) {
      list.printers.push_back(recordOfQueue(queue));
      list.printers.back().systemDefault = queue == systemDefault;
    }
    if (!list.printers.empty()) savePrinters(list);
  }
  if (list.printers.empty()) {
    ask(pl("Brak drukarek zainstalowanych w systemie.;Wydruki z systemu nie będą możliwe do uzyskania."));
  }
  for (const PrinterRecord& record : list.printers) {
    if (record.kind == PrinterKind::Pdf && !record.listName.empty()) list.installed.push_back(record.listName);
  }
  list.loaded = true;
  list.dataSet = store.site.dataSet;
  useDefaultPrinter();
}

void ensurePrinterList() {
  const PrinterList& list = PrinterList::current();
  if (!list.loaded || list.dataSet != session::ParameterStore::current().site.dataSet) loadPrinterList();
}

bool isInstalled(const PrinterRecord& record) {
  if (record.kind == PrinterKind::Pdf) return true;
  if (!record.target.empty() && record.target.front() == '/') return native::fileExists(record.target);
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
  if (list.printers.size() == 1) list.printers.front().systemDefault = true;
  const auto found = std::find_if(list.printers.begin(), list.printers.end(),
                                  [](const PrinterRecord& record) { return record.systemDefault; });
  if (found == list.printers.end()) {
    noCurrentPrinter();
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

bool usePrinter(std::string_view name) {
  const PrinterList& list = PrinterList::current();
  for (std::size_t i = 0; i < list.printers.size(); ++i) {
    if (list.printers[i].target.compare(0, name.size(), name) == 0) return usePrinter(static_cast<int>(i) + 1);
  }
  return false;
}

int choosePrinter(bool markDefault, bool offerClearing) {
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
  if (chosen > static_cast<int>(shown.size())) return kClearChoice;
  const int index = shown[static_cast<std::size_t>(chosen - 1)];
  usePrinter(index);
  return index;
}

int defaultOrChosenPrinter() {
  if (const int index = useDefaultPrinter()) return index;
  return choosePrinter(true, false);
}

bool bindPrinterToReport(std::string_view identity) {
  const int chosen = choosePrinter(true, true);
  if (chosen == 0) return false;
  if (chosen == kClearChoice) {
    session::clearReportPrinter(identity);
    useDefaultPrinter();
    return true;
  }
  return session::writeReportPrinter(identity, OutputPath::current().printer().toValue());
}

bool usePrinterOfReport(std::string_view identity) {
  xbase::Value stored;
  if (!session::readReportPrinter(identity, stored)) return false;
  const PrinterRecord record = PrinterRecord::fromValue(stored);
  useRecord(record);
  OutputPath::current().printerName = record.target;
  return true;
}

}  // namespace gm::output
