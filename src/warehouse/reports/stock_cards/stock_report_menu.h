// The texts of the stock-card report menus and what a choice gives: the
// report menu (its rows give the report key: rows 1 to 9 their digit, rows
// 10 to 14 "A" to "E", later rows their first letter; "D" is left out of a
// spreadsheet export, "F" and "Z" out of the screen) and the variant menu
// of each report (items and the variant each gives, the screen texts with
// their suffixes). Pure texts in PL852; stock_report_start.cpp shows them.
#pragma once

#include <string>
#include <vector>

namespace gm::reports::stock_cards {

enum class Output { Printer, Screen, Spreadsheet };

struct MenuSetting {
  bool productFile = false;  // AKC "KC"; else the warehouse cards KM
  Output output = Output::Printer;
  std::string priceName3, priceName4;  // MKCCENA3, MKCCENA4 (report A on KC)
};

// The rows of the report menu; an empty row where an item is left out.
std::vector<std::string> reportMenuRows(const MenuSetting& setting);
// The report key of a chosen row (1-based).
char reportKeyOfRow(const std::vector<std::string>& rows, int row);

struct VariantItem {
  std::string text;
  char variant = '1';
};
// The variant menu of a report (empty: the report has none and runs as
// variant 1; reports 3 and 4 have variant 5).
std::vector<VariantItem> variantItems(char report, const MenuSetting& setting);
// The variant of a report without a variant menu.
char defaultVariant(char report);

}  // namespace gm::reports::stock_cards
