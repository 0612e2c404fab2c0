// The user's configured printers as far as choosing an output device
// needs them: the list kept as the user parameter "PRINTERS" of the
// parameter store (one printer record each), the printers installed in the
// system (the CUPS queues, then the PDF emulator), the default printer,
// the choice list, and the printer a report is bound to.
//
// The list is loaded on first use and again after the data set changed;
// an empty list is filled once from the installed queues (as page
// printers; a text printer is a record of kind 1 whose target is a queue or
// a device file) and saved. The default is the only printer of a
// one-printer list, else the first marked one; without one there is no
// current printer and "Drukarka" shows the list.
//
// The current printer itself (record and name) is the output path's
// (output_path.h). PrinterList is a context extension; the session's
// thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "library/output/printer_record.h"
#include "platform/xbase/context.h"

namespace gm::output {

// The result of the choice list's extra entry "Wyczyść ustawienia".
inline constexpr int kClearChoice = 999;

class PrinterList {
 public:
  explicit PrinterList(xbase::Context&) {}
  static PrinterList& current();

  std::vector<PrinterRecord> printers;
  std::vector<std::string> installed;  // queue names and the PDF emulator's names
  bool loaded = false;
  std::string dataSet;  // the data set the list was loaded for
};

// PRNGETCONFIG: reads the installed printers and the list, and makes the
// default printer current.
void loadPrinterList();
// Loads the list unless it is loaded for the current data set.
void ensurePrinterList();
// Whether the record's printer exists in the system: a PDF emulator always,
// a device file when it exists, a queue when CUPS lists it.
bool isInstalled(const PrinterRecord& record);

// PRNSGETDEFAULT: the 1-based index of the default printer (0 when none),
// made current; without one the current printer is none.
int useDefaultPrinter();
// PRNSSETPRN: makes the printer of that 1-based index, or the first whose
// target begins with the name, current; false when there is none.
bool usePrinter(int index);
bool usePrinter(std::string_view name);
// Makes a record current (its list name, or its target, naming it).
void useRecord(const PrinterRecord& record);

// PRNSLIST: "Proszę wybrać drukarkę." over the installed configured
// printers (the default marked and highlighted when asked), with the extra
// entry "Wyczyść ustawienia" when asked. The chosen printer becomes current;
// returns its 1-based index, kClearChoice, or 0.
int choosePrinter(bool markDefault, bool offerClearing);
// PRNSCHOICE: the default printer's index, or else the list's choice.
int defaultOrChosenPrinter();

// WINPRNSETTORAP: the list with "Wyczyść ustawienia"; a chosen printer is
// stored for the report, the extra entry removes the report's printer and
// makes the default current. False when nothing was chosen.
bool bindPrinterToReport(std::string_view identity);
// WINPRNGETFROMRAP: the printer stored for the report made current; false
// when none is stored.
bool usePrinterOfReport(std::string_view identity);

}  // namespace gm::output
