/*
 * Runs the "Parametry wydruków" dialog over the shared PrinterList. editPrinterList makes sure
 * there is a list to show, then ListDialog repeats passes: each builds a form for one printer, and
 * a button or a change of printer records a step and ends the reading. The pass writes the edits
 * back, the step is carried out, and a new form is built from the changed list. "Zapisz" or Esc
 * ends the loop, after which the list is saved, the emulators' names are refreshed and the default
 * is made current.
 */
#include "library/output/printer_list_dialog.h"

#include <algorithm>
#include <optional>

#include "library/output/output_dialogs.h"
#include "library/output/output_path.h"
#include "library/output/printer_list.h"
#include "library/output/printer_settings_dialog.h"
#include "library/output/test_page.h"
#include "library/screen/buttons.h"
#include "library/screen/dialog_form.h"
#include "library/screen/form_reader.h"

namespace gm::output {
namespace {

using screen::FormField;
using xbase::Value;

// What a pass of the dialog ended with.
enum class Step { Read, Switch, Configure, TestReport, TestForm, Replace, Add, Remove };

// A single printer counts as the default even without a mark, in line with useDefaultPrinter,
// which marks it.
bool hasDefault(const PrinterList& list) {
  return list.printers.size() == 1 || std::any_of(list.printers.begin(), list.printers.end(),
                                                   [](const PrinterRecord& r) { return r.systemDefault; });
}

// Edits go straight into the context's list, not into a copy; what undoes them is reloading the
// saved list. Between passes the only state carried over is that list and the index of the shown
// printer.
class ListDialog {
 public:
  ListDialog(console::Console& console, bool shortForm)
      : console_(console), list_(PrinterList::current()), shortForm_(shortForm) {
    const auto found = std::find_if(list_.printers.begin(), list_.printers.end(),
                                    [](const PrinterRecord& r) { return r.systemDefault; });
    if (found != list_.printers.end()) shown_ = static_cast<std::size_t>(found - list_.printers.begin());
  }

  // After Esc the list saved here is the one just reloaded, so the edits stay dropped. A
  // replacement by the system's printers is saved at once by installSystemPrinters, so a later Esc
  // does not bring the earlier list back.
  void run() {
    for (;;) {
      const Step step = pass();
      if (step == Step::Read) break;
      act(step);
      warnWithoutDefault();
    }
    warnWithoutDefault();
    savePrinterList();
    noteConfiguredEmulators();
    useDefaultPrinter();
  }

