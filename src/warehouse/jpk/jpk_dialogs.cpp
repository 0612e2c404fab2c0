/*
 * Collects the answers for a JPK export through a chain of console forms: period, warehouse and
 * scope, company data, target file. Each form edits local values through a Dialog and copies them
 * to the answers only when it is not escaped. The company form also settles the folder from which
 * the file form builds its proposal. Escaping one form abandons the whole chain.
 */
#include "warehouse/jpk/jpk_dialogs.h"

#include <memory>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/paths.h"
#include "library/catalogue/system_tables.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/buttons.h"
#include "library/screen/form_reader.h"
#include "library/session/data_set.h"
#include "platform/console/console.h"
#include "platform/console/get.h"
#include "platform/xbase/clock.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"
#include "warehouse/jpk/jpk_text.h"
#include "warehouse/jpk/warehouse_picker.h"

namespace gm::jpk {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

constexpr int kCompanyTable = 23;
constexpr int kCompanyByNumberOrder = 2;

// A form of fields over values the caller keeps, read in a cleared box.
class Dialog {
 public:
  Dialog(console::Console& console, std::string_view utf8Title) : console_(console) {
    console_.screen().fill(console::Rect{4, 1, 22, 78}, ' ', console_.colors().standard);
    console_.screen().write(4, 3, polish(utf8Title), console_.colors().standard);
  }

  // Writes the prompt and puts the input one column after it: "NIP:" at column 3 has 4 characters,
  // so the input starts at column 8. The length is taken after polish(), from the text as it is
  // written. The Get is bound to the caller's value, which must therefore outlive the dialog.
  screen::FormField& field(int row, int col, std::string_view utf8Prompt, Value& value, std::string picture = {},
                           std::function<bool()> valid = {}) {
    const std::string prompt = polish(utf8Prompt);
    console_.screen().write(row, col, prompt, console_.colors().standard);
    auto get = std::make_unique<console::Get>(row, col + static_cast<int>(prompt.size()) + 1, console::bindTo(value),
                                              "JPK_POLE", std::move(picture));
    if (valid) get->setValid([valid = std::move(valid)](console::Get&) { return valid(); });
    fields_.push_back(std::make_unique<screen::FormField>(std::move(get)));
    // The field is held by pointer, so this reference stays valid when later fields make the
    // vector grow.
    return *fields_.back();
  }

  // A required field: not empty (NKONTRW).
  void required(int row, int col, std::string_view utf8Prompt, Value& value, std::string picture = {}) {
    field(row, col, utf8Prompt, value, std::move(picture), [&value] {
      if (!trimmed(value.strOr("")).empty()) return true;
      catalogue::ask(polish("Pole musi być wypełnione!"), {});
      return false;
    });
  }

  // Buttons sharing one `group` value form a set: the value holds the number of the chosen one,
  // and its starting value decides which is selected first.
  void radio(int row, int col, std::string_view utf8Label, Value& group, int choice) {
    fields_.push_back(screen::makeRadioButton(console::bindTo(group), choice, row, col));
    console_.screen().write(row, col + 4, polish(utf8Label), console_.colors().standard);
  }

  // Fields are passed in the order they were added. False means the form was escaped, and callers
  // then drop the edited values.
  bool read() {
    std::vector<screen::FormField*> fields;
    for (const auto& f : fields_) fields.push_back(f.get());
    return !screen::readForm(console_, fields).escaped;
  }

