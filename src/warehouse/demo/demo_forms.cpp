/*
 * Builds print forms in memory, each a list of text lines with fields placed on them, and stores
 * every form as two files: a memory file with the field definitions and a table with the lines.
 * The two are tied by line number, counted from 1 in both. A second entry point fills the help
 * table and shares only the text conversion and the table engine with the forms. Texts are held in
 * UTF-8 and converted when stored, so columns are counted in printed letters, not in source bytes.
 */
#include "warehouse/demo/demo_forms.h"

#include <string_view>
#include <utility>
#include <vector>

#include "library/catalogue/host_path.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/text_utilities.h"
#include "platform/native/posix_file.h"
#include "platform/table/area_scope.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/mem_file.h"

namespace gm::warehouse {
namespace {

using catalogue::polish;
using xbase::Value;

// Must be even, as labels stand in pairs. The number is also part of the label forms' names, such
// as "sww14".
constexpr int kLabelsPerPage = 14;
constexpr int kHelpTable = 1;

// Line and column count from 1. The kind must be exactly three characters, because the kinds are
// stored end to end without separators.
struct FormField {
  std::string expression;
  std::string picture;
  int line = 1;
  int column = 1;
  std::string_view kind = "   ";  // "SPE": a line the printing program gives
};

// Adding a line returns its number, so one expression can add a line and place a field on it:
// field("CPNIP", line("NIP:"), 6).
struct Form {
  std::string name;  // without "{"
  int width = 80;
  std::vector<std::string> lines;  // UTF-8
  std::vector<FormField> fields;