 private:
  // One reading of the form; the edits of the shown printer are kept in the
  // list unless it ended with Esc (the saved list is back then) or "Zapisz"
  // (the list is saved).
  Step pass() {
    Step step = Step::Read;
    const bool any = !list_.printers.empty();
    const PrinterRecord record = any ? list_.printers[shown_] : PrinterRecord{};
    // The form edits these values through bindings, so they must outlive the reading. Choice and
    // kind are 1-based on screen: the second printer has index 1 and shows as 2, and kind 0
    // selects radio button 1.
    Value choice(static_cast<int>(shown_) + 1), isDefault(record.systemDefault);
    Value kind(static_cast<int>(record.kind) + 1);
    // Makes a field action that notes the step and ends the reading. Step::Read therefore remains
    // only when neither a step button nor a change of printer ended it.
    const auto end = [&step](Step s) {
      return [&step, s](FormField&) {
        step = s;
        screen::killRead();
      };
    };
    screen::DialogForm form;
    if (any) {
      screen::DropDownList printers;
      for (std::size_t i = 0; i < list_.printers.size(); ++i) {
        printers.labels.push_back(list_.printers[i].listName);
        printers.values.emplace_back(static_cast<int>(i) + 1);
      }
      FormField& chooser = form.add(screen::makeDropDown(std::move(printers), console::bindTo(choice), 0, 0));
      chooser.prompt = "Drukarka: ";
      // The drop-down's own action is captured before being replaced and runs first, so the choice
      // is up to date when compared. Picking the printer already shown does not end the pass.
      chooser.action = [opened = chooser.action, &choice, &step, this](FormField& field) {
        opened(field);
        if (static_cast<std::size_t>(choice.numOr(0)) != shown_ + 1) {
          step = Step::Switch;
          screen::killRead();
        }
      };
      form.add(screen::makeLabel(pl("Zainstalowana w systemie: ") + (isInstalled(record) ? "[X]" : "[ ]"), 1, 0));
      form.check(isDefault, 2, "Domyślna w Win ARVO: ");
      // Right-aligned on the longest prompt, so the three buttons stand in one column.
      const char* const kinds[] = {"  Drukarka standardowa: ", "       Drukarka igłowa: ", "Wirtualna drukarka PDF: "};
      for (int k = 0; k < 3; ++k)
        form.add(screen::makeRadioButton(console::bindTo(kind), k + 1, 3 + k, 0)).prompt = pl(kinds[k]);
    }
    if (!shortForm_) {
      int col = 0;
      // Each caption moves the next button by its length plus 3: "Konfiguracja" has 12 characters,
      // so "Test raportu" starts at column 15 and "Test formularza" at 30. The column is reset
      // before the second row.
      const auto button = [&](int row, const char* caption, Step s) {
        form.add(screen::makeActionButton(pl(caption), end(s), row, col));
        col += static_cast<int>(pl(caption).size()) + 3;
      };
      if (any && isInstalled(record)) {
        button(6, "Konfiguracja", Step::Configure);
        button(6, "Test raportu", Step::TestReport);
        button(6, "Test formularza", Step::TestForm);
      }
      col = 0;
      button(7, "Zastąp systemowymi", Step::Replace);
      button(7, "Dopisz", Step::Add);
      if (any) button(7, "Usuń", Step::Remove);
    }
    form.add(screen::makeButton(screen::ButtonKind::Ok, [] { return std::string("[Zapisz]"); }, {}, 8, 0));
    const bool saved = form.read(console_, pl("Parametry wydruków"));
    // Both conditions are needed: a step button also ends the reading without "Zapisz", and its
    // edits must be kept, while Esc drops them.
    if (step == Step::Read && !saved) {
      reloadPrinterList();
      shown_ = 0;
      return Step::Read;
    }
    // Has to come before the switch below, because it writes to the printer at shown_, which must
    // still be the one that was edited.
    if (any) keepEdits(static_cast<PrinterKind>(static_cast<int>(kind.numOr(1)) - 1), isDefault.logicalOr(false));
    if (step == Step::Switch) shown_ = static_cast<std::size_t>(choice.numOr(1)) - 1;
    if (step == Step::Read) save();
    return step;
  }

  void keepEdits(PrinterKind kind, bool isDefault) {
    PrinterRecord& record = list_.printers[shown_];
    // The character set is reset only when the kind crosses between page printer and the other
    // two, which draw on different sets; a change between those two, or none, keeps the user's
    // choice.
    if ((kind == PrinterKind::Page) != (record.kind == PrinterKind::Page))
      record.charset = kind == PrinterKind::Page ? charset::kEastEurope : charset::kCp852;
    record.kind = kind;
    // A newly set mark first clears the others, as useDefaultPrinter would otherwise go on taking
    // an earlier marked printer.
    if (isDefault && !record.systemDefault)
      for (PrinterRecord& other : list_.printers) other.systemDefault = false;
    record.systemDefault = isDefault;
  }

  void save() {
    // Any answer but the first, giving up included, counts as refusal and brings the saved list
    // back.
    if (list_.printers.empty() &&
        ask(pl("Usunięto wszystkie drukarki. Zatwierdzić zmiany ?"), {"Zatwierdzenie", "Rezygnacja"}) != 1) {
      reloadPrinterList();
      shown_ = 0;
    }
    savePrinterList();
  }