 private:
  console::Console& console_;
  std::vector<std::unique_ptr<screen::FormField>> fields_;
};

std::string text(const Value& v) { return std::string(v.strOr("")); }

// Integer division finds the quarter: for August (8 - 1) / 3 = 2, and 2 * 3 + 1 = 7, so the result
// is 1 July. January to March give 1.
xbase::Date quarterStart(xbase::Date day) { return xbase::Date::fromYmd(day.year(), (day.month() - 1) / 3 * 3 + 1, 1); }


bool askWarehouse(console::Console& console, ExportAnswers& answers) {
  const std::string picture = documents::textValue("MEMPICMAG");
  // The initial blanks set the input's width: the length of the configured picture, but at least 3
  // places.
  Value code(std::string(std::max<std::size_t>(picture.size(), 3), ' ')), scope(1.0);
  Dialog dialog(console, "Wybierz Magazyn");
  dialog.field(8, 10, "Magazyn:", code, picture, [&code] {
    if (trimmed(text(code)).empty()) {
      catalogue::ask(polish("Pole musi być wypełnione!"), {});
      return false;
    }
    return warehouseExists(text(code));
  }).valueRoutine = [&code](screen::FormField&, bool asDefault) {
    // The picker opens only on an explicit request; a call for a default value leaves the code
    // alone.
    if (!asDefault) pickWarehouse(code);
  };
  dialog.radio(10, 10, " bieżąca baza ", scope, 1);
  dialog.radio(11, 10, " tylko w archiwum", scope, 2);
  dialog.radio(12, 10, " w archiwum i w bieżącej", scope, 3);
  if (!dialog.read()) return false;
  // The typed code is normalised before the name is looked up, so the answers hold the same form
  // whatever alignment was typed.
  answers.warehouse = cards::warehouseCode(text(code));
  answers.warehouseName = warehouseName(answers.warehouse).value_or("");
  // The numbers of the radio buttons above are cast straight to Scope, so they must stay in step
  // with its values.
  answers.scope = static_cast<Scope>(static_cast<int>(scope.numOr(1)));
  return true;
}

bool askCompany(console::Console& console, ExportAnswers& answers, std::string& folder) {
  // Must come before the values below, because it also fills `folder`, which the path field starts
  // from.
  Subject s = companySubject(folder);
  // Name, tax office and path are padded to fixed widths to leave room for typing more than was
  // stored; @S60 scrolls the 200-place name within 60 columns.
  Value nip(s.nip), name(catalogue::padded(s.name, 200)), regon(s.regon), country(s.country), voivodeship(s.voivodeship),
      county(s.county), commune(s.commune), street(s.street), house(s.house), flat(s.flat), city(s.city),
      postalCode(s.postalCode), postOffice(s.postOffice), office(catalogue::padded(s.taxOffice, 4)), purpose(1.0),
      path(catalogue::padded(folder, 60));
  Dialog dialog(console, " Dane firmy do pliku JPK_MAG (1)");
  dialog.required(5, 3, "NIP:", nip);
  dialog.required(6, 3, "Nazwa:", name, "@S60");
  dialog.field(7, 3, "regon:", regon);
  dialog.required(8, 3, "   KodKraju:", country);
  dialog.required(9, 3, "Województwo:", voivodeship);
  dialog.required(10, 3, "     Powiat:", county);
  dialog.required(11, 3, "      Gmina:", commune);
  dialog.field(12, 3, "      Ulica:", street);
  dialog.required(13, 3, "     NrDomu:", house);
  dialog.field(14, 3, "   NrLokalu:", flat);
  dialog.required(15, 3, "Miejscowość:", city);
  dialog.required(16, 3, "KodPocztowy:", postalCode);
  dialog.required(17, 3, "     Poczta:", postOffice);
  dialog.required(18, 3, "Kod Urz.Skarbowego:", office, "9999");
  dialog.radio(19, 3, "złożenie", purpose, 1);
  dialog.radio(19, 20, "korekta", purpose, 2);
  dialog.field(20, 3, "Katalog dla JPK:", path, "@!S57",
               [&path] { return catalogue::directoryExistsOrSay(text(path)); });
  if (!dialog.read()) return false;
  // Filled by position, so the order must follow Subject's members. The texts keep their trailing
  // blanks here; only the folder is trimmed. Choice 2, "korekta", turns the last flag on.
  answers.subject = Subject{text(nip), text(name), text(regon), text(country), text(voivodeship), text(county),
                            text(commune), text(street), text(house), text(flat), text(city), text(postalCode),
                            text(postOffice), text(office), purpose.numOr(1) == 2};
  folder = trimmed(text(path));
  return true;
}

bool askFile(console::Console& console, ExportAnswers& answers, const std::string& folder) {
  // One reading of the clock serves both the creation time and the proposed file name, so the two
  // agree.
  const xbase::LocalNow now = xbase::localNow();
  answers.created = {now.date, now.hour, now.minute, now.second};
  std::string proposal = catalogue::pathSlash(folder) + proposedFileName(now.date, now.hour, now.minute, now.second) + ".XML";
  Value file(catalogue::padded(proposal, 120));
  Dialog dialog(console, "Zapisz plik JPK (*.XML)");
  // The file goes into a directory that exists.
  dialog.field(8, 3, "Plik:", file, "@S60", [&file] {
    const std::string folder = catalogue::extractPath(trimmed(text(file)));
    // A bare file name has no folder to check and is accepted.
    return folder.empty() || catalogue::directoryExistsOrSay(folder);
  });
  if (!dialog.read()) return false;
  std::string chosen = trimmed(text(file));
  if (chosen.empty()) return false;
  const std::size_t name = chosen.find_last_of("\\/");
  // The dot is sought only after the last separator, so one in a folder name is not taken for an
  // extension: "C:\a.b\plik" becomes "C:\a.b\plik.XML", while "plik.txt" is kept.
  if (chosen.find('.', name == std::string::npos ? 0 : name) == std::string::npos) chosen += ".XML";
  answers.path = catalogue::hostPath(chosen);
  return true;
}

}  // namespace

