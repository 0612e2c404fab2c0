/*
 * Lays out the page of skipped fields and the page of exchange directories, and runs the dialogs
 * behind the first one's buttons. The pages and documentPageFields() build parameter names from
 * the same list of document kinds, so a kind added to that list reaches all three together. A
 * dialog's choice goes directly into the screen value its button refers to, as one text of field
 * names.
 */
#include "warehouse/module/parameter_page_parts.h"

#include "library/catalogue/text_utilities.h"
#include "library/screen/multiple_choice.h"

namespace gm::warehouse {
namespace {

// A name may stand in a table more than once under different labels, as long as the kinds of those
// rows do not overlap; otherwise one dialog would offer the same field twice.
struct SkippableField {
  const char* label;
  const char* name;
  const char* kinds;  // nullptr: every kind
};

// For "PZ" this gives seven entries: the four open to every kind, and the delivery number,
// delivery value and order number.
constexpr SkippableField kHeaderFields[] = {
    {"Nr dokumentu  ", "NRDOK", nullptr},      {"Data dokumentu", "DATAD", nullptr},
    {"Rodzaj operacji", "RODZOPN", nullptr},   {"Dostawca     ", "OPIS", "ZW"},
    {"Klient       ", "OPIS", "RW IN MM"},     {"Nr dostawy   ", "NRFAKTURY", "PZ"},
    {"Nr faktury   ", "NRFAKTURY", "WD WZ IN"}, {"Wart.dostawy ", "WARTFAKT", "PZ"},
    {"Wart.faktury ", "WARTFAKT", "WZ"},       {"Nr zamówienia", "NRZAM", "PZ PW WZ WD IN"},
    {"Nr zlecenia  ", "NRZLEC", "ZW WZ RW IN MM PW"}, {"Uwagi        ", "UWAGI", nullptr},
};

constexpr SkippableField kPositionFields[] = {
    {"LP             ", "POZYCJA", nullptr},    {"Uwagi          ", "UWAGIP", nullptr},
    {"Jedn.miary     ", "JEDNW", nullptr},      {"Rodzaj operacji", "RODZOP", nullptr},
    {"Konto", "KONTOP", nullptr},               {"Kod kreskowy   ", "KODPASKOWY", nullptr},
    {"Nr seryjny     ", "NRSER", nullptr},      {"Nr partii      ", "PARTIA", nullptr},
    {"Termin ważności", "WAZNYDO", nullptr},    {"Lokalizacja    ", "LOKALIZ", nullptr},
    {"Upust          ", "UPPOS", nullptr},      {"Info o zlec.   ", "NOWE1", nullptr},
    {"Cena zakupu", "CENA", "RW MM"},           {"Cena sprzedaży", "CENA1", nullptr},
    {"Rodzaj Zakupu/Sprzedaży", "NRTECH", "PZ WZ"}, {"Nr Technologii", "NRTECH", "PW"},
};

// Room for one name in the selection text: the longest, KODPASKOWY, takes ten characters and
// leaves one over.
constexpr std::size_t kItemWidth = 11;

// The multiple-choice dialog over the fields offered for the kind; Enter
// stores the names chosen, trimmed; Esc keeps the list.
template <std::size_t N>
void chooseSkippedFields(const SkippableField (&fields)[N], const char* utf8Title, xbase::Value& list,
                         const std::string& kind) {
  // Without a console no dialog can be shown, and the list stays as it was.
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  std::vector<screen::ChoiceEntry> entries;
  // Blanks are put around both the kinds and the code, so that only a whole code matches, also at
  // the start or end of the list.
  for (const SkippableField& field : fields)
    if (field.kinds == nullptr || (" " + std::string(field.kinds) + " ").find(" " + kind + " ") != std::string::npos)
      entries.push_back({pl(field.label), xbase::Value(field.name)});
  // Sized for the whole table, not just the entries offered: 12 header fields need 132 characters
  // and 16 position fields 176. A list that is not text starts as empty.
  std::string selection = catalogue::padded(list.strOr(""), N * kItemWidth);
  if (screen::multipleChoice(*console, pl(utf8Title) + kind, entries, selection, "", {}) != 0)
    list = xbase::Value(catalogue::trimmed(selection));
}

}  // namespace

void chooseSkippedHeaderFields(xbase::Value& list, const std::string& kind) {
  chooseSkippedFields(kHeaderFields, "Pomiń pola przy dopisywaniu dokumentu:", list, kind);
}

void chooseSkippedPositionFields(xbase::Value& list, const std::string& kind) {
  chooseSkippedFields(kPositionFields, "Pomiń pola przy dopisywaniu pozycji dokumentu:", list, kind);
}

// Page 9: the fields skipped when a document is added.
void skippedFieldsPage(ParameterPage& page, const ParameterMap&) {
  page.pageMark(9, 39, "  nast./poprz. dokum.;OK nast.str. ");
  page.write(4, 10, "Pola pomijane przy DOPISYWANIU dokumentu");
  // Nine kinds two rows apart fill rows 6 to 22, just above the OK button on row 23; a tenth would
  // not fit.
  int row = 6;
  for (const char* kind : kExchangeKinds) {
    const std::string k = kind;
    xbase::Value& header = page.value("MEMSZBLN" + k);
    xbase::Value& positions = page.value("MEMSZBLP" + k);
    // The action runs later, during the page's read: the kind is captured as a copy because the
    // loop's text is gone by then, and the value by reference because it lives in the screen map.
    page.button(row, 22, pl("NAGŁÓWEK ") + k, [&header, k](screen::FormField&) {
      chooseSkippedHeaderFields(header, k);
    }).helpName = "MEMSZABLD";
    page.button(row, 44, "POZYCJE  " + k, [&positions, k](screen::FormField&) {
      chooseSkippedPositionFields(positions, k);
    }).helpName = "MEMSZABLD";
    row += 2;
  }
  page.okButton(23, 33);
}

// Page 10: the directories of document exchange and text files.
void directoriesPage(ParameterPage& page, const ParameterMap&) {
  page.write(4, 73, "Str.10");
  page.write(23, 39, kNextHint);
  page.write(4, 2, "Ścieżki do IMPORTU\\EKSPORTU dokumentów  ");
  page.write(6, 2, "Dokument Import (Dokumenty-> F5)             Eksport  (Obroty->SH+F5)");
  // The nine kinds take rows 7 to 15, clear of the next heading on row 17.
  int row = 7;
  for (const char* kind : kExchangeKinds) {
    const std::string k = kind;
    page.field(row, 6, k + ":", "MEM" + k + "PATHI", "@!");
    // The label is empty because the one on the left names the kind for both columns.
    page.field(row, 46, "", "MEM" + k + "PATHE", "@!");
    ++row;
  }
  page.write(17, 2, "Ścieżki do zbiorów tekstowych (ini, txt)");
  // Unlike the exchange directories above, these two have no "@!" picture, so letters keep the
  // case in which they are typed.
  page.field(18, 2, "Zbiory wejściowe:", "MEMTXTWE");
  page.field(19, 2, "Zbiory wyjściowe:", "MEMTXTWY");
  page.box(20, 2, "MEMTXTNK", " Przenosić nr dostawy dla dokumentów rozchodowych (nrkol)");
  page.box(21, 2, "MEMAPSION", " Obsługa apsion");
}

// Four single parameters and four for each of the nine kinds make 40 entries, covering both pages.
// The skipped-field lists are Plain, as they are changed by dialogs and not typed into a field.
std::vector<ShownParameter> documentPageFields() {
  std::vector<ShownParameter> fields{{"MEMTXTWE", Shown::Text, 40}, {"MEMTXTWY", Shown::Text, 40},
                                     {"MEMTXTNK", Shown::Box}, {"MEMAPSION", Shown::Box}};
  for (const char* kind : kExchangeKinds) {
    const std::string k = kind;
    fields.push_back({"MEMSZBLN" + k, Shown::Plain});
    fields.push_back({"MEMSZBLP" + k, Shown::Plain});
    fields.push_back({"MEM" + k + "PATHI", Shown::Text, 30});
    fields.push_back({"MEM" + k + "PATHE", Shown::Text, 30});
  }
  return fields;
}

}  // namespace gm::warehouse
