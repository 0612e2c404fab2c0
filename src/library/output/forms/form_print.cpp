/*
 * Prints a form from start to end. printForm opens the printer, loads the form, declares the
 * variables its expressions may use and lets the caller change the mode; FormPages then prints
 * line by line. The current line and page live in ReportVariables, where page breaks and
 * positioning both read them. Scope objects close the document and printer and drop the private
 * variables on each way out, so their order of declaration matters.
 */
#include "library/output/forms/form_print.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/status_line.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/escape_watch.h"
#include "library/output/forms/form_files.h"
#include "library/output/forms/form_line.h"
#include "library/output/output_path.h"
#include "library/output/printer_list.h"
#include "library/output/printer_object.h"
#include "library/output/printer_session.h"
#include "library/output/report_driver.h"
#include "library/output/report_state.h"
#include "library/session/data_set.h"
#include "library/session/trapped_execution.h"
#include "platform/xbase/context.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/picture.h"

namespace gm::output::forms {
namespace {

using catalogue::polish;
using xbase::Value;

struct FormDocumentName {
  explicit FormDocumentName(xbase::Context&) {}
  std::string name = "Formularze";
};

// The printer opened for the form, closed at the end; the default printer
// current again unless the caller keeps its own. A session that has not
// printed yet reads its printer list first, so that its default printer is
// the current one.
class FormPrinterScope {
 public:
  FormPrinterScope(bool keepPrinter, const std::string& reportName) : keep_(keepPrinter) {
    OutputPath& path = OutputPath::current();
    // Output already going to a print file is used as it is, except with a PDF printer. opened_
    // and failed_ both stay false then, so the print goes on and the destructor does not close
    // what it did not open.
    if (path.printer().kind != PrinterKind::Pdf && path.console().hasPrintFile()) return;
    ensurePrinterList();
    opened_ = openPrinterForForms(reportName);
    failed_ = !opened_;
  }
  ~FormPrinterScope() {
    if (!keep_) useDefaultPrinter();
    if (opened_) closePrinter();
  }
  FormPrinterScope(const FormPrinterScope&) = delete;
  FormPrinterScope& operator=(const FormPrinterScope&) = delete;

  bool failed() const { return failed_; }

 private:
  bool keep_;
  bool opened_ = false;
  bool failed_ = false;
};

// The print document started on a printer object for the form's pages.
class PrintDocumentScope {
 public:
  // The answer is kept so that the end matches the start, even if the printer object were to
  // change in between.
  PrintDocumentScope() : started_(OutputPath::current().printerObject() != nullptr) {
    if (started_) startPrintDocument(formDocumentName());
  }
  ~PrintDocumentScope() {
    if (started_) endPrintDocument();
  }
  PrintDocumentScope(const PrintDocumentScope&) = delete;
  PrintDocumentScope& operator=(const PrintDocumentScope&) = delete;

 private:
  bool started_;
};

// Assigns only to a variable that is already visible; none is created.
void setVisible(const char* name, Value value) {
  if (Value* variable = xbase::context().memvars.find(name)) *variable = std::move(value);
}

// An expression that fails to compile or evaluate is printed as its own text, so plain wording can
// stand in a field. If the picture cannot be applied, a computed value gives empty text and the
// fallback gives the bare expression.
std::string fieldText(const FormField& field) {
  if (catalogue::trimmed(field.expression).empty()) return {};
  const session::ErrorTrap trap;
  try {
    return xbase::transform(xbase::compilePure(field.expression)->eval(), field.picture).value_or(std::string());
  } catch (const xbase::RuntimeError&) {
    return xbase::transform(Value(field.expression), field.picture).value_or(field.expression);
  }
}

// Keeps references to the form and the callbacks, so both must outlive it. path_ has to be
// declared before linesPerPage_, whose default is read through it.
class FormPages {
 public:
  FormPages(const Form& form, FormMode mode, const FormCallbacks& callbacks)
      : form_(form), mode_(mode), callbacks_(callbacks), path_(OutputPath::current()),
        linesPerPage_(form.definition.linesPerPage.value_or(path_.printer().pageLength)) {}