// Proposes the start of the current quarter up to today. The caller's dates are written only when
// the form is accepted.
bool askPeriod(xbase::Date& from, xbase::Date& to) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return false;
  const xbase::Date today = xbase::today();
  Value first(quarterStart(today)), last(today);
  Dialog dialog(*console, " Zakres dat raportu ");
  dialog.field(8, 10, "Data Od:", first);
  // Equal dates pass, so a period of one day is allowed.
  dialog.field(9, 10, "     Do:", last, {}, [&] { return last.date() >= first.date(); });
  if (!dialog.read()) return false;
  from = first.date();
  to = last.date();
  return true;
}

bool warehouseExists(std::string_view code) {
  // Tests whether there is a result, not its text, so a warehouse with an empty name still exists.
  if (warehouseName(code)) return true;
  catalogue::ask(polish("Nie ma magazynu *") + std::string(code) + "*", {});
  return false;
}

// Reads the company row whose number is the data set's department. If the table cannot be opened
// or the row is missing, the subject comes back with its defaults and `folder` is left untouched.
Subject companySubject(std::string& folder) {
  Subject s;
  catalogue::TableUse use(kCompanyTable, "");
  if (!use) return s;
  const double department = session::DataSetState::current().record().departmentNumber;
  use->setOrder(kCompanyByNumberOrder);
  if (!use->seek(Value(catalogue::sss(department)), false, false)) return s;
  const auto field = [&use](const char* name) {
    const int index = use->layout().find(name);
    // A column absent from the table's layout gives an empty text instead of a failed read.
    return index < 0 ? std::string() : std::string(use->field(index).strOr(""));
  };
  s.nip = field("NIP");
  // The outer trim removes the separators left by empty parts at the end: "ABC" with two empty
  // parts gives "ABC".
  s.name = trimmed(trimmed(field("NAZWA1")) + " " + trimmed(field("NAZWA2")) + " " + trimmed(field("NAZWA3")));
  s.regon = field("REGON");
  s.voivodeship = field("WOJ");
  s.county = field("POWIAT");
  s.commune = field("GMINA");
  s.street = field("ULICA1");
  s.house = field("NRDOMU");
  s.flat = field("NRLOKALU");
  s.city = field("MIASTO");
  s.postalCode = field("KOD_POCZ");
  s.postOffice = field("POCZTA");
  s.taxOffice = field("KODUS");
  folder = trimmed(field("PATHJPK"));
  return s;
}

std::optional<ExportAnswers> askExportAnswers() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return std::nullopt;
  ExportAnswers answers;
  std::string folder;
  // The order matters: askCompany sets the folder askFile needs, and || stops at the first form
  // given up, so later ones are not shown.
  if (!askPeriod(answers.from, answers.to) || !askWarehouse(*console, answers) || !askCompany(*console, answers, folder) ||
      !askFile(*console, answers, folder)) {
    return std::nullopt;
  }
  return answers;
}

}  // namespace gm::jpk
