/*
 * Lets the user pick an account from the chart table in a list, with an optional balance column,
 * and offers this to programs as STARTFK, KSOKONTO and ENDFK. accountingParameters supplies the
 * number picture and the month for the balance, rowText builds each line, and chooseAccount
 * repeats the list until an account is chosen or the user leaves. STARTFK and ENDFK can bracket
 * several choices so that the chart stays open between them; chooseAccount also works without
 * them. A flag kept per context records whether STARTFK did the opening.
 */
#include "library/customers/account_chooser.h"

#include <charconv>
#include <memory>

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/colour_roles.h"
#include "library/screen/form_objects.h"
#include "library/screen/pick_list.h"
#include "library/screen/record_scope.h"
#include "platform/console/keys.h"
#include "platform/native/mem_file_io.h"
#include "platform/xbase/error.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"

namespace gm::customers {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

constexpr int kLineWidth = 63;
constexpr int kListTop = 6, kListBottom = 20, kHintRow = 24;
constexpr int kAccountOrder = 1, kNameOrder = 2;
constexpr const char* kDefaultPicture = "9999999999.99";

// The flag is true only while the chart is open because startChart opened it; endChart relies on
// it to leave a chart opened elsewhere alone.
struct ChartState {
  explicit ChartState(xbase::Context&) {}
  bool openedByStart = false;
};

ChartState& chartState() { return xbase::context().extension<ChartState>(); }

std::string textOf(table::Table& chart, std::string_view field) {
  const int index = chart.layout().find(field);
  return index < 0 ? std::string() : std::string(chart.field(index).strOr(""));
}

// Accepts a number or text and turns whatever falls outside 1 to 13 into 13. Thus "07" gives 7,
// while "14", blank text and text without a leading number give 13.
int monthOf(const Value& value) {
  int month = 0;
  if (value.isNumber()) month = static_cast<int>(value.num());
  if (value.isText()) {
    const std::string text = trimmed(value.str());
    std::from_chars(text.data(), text.data() + text.size(), month);
  }
  return month >= 1 && month <= 13 ? month : 13;
}

// One row of the list: the account, its name cut to the line, the balance.
std::string rowText(table::Table& chart, std::size_t accountWidth, const AccountingParameters* balances) {
  std::string account = catalogue::padded(textOf(chart, "KONTO"), accountWidth);
  // With an account 13 wide, the name has 63 - 13 - 1 = 49 columns, and a longer name keeps 46
  // characters plus the dots. The arithmetic is unsigned, so the account width must not exceed 59.
  const std::size_t room = kLineWidth - accountWidth - 1;
  std::string name = catalogue::rightTrimmed(textOf(chart, "NAZWA"));
  if (name.size() > room) name = name.substr(0, room - 3) + "...";
  std::string row = account + " " + catalogue::padded(name, room);
  if (balances != nullptr)
    row += " " + xbase::transform(Value(accountBalance(chart, balances->month)), balances->picture).value_or("");
  return row;
}

std::string heading(std::size_t accountWidth, const AccountingParameters* balances) {
  std::string text = catalogue::padded("Kolumna", std::max<std::size_t>(accountWidth, 7)) + " ";
  text = catalogue::padded(text + "Nazwa", kLineWidth);
  if (balances != nullptr) {
    // The width of the balance column is measured by formatting a zero with the same picture the
    // rows use. The default picture is 13 wide, so 8 blanks come before the 5 letters of the
    // heading and align it to the right.
    const std::size_t width = xbase::transform(Value(0.0), balances->picture).value_or("").size();
    text += " " + std::string(width > 5 ? width - 5 : 0, ' ') + "Saldo";
  }
  return text;
}

}  // namespace

// The picture is settled in steps, the later one winning: the default, the program's own MEMWAR
// variable, then MEMWAR in the file. The month can come only from the file.
AccountingParameters accountingParameters() {
  AccountingParameters parameters;
  const Value* own = xbase::context().memvars.find("MEMWAR");
  parameters.picture = own != nullptr && own->isText() ? own->str() : kDefaultPicture;
  const std::string directory = catalogue::catalogueState().classDirectories.directoryOf("00_FIN");
  std::optional<std::vector<xbase::MemVariable>> file;
  try {
    file = native::readMemFile(catalogue::hostFile(directory, "fkmem.mem"));
  } catch (const xbase::RuntimeError&) {
    // A file that cannot be read is treated like an absent one: the values gathered so far are
    // returned, and the list still works.
    return parameters;
  }
  if (!file) return parameters;
  for (const xbase::MemVariable& variable : *file) {
    if (variable.name == "MEMWAR" && variable.value.isText()) parameters.picture = variable.value.str();
    if (variable.name == "MEMMM") parameters.month = monthOf(variable.value);
  }
  return parameters;
}

bool startChart() {
  // A chart that is already open counts as success but leaves the flag unset, so ENDFK will not
  // close it.
  if (catalogue::openedTable(kChartTable) != nullptr) return true;
  if (!catalogue::openTable(kChartTable, "")) return false;
  chartState().openedByStart = true;
  return true;
}

