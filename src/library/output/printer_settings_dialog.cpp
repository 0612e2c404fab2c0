/*
 * Edits one printer's settings in a form that depends on its kind, and changes the caller's record
 * only when the form is confirmed. Each editor copies the record's members into local Values which
 * the form fields edit in place, and its edited() lambda builds a whole record from them. The test
 * buttons, the calculated page size and the final save go through edited(), so they agree on what
 * the user has entered. The form's callbacks hold references to these locals, which must therefore
 * be declared before the form and outlive it. Page printer margins are also checked against a page
 * measured through the back end.
 */
#include "library/output/printer_settings_dialog.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "library/catalogue/paths.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/margin_assistant.h"
#include "library/output/output_dialogs.h"
#include "library/output/output_path.h"
#include "library/output/printer_choices.h"
#include "library/output/printer_list.h"
#include "library/output/raw_drivers.h"
#include "library/output/test_page.h"
#include "library/screen/buttons.h"
#include "library/screen/dialog_form.h"
#include "platform/codepage/pl852.h"
#include "platform/console/console.h"

namespace gm::output {
namespace {

using catalogue::padded;
using catalogue::trimmed;
using screen::FormField;
using xbase::Value;

constexpr double kMillimetresPerInch = 25.4;

// The entries by name, with their codes when `withCodes`.
screen::DropDownList codeList(const std::vector<NamedCode>& codes, bool withCodes = true) {
  // Labels and values are filled in step: the entry picked by its label stores the value at the
  // same index. An entry "X" with code 238 shows as "X 238" and stores 238.
  screen::DropDownList list;
  for (const NamedCode& entry : codes) {
    list.labels.push_back(withCodes ? std::string(entry.name) + " " + std::to_string(entry.code) : entry.name);
    list.values.emplace_back(entry.code);
  }
  return list;
}

screen::DropDownList nameList(const std::vector<std::string>& names) {
  screen::DropDownList list;
  for (const std::string& name : names) {
    list.labels.push_back(name);
    list.values.emplace_back(name);
  }
  return list;
}

// The font when the list offers it, else the list's first (the font the
// printer draws with in its place).
std::string offeredFont(const std::string& font, const std::vector<std::string>& offered) {
  // `offered` must not be empty, because front() of an empty vector is undefined.
  return std::find(offered.begin(), offered.end(), font) != offered.end() ? font : offered.front();
}

std::string recordName(const PrinterRecord& record) { return record.listName.empty() ? record.target : record.listName; }
// A value without a number counts as 0, so the callers always get an int.
int whole(const Value& value) { return static_cast<int>(value.numOr(0)); }
// Form fields may be padded with blanks, which are trimmed before the text goes into a record or
// is compared.
std::string text(const Value& value) { return trimmed(value.strOr("")); }

// A page printer's page as its back end makes it, without printing.
struct MeasuredPage {
  int rows = 0;
  int columns = 0;
  PageMetrics metrics;
};
// The record is taken by value, so whatever the back end does to it while opening stays out of the
// dialog. The object is only asked for its size and is dropped without startDocument or finish.
std::optional<MeasuredPage> measurePage(PrinterRecord record) {
  const PrinterFactory& factory = OutputPath::current().backend(record.kind);
  if (!factory) return std::nullopt;
  std::string failure;
  const std::unique_ptr<PrinterObject> object = factory(record, "", failure);
  // The cast gives null both when the back end made nothing and when the object does not draw
  // pages, so one test covers both.
  const auto* pages = dynamic_cast<const PagePrinter*>(object.get());
  if (pages == nullptr || !failure.empty()) return std::nullopt;
  // The counts are one more than the highest position: a maxRow() of 59 shows as 60 rows.
  return MeasuredPage{pages->maxRow() + 1, pages->maxCol() + 1, pages->metrics()};
}

// What the page's size in characters depends on.
std::string pageKey(const PrinterRecord& r) {
  // A setting that changes the page size must be part of this key, or the dialog goes on showing
  // and checking the old page. The separators keep neighbouring numbers apart, so 1 and 12 do not
  // read like 11 and 2.
  std::string key = r.fontName + "|" + std::to_string(r.fontSize) + "|" + std::to_string(r.cpi) + "|" +
                    std::to_string(r.paperForm) + "|" + std::to_string(r.landscape);
  for (double margin : r.margins) key += "|" + std::to_string(margin);
  return key;
}

// The four margin fields of a dialog.
struct MarginValues {
  // The form fields edit these elements directly, so the object must stay where it is while the
  // form is in use.
  std::array<Value, 4> values;
  explicit MarginValues(const std::array<double, 4>& margins) { set(margins); }
  void set(const std::array<double, 4>& margins) {
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = Value(margins[i]);
  }
  std::array<double, 4> get() const {
    std::array<double, 4> margins{};
    for (std::size_t i = 0; i < values.size(); ++i) margins[i] = values[i].numOr(0);
    return margins;
  }
  // The fields from `row` on, two a row; `check` runs when one is left.
  void addTo(screen::DialogForm& form, int row, const std::function<bool()>& check) {
    const char* const prompts[] = {" Lewy: ", "Prawy: ", "Górny: ", "Dolny: "};
    for (std::size_t i = 0; i < values.size(); ++i) {
      // Margins 0 and 1 share the first row and 2 and 3 the next, at columns 0 and 14: margin 3
      // lands on row + 1, column 14.
      FormField& field = form.text(values[i], row + static_cast<int>(i / 2), prompts[i], "9999", i % 2 == 0 ? 0 : 14);
      // The check is copied into the field's validator, since the parameter is gone by the time
      // the field is left. An empty function, as the PDF form passes, leaves the field unchecked.
      if (check) field.get->setValid([check](console::Get&) { return check(); });
    }
  }
};

// The buttons every settings dialog ends with: the test page (or what the
// dialog puts in its place), the test form on the printer as edited, and OK.
void addTestButtons(screen::DialogForm& form, int row, std::function<void()> testReport,
                    std::function<PrinterRecord()> edited) {
  // The callbacks are moved into the buttons because they run long after this function has
  // returned. edited() is called at each press, so the test uses the values on screen even before
  // they are saved.
  form.add(screen::makeActionButton(pl("Test raportu"), [test = std::move(testReport)](FormField&) { test(); }, row, 0));
  form.add(screen::makeActionButton(pl("Test formularza"),
                                    [edited = std::move(edited)](FormField&) { printTestForm(edited()); }, row, 16));
  form.add(screen::makeOkButton({}, row, 35));
}

// "Orientacja: " - 1 portrait, 2 landscape.
void addOrientation(screen::DialogForm& form, Value& orientation, int row) {
  // Both radio buttons are bound to the same value, so choosing one clears the other; the editors
  // turn 2 back into landscape.
  FormField& portrait = form.add(screen::makeRadioButton(console::bindTo(orientation), 1, row, 0));
  portrait.prompt = "Orientacja: ";
  portrait.description = " Pionowo";
  form.add(screen::makeRadioButton(console::bindTo(orientation), 2, row, 26)).description = " Poziomo";
}

bool editPagePrinter(console::Console& console, PrinterRecord& record) {
  // A font that the list does not offer is replaced at once, so confirming the form stores the
  // list's first font even if the user never touched the field.
  Value charsetCode(record.charset), font(offeredFont(record.fontName, pagePrinterFonts()));
  Value formFont(offeredFont(record.formFont, pagePrinterFonts()));
  Value size(record.fontSize), cpi(record.cpi), paper(record.paperForm), orientation(record.landscape ? 2 : 1);
  Value quality(record.quality), eject(record.ejectAtEnd);
  MarginValues margins(record.margins);
  const auto edited = [&] {
    // Starting from a copy of the record carries over the members this form does not show, such as
    // the target, the list name and the PDF fonts.
    PrinterRecord r = record;
    r.charset = whole(charsetCode);
    r.fontName = text(font);
    r.formFont = text(formFont);
    r.fontSize = whole(size);
    r.cpi = whole(cpi);
    r.paperForm = whole(paper);
    r.landscape = whole(orientation) == 2;
    r.quality = whole(quality);
    r.ejectAtEnd = eject.logicalOr(true);
    r.margins = margins.get();
    return r;
  };
  // The page as the values give it, measured again only when they change.
  std::string measuredFor;
  // Measuring opens the back end, and the page is asked for by two labels and by the margin check,
  // so the result is kept with its key. A failed measurement is kept too and is not tried again
  // until a setting changes. The first call always measures, because a key is never empty.
  std::optional<MeasuredPage> measured;
  const auto page = [&]() -> const std::optional<MeasuredPage>& {
    const PrinterRecord r = edited();
    const std::string key = pageKey(r);
    if (key != measuredFor) {
      measured = measurePage(r);
      measuredFor = key;
    }
    return measured;
  };
  // The last margins that passed the check or that the user insisted on; "Powrót" goes back to
  // these.
  std::array<double, 4> accepted = record.margins;
  const auto checkMargins = [&] {
    const std::array<double, 4> now = margins.get();
    // Unchanged margins are not questioned again, so a warning overruled once does not return each
    // time a field is left. If the page cannot be measured there is nothing to compare with, and
    // the margins pass.
    if (now == accepted || !page()) return true;
    // page() builds its key from the margins just typed, so the metrics belong to the page with
    // those margins.
    const std::vector<std::string> sides = marginsOutside(now, page()->metrics);
    if (!sides.empty()) {
      const int answer = ask(marginWarning(sides), {pl("Powrót"), pl("Domyślny"), pl("Zatwierdź")});
      // Answer 0, which is no button's number, is treated like "Powrót": the old margins come back
      // and false keeps the user in the field.
      if (answer == 1 || answer == 0) {
        margins.set(accepted);
        return false;
      }
      // "Domyślny" sets all four margins to zero, not only the ones named in the warning.
      // "Zatwierdź" changes nothing here, and the typed values are accepted below.
      if (answer == 2) margins.set({0, 0, 0, 0});
    }
    accepted = margins.get();
    return true;
  };
  screen::DialogForm form;
  form.add(screen::makeLabel(pl("Drukarka standardowa: ") + recordName(record), 0, 0));
  form.add(screen::makeDropDown(codeList(pagePrinterCharsets()), console::bindTo(charsetCode), 1, 0)).prompt =
      pl("Zestaw znaków: ");
  form.add(screen::makeDropDown(nameList(pagePrinterFonts()), console::bindTo(font), 2, 0)).prompt = "Czcionka: ";
  form.add(screen::makeDropDown(nameList(pagePrinterFonts()), console::bindTo(formFont), 3, 0)).prompt =
      "Czcionka dla wydruku formularzy: ";
  form.text(size, 4, "Wielkość czcionki (w punktach): ", "99");
  form.text(cpi, 5, "Szerokość czcionki (znaki na cal): ", "99");
  form.add(screen::makeDropDown(codeList(paperSizes()), console::bindTo(paper), 6, 0)).prompt = "Rodzaj papieru: ";
  addOrientation(form, orientation, 7);
  form.add(screen::makeDropDown(codeList(printQualities()), console::bindTo(quality), 8, 0)).prompt =
      pl("Jakość wydruku: ");
  form.check(eject, 9, "Wysunięcie strony po wydruku: ");
  form.add(screen::makeLabel("Marginesy (w mm)", 10, 0));
  margins.addTo(form, 11, checkMargins);
  const auto pageLine = [&page](const char* caption, bool rows) {
    // The caption and the flag are captured by value because this inner function outlives the call
    // that made it; `page` is a local of the editor and can be held by reference. As a function
    // rather than fixed text, the label can follow the edited values, and it is empty when no page
    // can be measured.
    return [&page, caption, rows] {
      const std::optional<MeasuredPage>& measuredPage = page();
      if (!measuredPage) return std::string();
      return std::string(caption) + " " + std::to_string(rows ? measuredPage->rows : measuredPage->columns);
    };
  };
  form.add(screen::makeButton(screen::ButtonKind::Label, pageLine(" wyliczona wys. str. w znakach:", true), {}, 13, 0));
  form.add(screen::makeButton(screen::ButtonKind::Label, pageLine("wyliczona szer. str. w znakach:", false), {}, 14, 0));
  addTestButtons(form, 15, [&] {
    // The assistant takes the place of the test page in this form. Its suggestion is also recorded
    // as accepted, so leaving a margin field afterwards does not question it; without a suggestion
    // the margins stay as they are.
    if (const std::optional<std::array<double, 4>> suggested = runMarginAssistant(edited())) {
      margins.set(*suggested);
      accepted = *suggested;
    }
  }, edited);
  if (!form.read(console, pl("Parametry wydruków"))) return false;
  // Reached only after confirmation; on the return above the caller's record is untouched.
  record = edited();
  return true;
}

bool editTextPrinter(console::Console& console, PrinterRecord& record) {
  Value driver(record.driver), charsetCode(record.charset), width(record.pageWidth), length(record.pageLength);
  Value feed(record.autoFeed), eject(record.ejectAtEnd);
  // Looked up once, as this form cannot change which printer the record names.
  const bool installed = isInstalled(record);
  const auto edited = [&] {
    PrinterRecord r = record;
    r.driver = text(driver);
    r.charset = whole(charsetCode);
    r.pageWidth = whole(width);
    r.pageLength = whole(length);
    // The paper feed field can be entered only for an installed printer. For any other the record
    // always gets true, whatever it held before.
    r.autoFeed = installed ? feed.logicalOr(true) : true;
    r.ejectAtEnd = eject.logicalOr(true);
    return r;
  };
  screen::DialogForm form;
  form.add(screen::makeLabel(pl("Drukarka igłowa: ") + recordName(record), 0, 0));
  screen::DropDownList drivers;
  for (const RawDriver& entry : installedDrivers()) {
    drivers.labels.push_back(entry.description);
    drivers.values.emplace_back(entry.name);
  }
  // With no drivers to offer the field is left out, and the record keeps its driver name because
  // `driver` still holds it.
  if (!drivers.labels.empty())
    form.add(screen::makeDropDown(std::move(drivers), console::bindTo(driver), 1, 0)).prompt = "Sterownik: ";
  form.add(screen::makeDropDown(codeList(textPrinterCharsets(), false), console::bindTo(charsetCode), 2, 0)).prompt =
      pl("Zestaw znaków: ");
  FormField& widthField = form.text(width, 3, "Szerokość strony: ", "999");
  widthField.description = pl(" znaków trybu podstawowego");
  // The smallest page width accepted is 31 characters; a cleared field counts as 0 and is refused.
  widthField.get->setValid([&width](console::Get&) { return whole(width) > 30; });
  FormField& lengthField = form.text(length, 4, "Długość strony: ", "99999");
  lengthField.description = pl(" linii");
  // The smallest page length accepted is 6 lines.
  lengthField.get->setValid([&length](console::Get&) { return whole(length) > 5; });
  form.check(feed, 5, "Automatyczne podawanie papieru: ").when = [installed](FormField&) { return installed; };
  form.check(eject, 6, "Wysunięcie strony po wydruku: ");
  addTestButtons(form, 7, [&] { printTestPage(edited()); }, edited);
  if (!form.read(console, pl("Parametry wydruków"))) return false;
  record = edited();
  return true;
}

// Upper-casing first makes "arial.ttf" and "ARIAL.TTF" both count as font files.
bool isTtf(const std::string& name) { return codepage::upper(name).find(".TTF") != std::string::npos; }

bool editPdfEmulator(console::Console& console, PrinterRecord& record) {
  // The record does not store where its fonts come from; this is read from the basic font's name
  // alone, and the bold and italic fonts are taken to be of the same source.
  const bool fromFiles = isTtf(record.fontName);
  const std::array<std::string, 3> fonts{record.fontName, record.pdfBoldFont, record.pdfItalicFont};
  std::array<Value, 3> builtIn, files;
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    // Both sets of fonts are prepared, so the user can switch the source back and forth without
    // losing a choice. The set not in use starts with the first built-in font or with no file.
    builtIn[i] = Value(offeredFont(fromFiles ? std::string() : fonts[i], pdfStandardFonts()));
    files[i] = Value(fromFiles ? fonts[i] : std::string());
  }
  Value source(fromFiles ? 2 : 1), size(record.fontSize), orientation(record.landscape ? 2 : 1);
  // Padding gives the field room for a path of up to 64 characters; edited() trims it again.
  Value folder(padded(record.pdfFolder, 64));
  MarginValues margins(record.margins);
  const auto edited = [&] {
    PrinterRecord r = record;
    std::array<std::string, 3> chosen;
    for (std::size_t i = 0; i < chosen.size(); ++i) chosen[i] = text(whole(source) == 2 ? files[i] : builtIn[i]);
    // A bold or italic font left empty takes the basic one, so choosing only "arial.ttf" as the
    // basic file uses it for all three.
    for (std::size_t i = 1; i < chosen.size(); ++i)
      if (chosen[i].empty()) chosen[i] = chosen[0];
    r.fontName = chosen[0];
    r.pdfBoldFont = chosen[1];
    r.pdfItalicFont = chosen[2];
    r.fontSize = whole(size);
    r.landscape = whole(orientation) == 2;
    r.pdfFolder = text(folder);
    r.margins = margins.get();
    return r;
  };
  // These two enable one column of font fields at a time: the lists for source 1, the file buttons
  // for source 2.
  const auto builtInChosen = [&source](FormField&) { return whole(source) == 1; };
  const auto filesChosen = [&source](FormField&) { return whole(source) == 2; };
  screen::DialogForm form;
  form.add(screen::makeLabel(pl("Emulator drukarki PDF: ") + recordName(record), 0, 0));
  form.add(screen::makeRadioButton(console::bindTo(source), 1, 1, 0)).description = " Czcionki wbudowane";
  form.add(screen::makeRadioButton(console::bindTo(source), 2, 1, 24)).description = " Czcionki z pliku ttf";
  const char* const prompts[] = {"Podstawowa: ", "Pogrubiona: ", " Pochylona: "};
  const char* const buttons[] = {"Podstawowa", "Pogrubiona", " Pochylona"};
  for (std::size_t i = 0; i < builtIn.size(); ++i) {
    const int row = 2 + static_cast<int>(i);
    FormField& list = form.add(screen::makeDropDown(nameList(pdfStandardFonts()), console::bindTo(builtIn[i]), row, 0));
    list.prompt = prompts[i];
    list.when = builtInChosen;
    // The index is captured by value because it changes with the loop, while `files` is shared so
    // that edited() sees the chosen file. The description is set by hand, as it is plain text and
    // does not follow the value.
    FormField& button = form.add(screen::makeActionButton(buttons[i], [&files, i](FormField& field) {
      if (const std::optional<std::string> chosen = askTtfFile(text(files[i]))) {
        files[i] = Value(*chosen);
        field.description = " " + *chosen;
      }
    }, row, 40));
    button.description = " " + text(files[i]);
    button.when = filesChosen;
  }
  form.text(size, 5, "Wielkość czcionki (w punktach): ", "99");
  addOrientation(form, orientation, 6);
  form.text(folder, 7, "Domyślny folder plików PDF: ", "@S40").get->setValid([](console::Get& get) {
    return catalogue::directoryExistsOrSay(get.value().strOr(""));
  });
  form.add(screen::makeLabel("Marginesy (w punktach)", 8, 0));
  // No check is passed, so these margins are taken as typed.
  margins.addTo(form, 9, {});
  addTestButtons(form, 11, [&] { printTestPage(edited()); }, edited);
  if (!form.read(console, pl("Parametry wydruków"))) return false;
  record = edited();
  return true;
}

}  // namespace

