/*
 * Leads the user from the main report menu through a sub-menu to a report number. The item texts
 * double as data: the first character of a main item and that of its sub-item together form the
 * number, so "2 ..." followed by "3 ..." gives "23". MenuSetting decides which items are offered
 * and how they are worded. chooseReport runs the outer loop and chooseSubReport the inner one, and
 * Esc goes back one level at a time until the main menu ends with MenuStep::Back.
 */
#include "warehouse/reports/report_menu.h"

#include <sstream>

#include "library/screen/alert.h"
#include "library/screen/light_bar_menu.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/xbase/value.h"
#include "warehouse/reports/report_session.h"

namespace gm::reports {

namespace {

// The literals hold Polish letters in UTF-8, while the menus work with PL852 text, so any text
// with such letters has to pass through here.
std::string pl(const char* utf8) { return codepage::pl852(utf8); }

// What is added to a sub-item's text when the report goes to the screen; for other outputs the
// text stays bare.
enum class Ending { None, Value, QuantityValue };

struct SubItem {
  const char* text;
  Ending ending;
};

std::string ended(const SubItem& item, bool screen) {
  std::string text = pl(item.text);
  if (screen && item.ending == Ending::Value) text += " wart.";
  if (screen && item.ending == Ending::QuantityValue) text += " il./wart.";
  return text;
}

// The digit that opens each text becomes the second character of the report number. Rewording the
// rest is harmless to the choice, but changing the digit selects another report.
std::vector<SubItem> subItemsOf(char item) {
  switch (item) {
    case '1':
      return {{"1 Obroty sumaryczne magazynów", Ending::Value},
              {"2 Obroty sumaryczne dokumentów", Ending::Value},
              {"3 Pełna analityka obrotowa wg magazynów i dokumentów", Ending::QuantityValue}};
    case '2':
      return {{"1 Obroty sumaryczne magazynów", Ending::Value},
              {"2 Obroty sumaryczne wg magazynów i indeksów", Ending::QuantityValue},
              {"3 Obroty sumaryczne wg magazynów, indeksów i dat", Ending::QuantityValue},
              {"4 Pełna analityka obrotowa wg magazynów i indeksów", Ending::QuantityValue}};
    case '3':
      return {{"1 Obroty sumaryczne wg grup indeksów", Ending::Value},
              {"2 Obroty sumaryczne indeksów", Ending::QuantityValue},
              {"3 Pełna analityka obrotowa wg indeksów", Ending::QuantityValue}};
    case '4':
      return {{"1 Razem", Ending::None},
              {"2 Miesiącami wg m-ca magazynowego", Ending::None},
              {"3 Miesiącami wg daty dokumentu", Ending::None}};
    case '5':
    case '6':
      return {{"1 Wg dokumentów (wartościowe)", Ending::None},
              {"2 Wg indeksów (il.-wart.)", Ending::None},
              {"3 Wg miasta", Ending::None}};
    case '7':
      return {{"1 Wg dokumentów", Ending::None},       {"2 Wg indeksów", Ending::None},
              {"3 Wg kontrahentów", Ending::None},     {"4 Wg indeksów i nr faktury", Ending::None},
              {"5 Wg odbiorców", Ending::None},        {"6 Wg rodzaju sprzedaży", Ending::None},
              {"7 Wg wystawcy faktury", Ending::None}};
    case '8': return {{"1 Wg dokumentów", Ending::None}, {"2 Wg indeksów", Ending::None}};
    case '9':
      return {{"1 Analityczne", Ending::None}, {"2 Syntetyczne", Ending::None}, {"3 Obroty wg zleceń", Ending::None}};
    case 'A': return {{"1 Analityczne", Ending::None}, {"2 Sumaryczne", Ending::None}};
    case 'B': return {{"1 Wg Dostawcy", Ending::None}, {"2 Wg pozycji WZ", Ending::None}};
    // Items without a sub-menu, such as C and D, give an empty list; chooseReport returns for
    // those two before it asks for one.
    default: return {};
  }
}

xbase::Value arrayOf(const std::vector<std::string>& texts) {
  std::vector<xbase::Value> values;
  for (const std::string& text : texts) values.emplace_back(text);
  return xbase::Value::makeArray(std::move(values));
}

}  // namespace

// chooseReport reads the first character of the chosen text and not its position, because
// positions shift: for a spreadsheet outside the approved set there is no item 8, and "9" then
// stands in eighth place. Each text must therefore begin with its own one-byte code.
std::vector<std::string> menuItems(const MenuSetting& s) {
  std::vector<std::string> items{pl("1 Zestawienie obrotów wg magazynów i rodz. dok."),
                                 pl("2 Zestawienie obrotów wg magazynów i indeksu"),
                                 pl("3 Zestawienie obrotów wg indeksu"),
                                 pl(s.screen ? "4 Sumaryczne obroty wszystkich magazynów -wart."
                                             : "4 Sumaryczne obroty wszystkich magazynów"),
                                 pl("5 Zestawienie obrotów zewnętrznych wg kontrah."),
                                 pl("6 Zestawienie obrotów wewnętrznych wg kontrah."),
                                 pl("7 Raport sprzedaży z dokumentów WZ")};
  if (s.approvedSet) {
    items.push_back("8 PZ/PW - dostawy nierozchodowane");
  } else if (!s.spreadsheet) {
    items.push_back(pl("8 Zestawienie błędów blokowania"));
  }
  for (const char* text : {"9 Zestawienie zleceń", "A Zestawienia wg rodzaju operacji", "B Zestawienie WZ a PZ/PW",
                           "C Klienci nie kupujący od ... wg ostatniej WZ", "D Data ważności"})
    items.push_back(pl(text));
  return items;
}

std::vector<ReportMenuItem> subMenuItems(char item, const MenuSetting& s) {
  // In the approved set both entries carry the number "80" and differ only in their third field,
  // "PZ" or "PW", so the number alone does not tell them apart.
  if (item == '8' && s.approvedSet) return {{"Nierozchodowane PZ", "80", "PZ"}, {"Nierozchodowane PW", "80", "PW"}};
  std::vector<ReportMenuItem> items;
  for (const SubItem& sub : subItemsOf(item)) {
    const std::string number = std::string(1, item) + sub.text[0];
    // Report 13 is not offered for a spreadsheet. Leaving it out does not renumber the others,
    // since numbers come from the texts.
    if (number == "13" && s.spreadsheet) continue;
    items.push_back({ended(sub, s.screen), number, {}});
  }
  return items;
}

// Reads numbers separated by white space and keeps the positive ones in their order, duplicates
// included: "2 0 4" gives 2 and 4. Reading stops at the first word that is not a number, so "2 x
// 4" gives only 2, and an empty text gives an empty list.
std::vector<int> groupLengths(const std::string& memgrupy) {
  std::vector<int> lengths;
  std::istringstream words(memgrupy);
  int length = 0;
  while (words >> length)
    if (length > 0) lengths.push_back(length);
  return lengths;
}

// The user is asked only when both units are there; with one of them its letter is returned at
// once. No result means either Esc or that neither unit is there, and the caller cannot tell
// which.
std::optional<std::string> chooseUnit(console::Console& console, bool kept, bool shops) {
  if (kept && shops) {
    const int chosen = screen::verticalMenu(
        console, 8, 30, arrayOf({sessionText("MEMKMNAZ", "Magazyn"), sessionText("MEMKSNAZ", "Sklep")}), 1, "");
    if (chosen == 0) return std::nullopt;
    return chosen == 1 ? "M" : "S";
  }
  if (kept) return "M";
  if (shops) return "S";
  return std::nullopt;
}

namespace {

// Report 31's group length (0: the whole index): a one-line choice of the
// lengths MEMGRUPY offers and the whole field; none on Esc.
std::optional<int> chooseGroupLength(console::Console& console, const std::string& memgrupy) {
  const std::vector<int> lengths = groupLengths(memgrupy);
  std::vector<screen::DialogItem> buttons;
  // The buttons are numbered from 1 in the order of the lengths, and the whole-field button takes
  // the next number. With lengths 2 and 4, choice 2 gives length 4, and choice 3 lies past the
  // list and gives 0.
  for (int length : lengths) buttons.push_back({std::to_string(length), true, static_cast<int>(buttons.size()) + 1});
  buttons.push_back({pl("Całe pole"), true, static_cast<int>(buttons.size()) + 1});
  const int chosen =
      screen::buttonDialog(console, pl("Po ilu znakach tworzyć") + ";" + pl("grupę:"), buttons, 1, {});
  // Esc must stay distinct from the whole field: it returns no value, while the whole field
  // returns a length of 0.
  if (chosen == 0) return std::nullopt;
  return static_cast<std::size_t>(chosen) <= lengths.size() ? lengths[static_cast<std::size_t>(chosen - 1)] : 0;
}

// The sub-menu of an item (with report 31's group length: Esc there shows
// the sub-menu again); none on Esc. The sub-menu is gone from the screen
// whichever way it ends.
std::optional<ReportChoice> chooseSubReport(console::Console& console, const MenuSetting& setting, char item) {
  const std::vector<ReportMenuItem> sub = subMenuItems(item, setting);
  std::vector<std::string> texts;
  for (const ReportMenuItem& entry : sub) texts.push_back(entry.text);
  const int row = item >= '1' && item <= '4' ? 12 : 8;
  // Created before the first menu is drawn and released on every return, so no exit path needs its
  // own clean-up.
  const console::ScreenRegionGuard covered(console.screen(), console::Screen::kFull);
  for (int initial = 1;;) {
    const int chosen = screen::verticalMenu(console, row, 20, arrayOf(texts), initial, "");
    if (chosen == 0) return std::nullopt;
    // Keeps the bar on the item just chosen if the loop comes round again, which happens after Esc
    // in the group length dialog.
    initial = chosen;
    ReportChoice choice{MenuStep::Chosen, item, sub[static_cast<std::size_t>(chosen - 1)], 0};
    // Only report 31 needs a group length; every other choice leaves with the 0 set above.
    if (choice.report.number != "31") return choice;
    if (const std::optional<int> length = chooseGroupLength(console, setting.groupLengths)) {
      choice.groupLength = *length;
      return choice;
    }
  }
}

}  // namespace

// `salesKindConfirmed` is called without a check for null, so a function must be passed. It runs
// each time item 7 is chosen, before the sub-menu opens, and a false answer shows the main menu
// again with the bar still on that item. Esc in a sub-menu comes back the same way.
ReportChoice chooseReport(console::Console& console, const MenuSetting& setting, bool (*salesKindConfirmed)()) {
  const std::vector<std::string> items = menuItems(setting);
  int initial = 1;
  for (;;) {
    const int chosen = screen::verticalMenu(console, 5, 10, arrayOf(items), initial, "");
    if (chosen == 0) return {MenuStep::Back, 0, {}, 0};
    initial = chosen;
    const char item = items[static_cast<std::size_t>(chosen - 1)][0];
    // C and D have no sub-menu, so the letter itself serves as the report number and the text is
    // left empty.
    if (item == 'C' || item == 'D') return {MenuStep::Chosen, item, {std::string(), std::string(1, item), {}}, 0};
    if (item == '7' && !salesKindConfirmed()) continue;
    if (const std::optional<ReportChoice> choice = chooseSubReport(console, setting, item)) return *choice;
  }
}

}  // namespace gm::reports