  FormOutcome print() {
    xbase::Routine routine("WYDRFOR");
    ReportVariables::declarePrinted("FR");
    // NR_SP counts item list texts over the whole print. It is a memory variable, so LSPEC and the
    // form's expressions can see it.
    xbase::context().memvars.declarePrivate("NR_SP", Value::number(0, 10, 0));
    ReportVariables::setLine(1);
    ReportVariables::setPage(1);
    const PrintDocumentScope document;
    // No line is printed when the start is refused. The closing code and the return to the screen
    // below happen in either case, before the document scope ends.
    const bool stopped = !start() || !printLines();
    path_.code(kNewLinePosition);
    path_.console().setTarget(ConsoleDevice::Target::Screen);
    catalogue::showStatus("");
    if (stopped) {
      setVisible("UCIECZKA", Value(true));
      setVisible("STWYDR", Value(true));
    }
    return stopped ? FormOutcome::Stopped : FormOutcome::Printed;
  }

 private:
  static constexpr int kNewLinePosition = 5;

  bool start() {
    if (path_.printerObject() != nullptr && !printerReadyOrGiveUp()) return false;
    return newSheet();
  }

  // The paper question with the device on the screen, then the printer
  // from row 0 and the page head.
  bool newSheet() {
    path_.console().setTarget(ConsoleDevice::Target::Screen);
    if (!askForPaper()) return false;
    showPrintStatus(false);
    path_.console().setTarget(ConsoleDevice::Target::Printer);
    path_.setPosition(0, 0);
    if (!imagesSet_) setImages();
    ReportVariables::setLine(path_.row() + 1 + form_.definition.topFeed);
    return true;
  }

  // The graphics table's images, registered once on a printer that draws
  // pages; the printer draws them on every page.
  void setImages() {
    // Set before the type check, so a printer that draws no pages is not tried again on the next
    // sheet.
    imagesSet_ = true;
    auto* page = dynamic_cast<PagePrinter*>(path_.printerObject());
    if (page == nullptr) return;
    for (const FormImage& image : form_.images)
      page->setImage(catalogue::hostPath(image.file), image.left, image.top, image.width, image.height, image.underText);
  }

  bool printLines() {
    EscapeWatch escape;
    for (std::size_t line = 1; line <= form_.lines.size(); ++line) {
      // "Nie" comes first here, so 2 is the answer that stops the print.
      if (escape.escapePressed() && catalogue::ask(polish("Wciśnięto klawisz ESC;Przerwać wydruk ?"), {"Nie", "Tak"}) == 2)
        return false;
      if (ReportVariables::line() > linesPerPage_ + 1) {
        path_.code(kPageBreakPosition);
        ReportVariables::setPage(ReportVariables::page() + 1);
        if (!newSheet()) return false;
      }
      printLine(static_cast<int>(line));
    }
    return true;
  }

  void printLine(int number) {
    const FormLineRecord& record = form_.lines[static_cast<std::size_t>(number - 1)];
    // Data-only printing starts from blanks as wide as the form, so that fields keep their columns
    // on preprinted paper. The control codes of the line apply in every mode.
    std::string text = mode_ == FormMode::DataOnly ? std::string(form_.width, ' ') : record.text;
    bool droppable = false;
    // In blank mode no expression is evaluated and LSPEC is not called. No line is droppable
    // either, so empty lines keep their place.
    if (mode_ != FormMode::Blank) {
      std::vector<PlacedText> placed;
      for (std::size_t i = 0; i < form_.definition.fields.size(); ++i) {
        const FormField& field = form_.definition.fields[i];
        if (field.line != number) continue;
        // One such field makes the whole line droppable, but it goes only if no text and no code
        // is left on it; fixed form text therefore keeps it.
        if (field.kind == FieldKind::DropWhenEmpty) droppable = true;
        placed.push_back({field.column, field.kind == FieldKind::ItemList
                                            ? itemListText(number, static_cast<int>(i) + 1)
                                            : fieldText(field)});
      }
      text = overlay(std::move(text), placed, form_.width);
    }
    const FormLine line = placeCodes(std::move(text), codeSlots(record.slots),
                                     [this](int position) { return path_.controlCode(position); });
    if (line.breaksPage) ReportVariables::setLine(linesPerPage_);
    if (!isEmpty(line)) write(line);
    // A dropped line does not advance the count, so the next one moves up into its place. Other
    // empty lines still take up a line.
    if (!isEmpty(line) || !droppable) ReportVariables::setLine(ReportVariables::line() + 1);
  }

