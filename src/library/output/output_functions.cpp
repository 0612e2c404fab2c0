/*
 * Makes the output library callable from programs by registering its functions by name in the
 * function table. Each wrapper turns loosely typed arguments into C++ values, calls the library
 * and turns the result back into a Value. State that outlives a call sits outside the wrappers:
 * the OUTLINE layout in the context, the separator and filter description in ReportOptions,
 * printer and position in the current OutputPath. Several functions both read and set such state,
 * and they return the value from before the change.
 */
#include "library/output/output_functions.h"

#include "library/output/additional_parameters.h"
#include "library/output/column_layout.h"
#include "library/output/index_state.h"
#include "library/output/mail_dialogs.h"
#include "library/output/mail_settings.h"
#include "library/output/output_chooser.h"
#include "library/output/output_path.h"
#include "library/output/page_header.h"
#include "library/output/print_file_list.h"
#include "library/output/printer_list.h"
#include "library/output/printer_list_dialog.h"
#include "library/output/printer_session.h"
#include "library/output/printer_settings_dialog.h"
#include "library/output/report_options.h"
#include "library/output/report_state.h"
#include "library/output/screen_preview.h"
#include "library/output/temporary_print.h"
#include "library/output/text_viewer.h"
#include "platform/xbase/context.h"
#include "platform/xbase/function_args.h"
#include "platform/xbase/functions.h"