void endChart() {
  if (!chartState().openedByStart) return;
  // Clearing the flag makes a second ENDFK without a new STARTFK do nothing.
  chartState().openedByStart = false;
  catalogue::closeTable(kChartTable);
}

// Starts from BOWN less BOMA and adds WN less MA for each month from 01 up to the given one; a
// field the table lacks counts as 0. For month 2, an opening 100 - 0, then 50 - 20 and 0 - 30,
// gives 100.
double accountBalance(table::Table& chart, int month) {
  const auto number = [&chart](const std::string& field) {
    const int index = chart.layout().find(field);
    return index < 0 ? 0.0 : chart.field(index).numOr(0);
  };
  double balance = number("BOWN") - number("BOMA");
  for (int m = 1; m <= month; ++m) {
    // Field names carry two digits, so month 3 reads WN03 and MA03, and month 12 reads WN12 and
    // MA12.
    const std::string suffix = (m < 10 ? "0" : "") + std::to_string(m);
    balance += number("WN" + suffix) - number("MA" + suffix);
  }
  return balance;
}

std::optional<std::string> chooseAccount(console::Console& console, std::string_view start, bool withBalance) {
  const catalogue::TableUse use(kChartTable, "");
  if (!use) return std::nullopt;
  table::Table& chart = *use;
  const AccountingParameters parameters = accountingParameters();
  // A null pointer is how rowText and heading learn to leave the balance out. Otherwise it points
  // at the local above, which lasts through the whole loop.
  const AccountingParameters* balances = withBalance ? &parameters : nullptr;
  const int accountField = chart.layout().find("KONTO");
  const std::size_t accountWidth = accountField < 0 ? 13 : static_cast<std::size_t>(chart.layout().field(accountField).width);
  // One sample row sets the width for the list. This holds because the account and the name are
  // padded to fixed widths and the balance always uses the same picture.
  const int width = static_cast<int>(rowText(chart, accountWidth, balances).size());
  const int left = std::max(1, (console::Screen::kCols - width) / 2);
  const console::ScreenRegionGuard screen(console.screen(), console::Screen::kFull);
  int order = kAccountOrder;
  chart.setOrder(order);
  // The seek is soft, so a partial or unknown starting account opens the list at the next one. It
  // runs before the loop and is not repeated when the order changes.
  chart.seek(Value(std::string(trimmed(start))), true, false);
  while (true) {
    console.screen().fill(console::Rect{kHintRow, 0, kHintRow, console::Screen::kCols - 1}, ' ',
                          screen::roleAttr(screen::role::Normal));
    console.screen().write(kHintRow, 1, polish(order == kAccountOrder ? "Tab zmiana uporządkowania  »Konto«"
                                                                       : "Tab zmiana uporządkowania  »Nazwa«"),
                           screen::roleAttr(screen::role::Message));
    // The scope is rebuilt on every pass, after the order has been set, so the list runs in the
    // order now selected.
    screen::RecordScope scope(chart, Value(), ".T.");
    bool switched = false;
    screen::PickListOptions pick;
    pick.rect = console::Rect{kListTop, left, kListBottom, left + width - 1};
    pick.heading = heading(accountWidth, balances);
    pick.search = true;
    pick.searchLength = static_cast<int>(accountWidth);
    pick.searchColumn = left;
    pick.paint = [&](int row, char, bool) {
      console.screen().write(row, left, rowText(chart, accountWidth, balances), console.colors().standard);
    };
    // Tab has to end the running list before the order can change, so it queues an Esc. The flag
    // is what tells this Esc from one pressed by the user.
    pick.tab = [&] {
      switched = true;
      console.keyboard().put(console::key::Esc);
    };
    const int chosen = screen::pickList(console, scope, pick);
    if (switched) {
      order = order == kAccountOrder ? kNameOrder : kAccountOrder;
      chart.setOrder(order);
      continue;
    }
    if (chosen != 1) return std::nullopt;
    return catalogue::rightTrimmed(textOf(chart, "KONTO"));
  }
}

void registerAccountChooserFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("STARTFK", [](Args&) { return Value(startChart()); }, Reach::Program);
  table.add("ENDFK", [](Args&) {
    endChart();
    return Value();
  }, Reach::Program);
  table.add("KSOKONTO", [](Args& a) {
    console::Console* console = console::currentConsole();
    screen::FormField* field = screen::fieldOf(a[0]);
    // Without a console, or when the first argument is not a form field, the call gives false and
    // touches nothing.
    if (console == nullptr || field == nullptr) return Value(false);
    const std::optional<std::string> account = chooseAccount(*console, field->get->value().strOr(""), a[1].logicalOr(false));
    if (!account) return Value(false);
    // The account is padded to the length of the field's present text, so the field does not
    // shrink: "401" in a 13-character field gets 10 blanks. A longer account is kept whole.
    field->get->setValue(Value(catalogue::padded(*account, std::max(account->size(), field->get->value().strOr("").size()))));
    return Value(true);
  }, Reach::Program);
}

}  // namespace gm::customers
