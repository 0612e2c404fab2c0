/*
 * Checks the printed lines that parameterPrintoutLines builds from a map of parameter values. Each
 * case starts from the module's defaults, changes a few settings and looks for one expected line
 * among the results. No session is needed, since the values come from the map and not from
 * variables.
 */
#include "warehouse/module/parameter_printout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/codepage/unicode.h"
#include "warehouse/module/module_parameters.h"

namespace gm::warehouse {
namespace {

using xbase::Value;

ParameterMap defaults() {
  ParameterMap values;
  for (ParameterDefault& parameter : moduleParameterDefaults()) values[parameter.name] = std::move(parameter.value);
  return values;
}

// Each setting, applied over the defaults, gives the line in the printout.
TEST(ParameterPrintout, SettingsAndTheirLines) {
  // Codes are read by position. In "DM" the first letter is the kind, Detaliczna, and the second
  // the mode, Marża. "Bb" means level 3 net and then gross, since that level's default symbol is
  // "B". In MEMZMCEN the second digit raises level 2 and the tenth lowers level 6. A code outside
  // the list, such as "Q", prints as "Bez ceny".
  const struct {
    const char* what;
    std::vector<std::pair<const char*, Value>> settings;
    std::string line;  // UTF-8
  } cases[] = {
      {"a level's kind and mode", {{"MKCMAR1", Value("DM")}}, "Sposób naliczenia:Marża  Rodzaj:Detaliczna"},
      {"a level computed by mark-up", {{"MKCMAR2", Value("HN")}}, "Sposób naliczenia:Narzut  Rodzaj:Hurtowa"},
      {"a check box on", {{"MEMOP", Value("T")}}, "Kontrola kodów rodzaju operacji"},
      {"a check box off", {{"MEMOP", Value("N")}}, "Bez kontroli kodów rodzaju operacji"},
      {"a logical box off", {{"MKCPOWT", Value(false)}}, ""},
      {"a hidden level", {{"MEMCENAB", Value("N")}}, "nie zawiera podatku   cena ukryta"},
      {"the kinds updating prices", {{"MKCCENA1", Value("DETAL     ")}, {"MEMCEZKP", Value(" PZ MM")}},
       "Dokum.aktualizujące ceny (oprócz DETAL) w K.Prod.: PZ MM"},
      {"the unit length", {{"MKCPICJM", Value("XXXX")}}, "Długość jednostki miary (3-6): 4"},
      {"three units with the second as default", {{"MKC_JM", Value("T")}, {"MKC_DJM", Value(2)}},
       "Domyślna jednostka miary: druga"},
      {"document prices by a level's symbol", {{"MKCCENA3", Value("HURTOWA")}, {"MEMFWZC1", Value("Bb")}},
       "WZ:HURTOWA z Kart.Produktów - netto     HURTOWA z Kart.Produktów - brutto   "},
      {"a price code not in the list", {{"MEMFRWC", Value("Q ")}}, "RW:" + std::string(36, ' ') + " Bez ceny" +
                                                                       std::string(28, ' ')},
      {"the sale price from the stock cards", {{"MEMWZCENS", Value("K")}},
       "             Kartotekowa z Kartoteki Magazynowej"},
      {"raise level 2, lower level 6",
       {{"MEMZMCEN", Value("0100000001")}, {"MKCCENA2", Value("HURT")}, {"MKCCENA6", Value("MINIMALNA")}},
       "          MINIMALNA" + std::string(15, ' ') + "X"},
      {"the raise flag", {{"MEMZMCEN", Value("0100000001")}, {"MKCCENA2", Value("HURT")}},
       "          HURT" + std::string(6, ' ') + "X" + std::string(9, ' ')},
      {"rounding of computed prices", {{"MKCKMCENA", Value("R")}, {"MEMNALICZ", Value("T")}, {"MEMZAOK", Value(10)}},
       "Automatycznie naliczać cenę sprzedaży dla dostaw; zaokrąglać do     10.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh map for every case keeps the settings of one from showing up in the next.
    ParameterMap values = defaults();
    for (const auto& [name, value] : c.settings) values[name] = value;
    const std::vector<std::string> lines = parameterPrintoutLines(values, [](const std::string&) { return ""; });
    // The whole line must match, padding blanks included, and in code page 852, which is why the
    // UTF-8 text is converted first.
    EXPECT_NE(std::find(lines.begin(), lines.end(), codepage::pl852(c.line)), lines.end()) << c.line;
  }
}

TEST(ParameterPrintout, KindNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"D", "Detaliczna"}, {"H", "Hurtowa"}, {"M", "Minimalna"}, {"N", "Nie naliczać"}, {"X", ""}, {"", ""}};
  // An unknown letter and an empty one both give an empty name. "M" is Minimalna here, although as
  // the second letter of a level's setting it stands for Marża.
  for (const auto& [letter, name] : cases) EXPECT_EQ(priceKindName(letter), codepage::pl852(name)) << letter;
}

}  // namespace
}  // namespace gm::warehouse
