// The menus of the document reports (WYDR_FL2, WYDR_FL3, WYDR_FL4): the
// unit kind, the report menu with its sub-menus and the group length of
// report 31, as in the data model: item digit or letter + sub-menu digit
// is the report number. On the screen preview the sub-menu texts end in
// " wart." or " il./wart."; the working set offers "8 Zestawienie błędów
// blokowania", the approved set "8 PZ/PW - dostawy nierozchodowane"; 13 and
// item 8 of the working set are not offered while exporting to a
// spreadsheet.
//
// Pure texts (menuItems, subMenuItems) and the console menus over them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gm::console {
class Console;
}

namespace gm::reports {

struct MenuSetting {
  bool screen = false;          // T "E"
  bool approvedSet = false;     // RODZ_DOK "O"
  bool spreadsheet = false;     // exporting to a spreadsheet
  std::string groupLengths;     // MEMGRUPY: report 31's group lengths
};

struct ReportMenuItem {
  std::string text;    // PL852
  std::string number;  // the report number ("80" for both lines of 8 in the approved set)
  std::string deliveryKind;  // 80: "PZ" or "PW"
};

// The report menu's items (their first character is the item key).
std::vector<std::string> menuItems(const MenuSetting& setting);
// The sub-menu of an item key ('1' .. 'D'); empty for C and D.
std::vector<ReportMenuItem> subMenuItems(char item, const MenuSetting& setting);
// The numbers offered by MEMGRUPY (blank-separated) for report 31.
std::vector<int> groupLengths(const std::string& memgrupy);

enum class MenuStep { Chosen, Back, Cancel };

// The unit letter "M" or "S" by MEMKM and MEMKS; none: cancelled.
std::optional<std::string> chooseUnit(console::Console& console, bool kept, bool shops);

// One item of the report menu and its sub-menu, for report 31 with its
// group length ("Po ilu znakach tworzyć" / "grupę:", a one-line choice of
// the lengths and "Całe pole", 0; Esc there goes back to the sub-menu);
// Back: Esc in the menu. A sub-menu left by Esc leaves nothing behind.
// Item 7 asks `salesKindConfirmed` before its sub-menu: false shows the
// report menu again.
struct ReportChoice {
  MenuStep step = MenuStep::Cancel;
  char item = 0;
  ReportMenuItem report;
  int groupLength = 0;
};
ReportChoice chooseReport(console::Console& console, const MenuSetting& setting, bool (*salesKindConfirmed)());

}  // namespace gm::reports