  // A line of text; its number.
  int line(std::string_view utf8 = {}) {
    lines.emplace_back(utf8);
    return static_cast<int>(lines.size());
  }
  void field(std::string expression, int at, int column, std::string picture = {}) {
    fields.push_back({std::move(expression), std::move(picture), at, column});
  }
  // `count` lines each filled by the printing program.
  void itemLines(int count) {
    // The call inside the initializer adds the line the field stands on. The expression stays
    // empty; the field is still stored, to keep its place in the count.
    for (int i = 0; i < count; ++i) fields.push_back({"", "", line(), 1, "SPE"});
  }
};

// Pads to a fixed width, 7 giving "007". Needs 0 to 999: a longer number would make the count of
// zeros negative in an unsigned type.
std::string threeDigits(int n) {
  std::string digits = std::to_string(n);
  return std::string(3 - digits.size(), '0') + digits;
}

// The lines table "{N.DBF": LINIA as wide as the form, NRLINII, ZNAKI.
bool writeLines(const std::string& path, const Form& form) {
  // The loop below fills the first two columns by position, so their order here matters; ZNAKI
  // gets no value.
  table::WorkAreas::createTable(path, {{"LINIA", 'C', form.width, 0}, {"NRLINII", 'N', 4, 0}, {"ZNAKI", 'C', 42, 0}});
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  // Made before select(0), since it is given the area that is current at this point.
  const table::AreaSelection kept(areas, areas.current());
  // By the xBase convention 0 selects an unused area, so tables already open are not disturbed;
  // its number is then read back.
  areas.select(0);
  const int area = areas.current();
  if (!areas.use({path, "", true, false})) return false;
  table::Table& t = *areas.table(area);
  int number = 0;
  bool written = true;
  for (const std::string& text : form.lines) {
    written = written && t.appendBlank();
    t.setField(0, Value(polish(text)));
    // Counts from 1 as Form::line does, so a field's line number finds its row here.
    t.setField(1, Value::number(++number, 4, 0));
  }
  t.flush();
  areas.close(area);
  return written;
}

bool writeForm(const std::string& folder, const Form& form) {
  std::string expressions, pictures, lines, columns, kinds;
  for (const FormField& f : form.fields) {
    expressions += f.expression + '\x01';
    pictures += f.picture + '\x01';
    lines += threeDigits(f.line);
    columns += threeDigits(f.column);
    kinds += f.kind;
  }
  // The count of fields is stored as text, not as a number.
  const std::vector<xbase::MemVariable> definition{{"F_ZMMAX", Value(std::to_string(form.fields.size()))},
                                                   {"F_ZM", Value(expressions)},
                                                   {"F_PI", Value(pictures)},
                                                   {"F_WI", Value(lines)},
                                                   {"F_KO", Value(columns)},
                                                   {"F_DR", Value(kinds)}};
  // The definition goes first, and the lines table is written only if that succeeded.
  return native::replaceFileAtomically(catalogue::hostFile(folder, "{" + form.name + ".mem"),
                                       xbase::encodeMemFile(definition)) == 0 &&
         writeLines(catalogue::hostFile(folder, "{" + form.name + ".DBF"), form);
}

// A warehouse document: the firm, the kind's name and number, the date,
// the warehouses, the contractor, the list of positions and the signatures.
// Wide enough for the positions' two price columns.
Form documentForm(const std::string& code, std::string_view title) {
  // The form comes to 40 lines: eight of heading, 30 for positions, a blank one and the
  // signatures. It has 38 fields: seven in the heading, one per position line and the copy number.
  Form f{code + "form", 132, {}, {}};
  f.field("MEMUZYTA", f.line(), 1);
  f.line();
  const std::string heading = std::string(title) + " nr";
  const std::size_t shown = polish(heading).size();  // the heading as wide as it prints
  // Pads the heading so that "Data:" always starts in column 66 and the date in 71. "PZ Przychód
  // zewnętrzny nr" prints as 25 letters, so 40 blanks follow and the number goes to column 27, one
  // blank after the heading. A heading must not exceed 65 letters.
  const int titleLine = f.line(heading + std::string(65 - shown, ' ') + "Data:");
  f.field("TRIM(DO->NRDOK)", titleLine, static_cast<int>(shown) + 2);
  f.field("DO->DATAD", titleLine, 71);
  // Columns of the fields leave a blank after the caption: "Magazyn:" has eight letters, so the
  // value starts in column 10.
  f.field("DO->MAGAZYN+' '+NAZMAG1", f.line("Magazyn:"), 10);
  f.field("DO->MAG1+' '+NAZMAG2", f.line("Magazyn przeciwstawny:"), 24);
  f.field("TRIM(DO->OPIS)", f.line("Kontrahent:"), 13);
  f.field("TRIM(DO->ODBIORCA)", f.line("Odbiorca:"), 13);
  f.line();
  f.itemLines(30);
  f.line();
  // The column counts ł as one printed letter, although it takes two bytes in this source.
  f.field("NRKOPII", f.line("Wystawił: ....................   Odebrał: ....................   Kopia nr"), 74, "99");
  return f;
}

// The production sheet of a PW: its components line by line.
Form productionSheet() {
  Form f{"PTform", 100, {}, {}};
  f.field("MEMUZYTA", f.line(), 1);
  // The heading is part of the expression, so the number follows it directly. Its letters are
  // plain ASCII and need no conversion.
  f.field("'KARTA PRODUKCJI do PW nr '+TRIM(DO->NRDOK)", f.line(), 1);
  f.line();
  f.itemLines(30);
  return f;
}

// A page of labels two across: each label its lines of elements of TP[n].
Form labelPage(const std::string& name, const std::vector<std::pair<int, std::string_view>>& elements) {
  Form f{name, 80, {}, {}};
  // One line more than the elements, a blank one between labels: four elements give a height of 5
  // and a page of 35 lines.
  const int height = static_cast<int>(elements.size()) + 1;
  for (int row = 0; row < kLabelsPerPage / 2; ++row)
    for (int line = 0; line < height; ++line) f.line();
  for (int label = 1; label <= kLabelsPerPage; ++label) {
    const int top = (label - 1) / 2 * height + 1;
    const int column = (label - 1) % 2 == 0 ? 1 : 41;
    int line = top;
    for (const auto& [element, caption] : elements) {
      const std::string at = "TP[" + std::to_string(label) + "]";
      // For label 3 and element 11 with the caption "Cena: " the result is
      // IIF(EMPTY(TP[3][1]),'','Cena: '+TRIM(TP[3][11])). The caption is converted here because
      // writeForm stores expressions as they are.
      const std::string slot = "TRIM(" + at + "[" + std::to_string(element) + "])";
      // A caption only on a label that holds something: a page's last labels stay blank.
      f.field(caption.empty() ? slot : "IIF(EMPTY(" + at + "[1]),'','" + polish(caption) + "'+" + slot + ")", line++,
              column);
    }
  }
  return f;
}

// The address label: the five lines of the customer's address.
Form addressLabel() {
  Form f{"adres1", 40, {}, {}};
  f.itemLines(5);
  return f;
}

// The consent to the processing of personal data, on the customer record.
Form consent() {
  Form f{"ZGODA", 80, {}, {}};
  f.field("MEMUZYTA", f.line(), 1);
  f.line();
  f.line("ZGODA NA PRZETWARZANIE DANYCH OSOBOWYCH");
  f.line();
  f.field("TRIM(NAZWA1)+' '+TRIM(NAZWA2)", f.line("Klient:"), 9);
  f.field("TRIM(ULICA)+', '+TRIM(KOD_POCZ)+' '+TRIM(MIASTO)", f.line("Adres:"), 9);
  f.line();
  f.field("ZGODATXT", f.line(), 1);
  f.line("na przetwarzanie moich danych osobowych przez firmę:");
  f.field("MEMUZYTA", f.line(), 1);
  f.line();
  // The date falls into the blanks between "Data:" and "Podpis:", and DATE() is kept as an
  // expression, not as today's value.
  f.field("DATE()", f.line("Data:                                      Podpis: ......................"), 7);
  return f;
}

// The print of a NIP checked against the register of VAT payers.
Form nipCheck() {
  Form f{"wenip", 80, {}, {}};
  f.line("WERYFIKACJA NUMERU NIP");
  f.line();
  f.field("CPNIP", f.line("NIP:"), 6);
  f.field("DDATA", f.line("Data sprawdzenia:"), 19);
  f.field("CWYNIK", f.line(), 1);
  f.field("CWYNIKCD", f.line(), 1);
  return f;
}

// The kinds whose documents print on forms: the kind, the code of its
// forms (WZ's is "W1") and the title its form prints.
struct KindForm {
  const char* kind;
  // Names the document form only, "W1form" for WZ; the label forms use the kind, as in "DokWZ14".
  const char* code;
  const char* title;  // UTF-8
};
constexpr KindForm kKindForms[] = {
    {"PZ", "PZ", "PZ Przychód zewnętrzny"},        {"ZW", "ZW", "ZW Zwrot wewnętrzny"},
    {"PW", "PW", "PW Przychód z produkcji"},       {"WZ", "W1", "WZ Wydanie zewnętrzne"},
    {"RW", "RW", "RW Rozchód wewnętrzny"},         {"WD", "WD", "WD Zwrot do dostawcy"},
    {"RS", "RS", "RS Rozchód"},                    {"MM", "MM", "MM Przesunięcie międzymagazynowe"},
    {"MW", "MW", "MW Przyjęcie"},                  {"IN", "IN", "IN Inny dokument"},
    {"PC", "PC", "PC Przecena towarów"},           {"NK", "NK", "NK Dokument"},
    {"IW", "IW", "IW Różnice inwentaryzacyjne"}};

// The topic is the key, at most ten letters to fit the padding in writeDemoHelp. The longer text
// may be empty, and its lines are parted by \r\n.
struct HelpTopic {
  const char* topic;
  const char* line;
  const char* text;
};

// The help of the main menu's entries, general texts for every module.
constexpr HelpTopic kHelp[] = {
    {"__KONIEC", "Zakończenie pracy modułu",
     "Kończy pracę modułu Gospodarka Materiałowa.\r\nPrzed zakończeniem program pyta o potwierdzenie."},
    {"M_BO", "Bilans otwarcia kartotek",
     "Wprowadzanie stanów początkowych Kartoteki Produktów i Kartoteki Magazynowej.\r\n"
     "Po zakończeniu bilansu otwarcia stany zmieniają tylko dokumenty."},
    {"M_OK", "Kartoteki produktów, magazynowe i klientów",
     "Obsługa Kartoteki Produktów, Kartoteki Magazynowej i Kartoteki Klientów,\r\n"
     "kontrola i naprawa kartotek."},
    {"M_OD", "Dokumenty robocze i zatwierdzone",
     "Wprowadzanie dokumentów magazynowych, ich zatwierdzanie, wydruki dokumentów\r\n"
     "i zestawienia z obrotów."},
    {"M_PRZE", "Zamknięcie miesiąca, inwentaryzacja, przecena",
     "Zamknięcie miesiąca i roku, inwentaryzacja, przeszacowanie stanów (przecena)\r\n"
     "oraz ich zestawienia."},
    {"__SYSCHOOS", "Wybór oddziału i zestawu danych", ""},
    {"__ADMINIST", "Administracja systemu",
     "Parametry systemu, obsługa kodów, operacje na zbiorach, funkcje naprawcze,\r\n"
     "Jednolity Plik Kontrolny."},
    {"M_K2", "Kartoteka Produktów", ""},
    {"M_K3", "Kartoteka Magazynowa", ""},
    {"M_KL", "Kartoteka Klientów", ""},
};

}  // namespace

bool writeDemoForms(const std::string& formsFolder, const std::string& customerFormsFolder,
                    const std::string& installDirectory) {
  // Everything is built before anything is written: 31 forms, so 62 files. Writing stops at the
  // first failure, and files written before it stay.
  std::vector<std::pair<std::string, Form>> forms;
  for (const KindForm& k : kKindForms) forms.emplace_back(formsFolder, documentForm(k.code, k.title));
  forms.emplace_back(formsFolder, productionSheet());
  forms.emplace_back(formsFolder, labelPage("sww" + std::to_string(kLabelsPerPage),
                                            {{1, ""}, {2, ""}, {11, "Cena: "}, {16, ""}}));
  for (const KindForm& k : kKindForms)
    forms.emplace_back(formsFolder, labelPage(std::string("Dok") + k.kind + std::to_string(kLabelsPerPage),
                                              {{6, ""}, {12, ""}, {7, "Ilość: "}, {19, ""}}));
  forms.emplace_back(customerFormsFolder, addressLabel());
  forms.emplace_back(customerFormsFolder, consent());
  forms.emplace_back(installDirectory, nipCheck());
  for (const auto& [folder, form] : forms)
    if (!writeForm(folder, form)) return false;
  return true;
}

bool writeDemoHelp() {
  if (!catalogue::openTable(kHelpTable, "APE")) return false;
  // The table is looked up in the work areas under the number it was opened with.
  table::Table& t = *xbase::context().extension<table::WorkAreas>().table(kHelpTable);
  bool written = true;
  for (const HelpTopic& h : kHelp) {
    written = written && t.appendBlank();
    // Columns are found by name, so their order in the table does not matter.
    t.setField(t.layout().find("POLE"), Value(catalogue::padded(polish(h.topic), 10)));
    t.setField(t.layout().find("SYSTEM"), Value::number(0, 2, 0));
    t.setField(t.layout().find("LINIA"), Value(polish(h.line)));
    t.setField(t.layout().find("TEKST"), Value(polish(h.text)));
  }
  // Comes before the close, as the rows must be stored while the table is still open.
  t.commit();
  catalogue::closeTable(kHelpTable);
  return written;
}

}  // namespace gm::warehouse
