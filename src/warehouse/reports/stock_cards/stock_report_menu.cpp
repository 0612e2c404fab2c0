/*
 * Builds the texts of the report menu and of each report's variant menu, and turns a chosen menu
 * row back into the report's key. What is offered depends on the MenuSetting: the output and
 * whether the product file or the warehouse cards are reported. The row list and the key lookup
 * are tied together by position, so a row moved or added in one must be followed in the other. A
 * variant's code is stored beside its text and may differ from the number the user sees.
 */
#include "warehouse/reports/stock_cards/stock_report_menu.h"

#include "platform/codepage/unicode.h"

namespace gm::reports::stock_cards {

namespace {

std::string pl(const char* utf8) { return codepage::pl852(utf8); }

// The screen and the spreadsheet show the suffix after a variant's text.
VariantItem item(const char* text, char variant, const MenuSetting& setting, const char* screenSuffix = "") {
  std::string shown = pl(text);
  if (setting.output != Output::Printer) shown += pl(screenSuffix);
  return {shown, variant};
}

}  // namespace

std::vector<std::string> reportMenuRows(const MenuSetting& setting) {
  // The first fourteen rows stand in key order, 1 to 9 and then A to E. For a spreadsheet D
  // becomes an empty row instead of being dropped, which keeps E on row 14. The two price names
  // are joined without pl, so they must already be in the menu's code page.
  std::vector<std::string> rows{
      pl("1 Stan na kartotekach"),
      pl("2 Towary nie wykazujące ruchu"),
      pl("3 Zapasy poniżej minimum (maksimum)"),
      pl("4 Zapasy powyżej maksimum"),
      pl("5 Zestawienia w/g indeksu "),
      pl("6 Cennik wg wybranego rodzaju ceny"),
      pl("7 Analityka obrotowa ze stanami wg indeksów - bieżący m-c"),
      pl("8 Stany zarezerwowane"),
      pl("9 Stany magazynowe w/g indeksów na koniec wybranego m-ca"),
      setting.productFile ? pl("A Cena i marża ") + setting.priceName4 + " i " + setting.priceName3
                          : pl("A Stany magazynowe i lokalizacja"),
      pl("B Sprawozdania wg PKWiU"),
      pl("C Analityka obrotowa od początku roku"),
      setting.output == Output::Spreadsheet ? std::string() : pl("D Rotacja wg obrotów"),
      pl("E Stany w/g indeksów na wybrany dzień"),
      pl("G Towary zalegające z poprzedniego roku")};
  // These follow G, out of alphabetical order, so their keys are read from the text; on the screen
  // the list ends at G.
  if (setting.output != Output::Screen) {
    rows.push_back(pl("F Deprecjacja magazynu"));
    rows.push_back(pl("Z Zmiana ceny detalicznej"));
  }
  return rows;
}

char reportKeyOfRow(const std::vector<std::string>& rows, int row) {
  if (row >= 1 && row <= 9) return static_cast<char>('0' + row);
  // By position alone: row 12 gives 'A' + 2 = 'C'.
  if (row >= 10 && row <= 14) return static_cast<char>('A' + row - 10);
  // From row 15 on the text must begin with its key. Row 0 or a row past the end throws
  // std::out_of_range.
  const std::string& text = rows.at(static_cast<std::size_t>(row - 1));
  return text.empty() ? ' ' : text[0];
}

std::vector<VariantItem> variantItems(char report, const MenuSetting& s) {
  switch (report) {
    case '1':
      // The product file has no split by warehouse, so code '2' is skipped: its second choice
      // returns '3'.
      if (s.productFile)
        return {item("1 Stan ogółem Kartoteki Produktów", '1', s),
                item("2 Stany dla poszczególnych indeksów", '3', s, "-il./wart."),
                item("3 Stany i obroty sumaryczne", '4', s, "-wart."), item("4 Stany i obroty zewnętrzne", '5', s)};
      return {item("1 Stan sumaryczny wszystkich magazynów", '1', s),
              item("2 Stany sumaryczne poszczególnych magazynów", '2', s),
              item("3 Stany dla poszczególnych indeksów w magazynach", '3', s, "-il./wart."),
              item("4 Stany i obroty sumaryczne wg magazynów i indeksów", '4', s, "-wart.")};
    // Both choices carry '5', so the code alone does not tell minimum from maximum.
    case '3': return {item("1 Minimum", '5', s), item("2 Maksimum", '5', s)};
    case '5':
      // Here too the codes skip: the third choice returns '4', as the fourth does on warehouse
      // cards.
      if (s.productFile)
        return {item("1 Stany i obroty sumaryczne dla Kartoteki Produktów", '1', s),
                item("2 Stany i obroty sumaryczne dla grup indeksów", '2', s, "-wart."),
                item("3 Stany i obroty sumaryczne dla indeksów", '4', s, "-wart.")};
      return {item("1 Stany i obroty sumaryczne dla Kartoteki Magazynowej", '1', s),
              item("2 Stany i obroty sumaryczne dla grup indeksów", '2', s),
              item("3 Stany i obroty sumaryczne dla indeksów", '3', s, "-wart."),
              item("4 Stany i obroty sumaryczne wg indeksów i magazynów", '4', s, "-wart.")};
    case 'B':
      if (s.output == Output::Screen) return {item("1 Sprawozdanie dla GUS wg PKWiU", '1', s)};
      return {item("1 Sprawozdanie dla GUS wg PKWiU", '1', s), item("2 Stany i obroty wg PKWiU na wybrany dzień", '2', s)};
    case '9':
      return {item("1 Stany na koniec m-ca", '1', s), item("2 Stany mc: pocz., obroty oraz na koniec", '2', s)};
    default: return {};
  }
}

// Report 4 has no variant items, yet its code is '5', as in report 3.
char defaultVariant(char report) { return report == '3' || report == '4' ? '5' : '1'; }

}  // namespace gm::reports::stock_cards
