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

#include <optional>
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
// default printer current. Without a default, while the warning is on
// (FLAGPRNDFLT, on unless set false), "Nie zdefiniowano drukarki domyślnej
// dla systemu QD-ARVO" asks "Kontynuacja", "Kontynuacja bez ostrzeżeń"
// (the warning off, kept in "DODPAR.MEM"), "Parametry wydruków" (the list
// dialog's short form) and, when the system's default queue is configured,
// "Z Windows" (that queue's printer current).
//
// With the name synchronisation on (FLAGPRNSNCHR, off unless set true) a
// configured printer of several words that is not installed takes the name
// of its installed counterpart (a connection of another session names the
// same printer with another last word); several are offered as "Wybierz
// odpowiednik " + name; the list is saved when any was found.
void loadPrinterList();
// The installed names that may stand for a configured name: as many words,
// another name, the same words before the last.
std::vector<std::string> nameCounterparts(std::string_view name, const std::vector<std::string>& installed);
// The list as it was last saved.
void reloadPrinterList();
void savePrinterList();
// Whether the warning about no default printer is on (FLAGPRNDFLT).
bool warnsWithoutDefault();
// Loads the list unless it is loaded for the current data set.
void ensurePrinterList();
// Whether the record's printer exists in the system: a PDF emulator always,
// a device file when it exists, a queue when CUPS lists it.
bool isInstalled(const PrinterRecord& record);
// The file a printer target names: a Linux path, or a path in the data's
// Windows form - from the root ("\DRUKARKA.TXT", under the session's path
// root, so that an installation moved elsewhere prints into its own folder)
// or on a drive ("C:\..."); none for a print queue.
std::optional<std::string> printerFile(std::string_view target);

// WINPRNINITCONFIG: the record of an installed printer - a queue as a page
// printer, "Emulator drukarki PDF" after "Identyfikator emulatora: " (none
// when that is given up) - made default when there is no current printer
// and the queue is the system's default. A queue the system cannot
// describe (gone since it was listed) says "Błąd w trakcie odczytu danych
// z drukarki" and gives none; WINPRNSREAD leaves such a queue out.
std::optional<PrinterRecord> readInstalledPrinter(const std::string& name);
// The configured PDF emulators' list names counted among the installed
// printers (after the list changed).
void noteConfiguredEmulators();
// WINPRNSREAD: the list replaced by the records of every installed queue
// and saved, the steps told on the bottom row ("Trwa odczytywanie danych o
// zainstalowanych drukarkach...", "Zapis danych o zainstalowanych
// drukarkach...", "Koniec instalacji drukarkach systemowych.").
void installSystemPrinters();
// No current printer: an empty record and no name.
void clearCurrentPrinter();
// Printer names compare without case and outer blanks.
bool sameName(std::string_view a, std::string_view b);

// PRNSGETDEFAULT: the 1-based index of the default printer (0 when none),
// made current; without one the current printer is none.
int useDefaultPrinter();
// PRNSSETPRN: makes the printer of that 1-based index, or the first whose
// target begins with the name, current; false when there is none.
bool usePrinter(int index);
bool usePrinter(std::string_view name);
// Makes a record current (its list name, or its target, naming it).
void useRecord(const PrinterRecord& record);

// For the time of a print: the printer list loaded, the default printer
// current again at the end.
class DefaultPrinterBack {
 public:
  DefaultPrinterBack() { ensurePrinterList(); }
  ~DefaultPrinterBack() { useDefaultPrinter(); }
  DefaultPrinterBack(const DefaultPrinterBack&) = delete;
  DefaultPrinterBack& operator=(const DefaultPrinterBack&) = delete;
};

// PRNSLIST: "Proszę wybrać drukarkę." over the installed configured
// printers (the default marked and highlighted when asked), with the extra
// entry "Wyczyść ustawienia" when asked. The chosen printer becomes current;
// returns its 1-based index, kClearChoice, or 0. With `editSettings` the
// chosen printer's settings dialog opens first, and giving it up leaves
// the current printer as it was and returns 0.
int choosePrinter(bool markDefault, bool offerClearing, bool editSettings = false);
// PRNSCHOICE: the default printer's index, or else the list's choice.
int defaultOrChosenPrinter();

// WINPRNSETTORAP: the list with "Wyczyść ustawienia"; a chosen printer,
// its settings edited for the report, is stored for it, the extra entry removes the report's printer and
// makes the default current. False when nothing was chosen.
bool bindPrinterToReport(std::string_view identity);
// WINPRNGETFROMRAP: the printer stored for the report made current; false
// when none is stored.
bool usePrinterOfReport(std::string_view identity);

}  // namespace gm::output