namespace gm::output {
namespace {

using xbase::Args;
using xbase::Value;
constexpr xbase::Reach kProgram = xbase::Reach::Program;

// The layout OUTLINE keeps between its defining and formatting calls.
struct StoredLayout {
  explicit StoredLayout(xbase::Context&) {}
  ColumnLayout layout;
};

// The layout belongs to the xbase context, so one defining OUTLINE call serves the formatting
// calls that follow, and a new definition replaces it for all of them.
ColumnLayout& storedLayout() { return xbase::context().extension<StoredLayout>().layout; }

std::string text(const Value& value) { return value.isText() ? value.str() : std::string(); }

// A formatted line as OUTLINE returns it: the joined text, or during an
// export the cells (trimmed for CSV).
Value lineResult(const FormattedLine& line) {
  const OutputPath& path = OutputPath::current();
  if (!path.exporting()) return Value(line.joined());
  // The sink is only asked once exporting() has said that an export is running; outside an export
  // the function has already returned the joined line.
  const bool trimmed = path.exportSink()->cellForm() == ExportSink::CellForm::Trimmed;
  xbase::ValueList cells;
  for (const std::string& cell : trimmed ? line.trimmedCells() : line.cells) cells.emplace_back(cell);
  return Value::makeArray(std::move(cells));
}

const xbase::ValueList& values(const Value& array) {
  // Static, because the function returns a reference: the empty list must still exist after the
  // return. An argument that is not an array thus formats as a line without cells.
  static const xbase::ValueList none;
  return array.isArray() ? array.array() : none;
}

// Three calls in one, tested in this order: a true fourth argument returns the stored layout; a
// true second one builds the layout from the first argument and returns its width; otherwise the
// first argument holds the cells of a line and the third is passed on as text to format them with
// the stored layout.
Value outline(Args& args) {
  if (args[3].isLogical() && args[3].logical()) return storedLayout().toValue();
  if (args[1].isLogical() && args[1].logical()) {
    storedLayout() = ColumnLayout::fromValue(args[0]);
    return Value(storedLayout().width());
  }
  return lineResult(storedLayout().format(values(args[0]), text(args[2])));
}

// Joins two sources: the hide switches, suffix and report switches come from the caller's private
// variables, the export block, its label and the report name from the arguments. The optional
// fourth argument is the array { code, printer } that carries a choice from one call to the next.
Value wydruk(Args& args) {
  ChooserRequest request = ChooserRequest::fromPrivates();
  request.exportBlock = args[0];
  request.exportLabel = text(args[1]);
  request.report.name = text(args[2]);
  RememberedChoice remembered;
  const bool remembering = args[3].isArray();
  if (remembering) {
    const xbase::ValueList& choice = args[3].array();
    // An empty array is a valid start: code 0 names no device, so the menu is shown and the choice
    // made there can be stored.
    remembered.code = choice.empty() ? 0 : xbase::intArg(choice[0], 0);
    remembered.printer = choice.size() > 1 ? choice[1] : Value();
    // Points at a local variable, which is sound because chooseOutput finishes before this
    // function returns.
    request.remembered = &remembered;
  }
  const bool result = chooseOutput(request);
  // The caller's array is written only when there is a code to keep, so Esc on a first menu leaves
  // an empty array empty.
  if (remembering && remembered.code != 0) {
    xbase::ValueList& choice = args[3].array();
    // Grows a short array to two elements but never shrinks a longer one; elements after the
    // second are kept.
    choice.resize(std::max<std::size_t>(choice.size(), 2));
    choice[0] = Value(remembered.code);
    choice[1] = remembered.printer;
  }
  return Value(result);
}

// Used by the functions that print or preview without the chooser, so they follow the same private
// variables as WYDRUK does.
ReportRequest requestOfCaller(const Value& name) {
  return ReportRequest{text(name), suffixFromPrivates(), ReportSwitches::fromPrivates()};
}

void registerReportFunctions(xbase::FunctionTable& table) {
  table.add("WYDRUK", wydruk, kProgram);
  table.add("WYDRUK0", [](Args& args) {
    printReport(requestOfCaller(args[0]));
    return Value();
  }, kProgram);
  table.add("WYDRUKUJ", [](Args& args) {
    // The second argument serves twice, as the report's name and as the text handed to
    // printRecords.
    printRecords(requestOfCaller(args[1]), args[0], text(args[1]));
    return Value();
  }, kProgram);
  table.add("EKRAN0", [](Args&) {
    // The preview gets an empty report name, since a NIL value reads as empty text.
    previewReport(requestOfCaller(Value()));
    return Value();
  }, kProgram);
  table.add("SPR_STRONY", [](Args& args) {
    return Value(checkPage(xbase::intArg(args[0], 0),
                           args[1].isNumber() ? std::optional<int>(xbase::intArg(args[1], 0)) : std::nullopt));
  }, kProgram);
  table.add("N_POCZ", [](Args& args) {
    return Value(writeStandardHeader(xbase::intArg(args[0], 0), {text(args[1]), text(args[2]), text(args[3])}));
  }, kProgram);
  table.add("OUTLINE", outline, kProgram);
  table.add("YOUTLINE", [](Args& args) {
    return lineResult(ColumnLayout::fromValue(args[0]).format(values(args[1]), text(args[2])));
  }, kProgram);
  table.add("XOUTLINE", [](Args& args) {
    return Value(formatWithPictures(values(args[0]), values(args[1]), text(args[2])));
  }, kProgram);
  table.add("SETCARGODR", [](Args& args) { return setReportCargo(args[0]); }, kProgram);
  // SETCSVSEPARATOR(character): the separator the CSV export proposes;
  // returns the one proposed before.
  table.add("SETCSVSEPARATOR", [](Args& args) {
    char& separator = ReportOptions::current().csvSeparator;
    // Copied first, because `separator` is a reference into the options and the next line may
    // overwrite it. Only the first character of the argument counts, and an empty or non-text
    // argument just reads the setting.
    const Value previous(std::string(1, separator));
    if (const std::string given = text(args[0]); !given.empty()) separator = given.front();
    return previous;
  }, kProgram);
  table.add("JAKIFILTR", [](Args& args) {
    // An array sets the description, .T. clears it and anything else only reads it. NIL is
    // returned when none was set, which differs from an empty array for a description without
    // lines.
    std::optional<std::vector<std::string>>& description = ReportOptions::current().filterDescription;
    Value previous;
    if (description) {
      xbase::ValueList lines(description->begin(), description->end());
      previous = Value::makeArray(std::move(lines));
    }
    if (args[0].isArray()) {
      description.emplace();
      for (const Value& line : args[0].array()) description->push_back(text(line));
    } else if (args[0].isLogical() && args[0].logical()) {
      description.reset();
    }
    return previous;
  }, kProgram);
  table.add("KTOREIND", [](Args& args) {
    // Called without an argument or with NIL it saves the index state; any other value, .F.
    // included, restores it.
    if (args.size() == 0 || args[0].isNil()) {
      saveIndexState();
    } else {
      restoreIndexState();
    }
    return Value();
  }, kProgram);
}

void registerFileFunctions(xbase::FunctionTable& table) {
  table.add("PRNVIEWPRN", [](Args& args) {
    showPrintFiles(args[0].isText() ? std::string_view(args[0].str()) : std::string_view("*.prn"));
    return Value();
  }, kProgram);
  // The second argument is judged only by whether it is NIL, so .F. and .T. have the same effect.
  table.add("PRNPAGES", [](Args& args) { return Value(printFilePages(text(args[0]), args[1].isNil())); }, kProgram);
  table.add("VIEWFILE", [](Args& args) {
    viewFile(text(args[0]));
    return Value();
  }, kProgram);
  table.add("VIEWTXT", [](Args& args) {
    // Omitted coordinates give the rectangle 3, 1, 22, 78.
    viewText(text(args[0]), console::Rect{xbase::intArg(args[1], 3), xbase::intArg(args[2], 1),
                                          xbase::intArg(args[3], 22), xbase::intArg(args[4], 78)});
    return Value();
  }, kProgram);
}

void registerPathFunctions(xbase::FunctionTable& table) {
  // Looks the current path up at each call instead of keeping the one that was current at
  // registration.
  const auto path = [] { return &OutputPath::current(); };
  table.add("PRNPARGET", [path](Args& args) {
    const int position = xbase::intArg(args[0], 0);
    // The old entry is read before a text argument replaces it; without one the call is a plain
    // query.
    Value entry(path()->controlCode(position));
    if (args[1].isText()) path()->codes().setEntry(position, args[1].str());
    return entry;
  }, kProgram);
  table.add("PRNCONFGET", [path](Args& args) {
    const int field = xbase::intArg(args[0], 0);
    const Value value = path()->printer().field(field);
    if (args.size() > 1 && !args[1].isNil()) path()->printer().setField(field, args[1]);
    // Programs get an empty text instead of NIL for a field without a value. The value was read
    // before setField, so it is the earlier one.
    return value.isNil() ? Value("") : value;
  }, kProgram);
  table.add("PRNLENGTHPRN", [path](Args&) { return Value(path()->printer().pageLength); }, kProgram);
  table.add("PRNWIDTHPRN", [path](Args&) { return Value(path()->printer().pageWidth); }, kProgram);
  table.add("PRNWIDMAX", [path](Args&) { return Value(path()->maxWidth()); }, kProgram);
  table.add("PRNOUTCODE", [](Args& args) {
    sendControlCode(xbase::intArg(args[0], 0));
    return Value();
  }, kProgram);
  table.add("PRNDRAWBMP", [path](Args& args) {
    // The cast gives null when no printer object is open or when it is not a page printer, and the
    // call then draws nothing.
    if (auto* printer = dynamic_cast<PagePrinter*>(path()->printerObject()))
      printer->drawImage(text(args[0]), args[1].numOr(0), args[2].numOr(0), args[3].numOr(0), args[4].numOr(0));
    return Value();
  }, kProgram);
  table.add("WINDEVOUT", [path](Args& args) {
    path()->write(text(args[0]));
    return Value();
  }, kProgram);
  table.add("WINDEVPOS", [path](Args& args) {
    path()->moveTo(xbase::intArg(args[0], 0), xbase::intArg(args[1], 0));
    return Value();
  }, kProgram);
  table.add("WINSETPRC", [path](Args& args) {
    path()->setPosition(xbase::intArg(args[0], 0), xbase::intArg(args[1], 0));
    return Value();
  }, kProgram);
  table.add("WINPROW", [path](Args&) { return Value(path()->row()); }, kProgram);
  table.add("WINPCOL", [path](Args&) { return Value(path()->col()); }, kProgram);
  // ISPDF: a document of the PDF emulator is open.
  table.add("ISPDF", [path](Args&) {
    // Both tests are needed: the record can name a PDF printer while no document is open.
    return Value(path()->printerObject() != nullptr && path()->printer().kind == PrinterKind::Pdf);
  }, kProgram);
  table.add("WINEJECT", [path](Args&) {
    path()->eject();
    return Value();
  }, kProgram);
}

// The printer list and its dialog: SETUP and SETUPD (whatever module they
// are called for), PRNSETCONFIG, CZYT_PAR_DRUK and PRNGETCONFIG, READTTF.
void registerPrinterListFunctions(xbase::FunctionTable& table) {
  const auto settings = [](Args&) {
    editPrinterList(false);
    return Value();
  };
  const auto load = [](Args&) {
    loadPrinterList();
    return Value();
  };
  // The three names share one function that ignores its arguments, so they cannot behave
  // differently.
  for (const char* name : {"SETUP", "SETUPD", "PRNSETCONFIG"}) table.add(name, settings, kProgram);
  for (const char* name : {"CZYT_PAR_DRUK", "PRNGETCONFIG"}) table.add(name, load, kProgram);
  table.add("READTTF", [](Args& args) {
    // Leaving the question gives an empty text, so the program always receives a text.
    return Value(askTtfFile(args[0].isText() ? std::string(args[0].str()) : std::string()).value_or(std::string()));
  }, kProgram);
}

}  // namespace

// Brings together the groups of this unit and those that the mail, temporary-print and
// additional-parameter units register themselves; a new group must be added here to be callable.
void registerOutputFunctions(xbase::FunctionTable& table) {
  registerReportFunctions(table);
  registerFileFunctions(table);
  registerPathFunctions(table);
  registerMailSettingsFunctions(table);
  registerMailDialogFunctions(table);
  registerTemporaryPrintFunctions(table);
  registerAdditionalParameterFunctions(table);
  registerPrinterListFunctions(table);
}

}  // namespace gm::output