  void act(Step step) {
    switch (step) {
      case Step::Configure: editPrinterSettings(list_.printers[shown_]); break;
      case Step::TestReport: printTestPage(list_.printers[shown_]); break;
      case Step::TestForm: printTestForm(list_.printers[shown_]); break;
      case Step::Replace:
        if (ask(pl("Uwaga, wykonanie operacji może spowodować utratę dotychczas zdefiniowanych drukarek."),
                {"Rezygnacja", "Kontynuacja"}) == 2) {
          installSystemPrinters();
          shown_ = 0;
        }
        break;
      case Step::Add: add(); break;
      case Step::Remove: remove(); break;
      case Step::Switch:
        // Guards the index taken from the choice: a choice of 0 less 1 wraps to the largest size_t
        // and is caught here.
        if (shown_ >= list_.printers.size()) {
          ask(pl("Brak parametrów drukarki."));
          shown_ = 0;
        }
        break;
      case Step::Read: break;
    }
  }

  void add() {
    std::vector<std::string> offered;
    for (const std::string& name : list_.installed) {
      const bool configured = std::any_of(list_.printers.begin(), list_.printers.end(),
                                          [&](const PrinterRecord& r) { return sameName(r.listName, name); });
      // The bare emulator name is offered even when emulators are configured, since each new one
      // gets its own identifier.
      if (!configured || sameName(name, kPdfEmulatorName)) offered.push_back(name);
    }
    if (offered.empty()) {
      ask(pl("Brak drukarek do dodania."));
      return;
    }
    const int chosen = chooseFromList("Drukarka: ", offered, 0, "Nowa drukarka");
    if (chosen == 0) return;
    std::optional<PrinterRecord> record = readInstalledPrinter(offered[static_cast<std::size_t>(chosen - 1)]);
    if (!record) return;
    // An empty list has no shown printer to move aside, so it is handled apart.
    if (list_.printers.empty()) {
      list_.printers = {*record};
      shown_ = 0;
      return;
    }
    // The new printer takes the shown place and the one there goes to the end: A, B, C with B
    // shown become A, N, C, B. The dialog thus shows the new printer without changing shown_.
    list_.printers.push_back(std::move(list_.printers[shown_]));
    list_.printers[shown_] = std::move(*record);
  }

  void remove() {
    const bool wasDefault = list_.printers[shown_].systemDefault;
    list_.printers.erase(list_.printers.begin() + static_cast<std::ptrdiff_t>(shown_));
    if (wasDefault) {
      ask(pl("Usunięto drukarkę domyślną systemu QD-ARVO."));
      // With no current printer, readInstalledPrinter may mark the system's default queue as
      // default when it is added next.
      clearCurrentPrinter();
    }
    // Shows the printer before the removed one; after removing the first, index 0 is the former
    // second.
    if (shown_ > 0) --shown_;
    if (list_.printers.empty()) ask(pl("W systemie brak zdefiniowanych drukarek."));
  }

  // Stays silent for an empty list, for which remove has its own message.
  void warnWithoutDefault() {
    if (list_.printers.empty() || hasDefault(list_) || !warnsWithoutDefault()) return;
    ask(pl("Nie zdefiniowano drukarki domyślnej dla systemu QD-ARVO"));
    clearCurrentPrinter();
  }

  console::Console& console_;
  PrinterList& list_;
  bool shortForm_;
  // Zero-based; below the list's size whenever a pass starts with printers, and 0 when the list is
  // empty.
  std::size_t shown_ = 0;
};

}  // namespace

// Does nothing without a console. The offer to copy the system's printers comes only when there is
// neither a current printer nor a list; if the list is still empty after it, by refusal or for
// lack of queues, the dialog does not open.
void editPrinterList(bool shortForm) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  ensurePrinterList();
  PrinterList& list = PrinterList::current();
  if (OutputPath::current().printerName.empty() && list.printers.empty()) {
    if (ask(pl("Brak zdefiniowanych drukarek."), {"Przepisz z Windows", "Rezygnacja"}) == 1) {
      installSystemPrinters();
    }
    if (list.printers.empty()) {
      ask(pl("Brak zainstalowanych drukarek"));
      return;
    }
  }
  ListDialog(*console, shortForm).run();
}

}  // namespace gm::output