  // The counter rises per item list field, not per line: two such fields on the first item line
  // get 1 and 2. It rises even without a callback. print() must have declared NR_SP, since the
  // lookup is not checked.
  std::string itemListText(int line, int field) {
    Value* counter = xbase::context().memvars.find("NR_SP");
    const int next = static_cast<int>(counter->numOr(0)) + 1;
    *counter = Value::number(next, 10, 0);
    if (!callbacks_.itemList) return {};
    const auto fields = std::count_if(form_.definition.fields.begin(), form_.definition.fields.end(),
                                      [](const FormField& f) { return f.kind == FieldKind::ItemList; });
    return callbacks_.itemList(line, field, next, static_cast<int>(fields));
  }

  // Relies on the codes being in offset order, as placeCodes leaves them. "ABCD" with a code at
  // offset 2 goes out as "AB", the token, its trailing characters, then "CD".
  void write(const FormLine& line) {
    path_.moveTo(ReportVariables::line(), form_.definition.margin);
    std::size_t from = 0;
    for (const LineCode& code : line.codes) {
      if (code.offset > from) path_.write(std::string_view(line.text).substr(from, code.offset - from));
      from = std::max(from, code.offset);
      // A position outside the token range sends no token, but its trailing characters are still
      // written.
      if (code.position >= kFirstTokenPosition && code.position <= kLastTokenPosition)
        path_.token(Token::at(code.position));
      if (!code.trailing.empty()) path_.write(code.trailing);
    }
    if (from < line.text.size()) path_.write(std::string_view(line.text).substr(from));
  }

  const Form& form_;
  FormMode mode_;
  const FormCallbacks& callbacks_;
  OutputPath& path_;
  int linesPerPage_;
  bool imagesSet_ = false;
};

// The values the form's expressions see besides the caller's.
void declareCompanyLines() {
  const session::DataSetRecord& set = session::DataSetState::current().record();
  const char names[] = "ABCDEFG";
  for (int i = 0; i < 7; ++i)
    xbase::context().memvars.declarePrivate(std::string("MEMUZYT") + names[i], Value(set.text(session::DataSetRecord::kFirstText + i)));
}

// The layout values with their defaults, then every variable of the
// definition, as private values of the print: they go with W_FORM's frame.
void declareDefinitionValues(const Form& form, int pageLength) {
  xbase::MemvarStore& vars = xbase::context().memvars;
  vars.declarePrivate("F_MAR", Value::number(0, 3, 0));
  vars.declarePrivate("F_WYS", Value::number(0, 3, 0));
  vars.declarePrivate("F_LW", Value::number(pageLength, 3, 0));
  for (const xbase::MemVariable& variable : form.variables) vars.declarePrivate(variable.name, variable.value);
  // Declared again because the loop has just set the file's own value, while topFeed may come from
  // P_WYSUW.
  vars.declarePrivate("F_WYS", Value::number(form.definition.topFeed, 3, 0));
  // Without a numeric F_STRK, half the form width is used, rounded down: 81 gives 40.
  if (const Value* column = vars.find("F_STRK"); column == nullptr || !column->isNumber())
    vars.declarePrivate("F_STRK", Value::number(static_cast<double>(form.width / 2), 3, 0));
}

}  // namespace

// The printer scope comes first so that it ends last, after the routine's private variables are
// gone. The company lines are declared before the form is read because a picture may name one of
// them. beforePrint runs once the definition values exist, so W_FORM1 can use them; the layout
// itself is taken from the form, not from those variables.
FormOutcome printForm(const FormRequest& request) {
  const FormPrinterScope printer(request.keepPrinter, request.reportName);
  if (printer.failed()) return FormOutcome::NotPrinted;
  xbase::Routine routine("W_FORM");
  declareCompanyLines();
  std::optional<Form> form = readForm(request.folder, request.name);
  if (!form) return FormOutcome::NotPrinted;
  if (const Value* feed = xbase::context().memvars.find("P_WYSUW"); feed != nullptr && feed->isNumber())
    form->definition.topFeed = std::max(0, static_cast<int>(feed->num()));
  declareDefinitionValues(*form, OutputPath::current().printer().pageLength);
  FormMode mode = FormMode::Full;
  if (request.callbacks.beforePrint) request.callbacks.beforePrint(mode);
  return FormPages(*form, mode, request.callbacks).print();
}

std::string formDocumentName() { return xbase::context().extension<FormDocumentName>().name; }

// Returns the former name, so a caller can put it back after its print.
std::string setFormDocumentName(std::string name) {
  std::string& current = xbase::context().extension<FormDocumentName>().name;
  std::string previous = std::move(current);
  current = std::move(name);
  return previous;
}

}  // namespace gm::output::forms
