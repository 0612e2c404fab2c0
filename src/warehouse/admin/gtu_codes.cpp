/*
 * Checks a typed code against a fixed list of thirteen codes and lets the operator choose one by
 * its description. One constant array feeds both the test and the list, so they cannot disagree.
 * The check goes over to the list when a code is wrong, while the list can also be called by
 * itself; either way the chosen code goes back through the first argument.
 */
#include "warehouse/admin/gtu_codes.h"

#include <algorithm>
#include <array>
#include <span>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/array_list.h"
#include "platform/xbase/functions.h"

namespace gm::admin {
namespace {

using catalogue::polish;
using xbase::Value;

constexpr int kColumnWidth = 32;

struct Gtu {
  const char* code;
  const char* description;  // UTF-8
};

// The order counts: the list returns a row number that is turned into an index here. Codes are
// compared as text, so the leading zero is part of the code. The numbers of rows and columns are
// worked out from the array.
constexpr std::array kCodes = std::to_array<Gtu>({
    {"01", "Dostawa napojów alkoholowych - alkoholu etylowego, piwa, wina, napojów fermentowanych i wyrobów "
           "pośrednich, w rozumieniu przepisów o podatku akcyzowym."},
    {"02", "Dostawa towarów, o których mowa w art. 103 ust. 5aa ustawy."},
    {"03", "Dostawa oleju opałowego w rozumieniu przepisów o podatku akcyzowym oraz olejów smarowych, pozostałych "
           "olejów o kodach CN od 2710 19 71 do 2710 19 99, z wyłączeniem wyrobów o kodzie CN 2710 19 85 (oleje białe, "
           "parafina ciekła) oraz smarów plastycznych zaliczanych do kodu CN 2710 19 99, olejów smarowych o kodzie CN "
           "2710 20 90, preparatów smarowych objętych pozycją CN 3403, z wyłączeniem smarów plastycznych objętych tą "
           "pozycją."},
    {"04", "Dostawa wyrobów tytoniowych, suszu tytoniowego, płynu do papierosów elektronicznych i wyrobów "
           "nowatorskich, w rozumieniu przepisów o podatku akcyzowym."},
    {"05", "Dostawa odpadów - wyłącznie określonych w poz. 79-91 załącznika nr 15 do ustawy."},
    {"06", "Dostawa urządzeń elektronicznych oraz części i materiałów do nich, wyłącznie określonych w poz. 7-9, "
           "59-63, 65, 66, 69 i 94-96 załącznika nr 15 do ustawy."},
    {"07", "Dostawa pojazdów oraz części samochodowych o kodach wyłącznie CN 8701 - 8708 oraz CN 8708 10."},
    {"08", "Dostawa metali szlachetnych oraz nieszlachetnych - wyłącznie określonych w poz. 1-3 załącznika nr 12 do "
           "ustawy oraz w poz. 12-25, 33-40, 45, 46, 56 i 78 załącznika nr 15 do ustawy."},
    {"09", "Dostawa leków oraz wyrobów medycznych - produktów leczniczych, środków spożywczych specjalnego "
           "przeznaczenia żywieniowego oraz wyrobów medycznych, objętych obowiązkiem zgłoszenia, o którym mowa w art. "
           "37av ust. 1 ustawy z dnia 6 września 2001 r. - Prawo farmaceutyczne (Dz. U. z 2019 r. poz. 499, z późn. "
           "zm.)."},
    {"10", "Dostawa budynków, budowli i gruntów."},
    {"11", "Świadczenie usług w zakresie przenoszenia uprawnień do emisji gazów cieplarnianych, o których mowa w "
           "ustawie z dnia 12 czerwca 2015 r. o systemie handlu uprawnieniami do emisji gazów cieplarnianych (Dz. U. z "
           "2018 r. poz. 1201 i 2538 oraz z 2019 r. poz. 730, 1501 i 1532)."},
    {"12", "Świadczenie usług o charakterze niematerialnym - wyłącznie: doradczych, księgowych, prawnych, "
           "zarządczych, szkoleniowych, marketingowych, firm centralnych (head offices), reklamowych, badania rynku i "
           "opinii publicznej, w zakresie badań naukowych i prac rozwojowych."},
    {"13", "Świadczenie usług transportowych i gospodarki magazynowej - Sekcja H PKWiU 2015 symbol ex 49.4, ex 52.1."},
});

// PODGTU: the list of codes; the chosen code, or none after Esc.
std::optional<std::string> chooseGtu() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return std::nullopt;
  std::size_t longest = 0;
  // Measured after conversion, because an accented Polish letter takes two bytes in UTF-8 and
  // would make the text seem longer.
  for (const Gtu& g : kCodes) longest = std::max(longest, polish(g.description).size());
  // A longest text of 100 characters gives 100 / 32 + 1 = 4 columns; an exact 96 also gives 4, the
  // last one blank.
  const std::size_t columns = longest / kColumnWidth + 1;
  xbase::ValueList rows;
  for (const Gtu& g : kCodes) {
    std::string description = polish(g.description);
    // Each description is filled to the full width, 128 characters for 4 columns, since substr
    // throws when it starts past the end of a short text.
    description.resize(columns * kColumnWidth, ' ');
    xbase::ValueList row{Value(g.code)};
    for (std::size_t c = 0; c < columns; ++c) row.emplace_back(description.substr(c * kColumnWidth, kColumnWidth));
    rows.push_back(Value::makeArray(std::move(row)));
  }
  screen::ArrayListOptions options;
  options.titles.title = "Kody GTU";
  options.columns.push_back({"", Value(1), "", true, 2});
  // Element 1 of a row is the code, so description part 0 is element 2.
  for (std::size_t c = 0; c < columns; ++c)
    options.columns.push_back({"", Value(static_cast<int>(c) + 2), "", false, kColumnWidth});
  const screen::ArrayListResult result = screen::browseArray(*console, Value::makeArray(std::move(rows)), options);
  const int chosen = result.chosen;
  // Rows count from 1: row 3 is index 2, code 03. A result outside the list gives no code.
  if (chosen < 1 || chosen > static_cast<int>(kCodes.size())) return std::nullopt;
  return std::string(kCodes[static_cast<std::size_t>(chosen - 1)].code);
}

}  // namespace

// An empty or blank code passes. Blanks around a code are ignored, but 7 without its zero is
// refused.
bool validGtuCode(std::string_view code) {
  const std::string trimmed = catalogue::trimmed(code);
  return trimmed.empty() || std::ranges::any_of(kCodes, [&](const Gtu& g) { return trimmed == g.code; });
}

void registerGtuFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("SPRGTU", [](Args& a) {
    std::string code(a[0].strOr(""));
    // A code taken from the list passes the test at once, so the operator is asked at most once.
    // Leaving the question or the list returns false with the argument unchanged.
    while (!validGtuCode(code)) {
      if (catalogue::ask(polish("Niepoprawny kod GTU!"), {"Wybierz kod"}) != 1) return Value(false);
      const std::optional<std::string> chosen = chooseGtu();
      if (!chosen) return Value(false);
      code = *chosen;
      if (a.size() > 0) a.ref(0) = Value(code);
    }
    return Value(true);
  }, Reach::Program);
  table.add("PODGTU", [](Args& a) {
    // Without a choice the argument keeps its value.
    if (const std::optional<std::string> chosen = chooseGtu(); chosen && a.size() > 0) a.ref(0) = Value(*chosen);
    return Value();
  }, Reach::Program);
}

}  // namespace gm::admin