std::vector<std::string> marginsOutside(const std::array<double, 4>& margins, const PageMetrics& metrics) {
  // Metrics come in the printer's own units while the margins are in millimetres: 4800 units at
  // 600 per inch are 8 inches, or 203.2 mm. The test avoids dividing by zero for a printer that
  // gives no resolution.
  const auto millimetres = [&metrics](double units) {
    return metrics.unitsPerInch > 0 ? units / metrics.unitsPerInch * kMillimetresPerInch : 0.0;
  };
  const double width = millimetres(metrics.pageWidth);
  const double height = millimetres(metrics.pageHeight);
  // When two opposite margins leave no width or height between them, only the right or the bottom
  // one is named. On a page 203.2 mm wide, a left margin of 100 and a right one of 110 add up to
  // 210, so just "prawy" is reported. A negative margin is named by itself.
  const bool outside[] = {margins[0] < 0, margins[1] < 0 || margins[0] + margins[1] >= width, margins[2] < 0,
                          margins[3] < 0 || margins[2] + margins[3] >= height};
  const char* const names[] = {"lewy", "prawy", "górny", "dolny"};
  std::vector<std::string> sides;
  for (std::size_t i = 0; i < 4; ++i)
    if (outside[i]) sides.push_back(pl(names[i]));
  return sides;
}

std::string marginWarning(const std::vector<std::string>& sides) {
  std::string joined;
  for (const std::string& side : sides) joined += (joined.empty() ? "" : ", ") + side;
  // Noun and verb must agree in number: one side gives "Margines lewy może", two give "Marginesy
  // lewy, prawy mogą".
  const bool one = sides.size() == 1;
  return (one ? "Margines " : "Marginesy ") + joined + (one ? pl(" może") : pl(" mogą")) +
         pl(" leżeć poza obszarem drukowania.");
}

std::optional<std::string> askTtfFile(const std::string& current) {
  std::string typed = current;
  for (;;) {
    // The question is repeated until the name counts as a font file or the user gives up. A
    // refused name is offered again for correction, so `typed` is carried from one round to the
    // next.
    const std::optional<std::string> answer = askText(pl("Wybór pliku TTF"), padded(typed, 128), "@S60");
    if (!answer) return std::nullopt;
    typed = *answer;
    if (isTtf(typed)) return typed;
  }
}

bool editPrinterSettings(PrinterRecord& record) {
  console::Console* console = console::currentConsole();
  // Without a console no form can be shown; the result is the same as for a cancelled dialog, and
  // the record is unchanged.
  if (console == nullptr) return false;
  switch (record.kind) {
    case PrinterKind::Page: return editPagePrinter(*console, record);
    case PrinterKind::RawText: return editTextPrinter(*console, record);
    case PrinterKind::Pdf: return editPdfEmulator(*console, record);
  }
  // Reached only if kind holds a number outside the three enumerators.
  return false;
}

}  // namespace gm::output
