/*
 * Lays out the form pages that set price levels, counter-accounts, sales-price computation and the
 * prices printed on documents. Page functions place fields on a ParameterPage under parameter
 * keys, and partKey addresses one letter, document kind or flag inside a composite parameter.
 * Values from copies are read as the page is built, while page.value asks the page object, which
 * is how pages 7, 8 and 11 follow level names and choices entered on earlier pages.
 * pricePageFields declares how the keys edited here are presented, so it has to be kept in step
 * with the pages.
 */
#include "warehouse/module/parameter_page_parts.h"

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/currencies/currency_service.h"
#include "library/screen/colour_roles.h"
#include "platform/codepage/pl852.h"

namespace gm::warehouse {
namespace {

using screen::FormField;
using xbase::Value;

// A value that is not logical counts as unticked.
bool isChecked(ParameterPage& page, const std::string& key) { return page.value(key).logicalOr(false); }

// The five level names with a suffix, coded by the level's symbol.
LabelledCodes levelChoices(const ParameterMap& values, const char* utf8Suffix) {
  // The suffix goes through pl because it is written in UTF-8, while the level name is joined as
  // it comes. The order follows kFormPriceLevels, so the choices appear in level order.
  LabelledCodes choices;
  for (const FormPriceLevel& level : kFormPriceLevels)
    choices.emplace_back(levelName(values, level.level) + pl(utf8Suffix), textIn(values, std::string("MKCSC") + level.level));
  return choices;
}

// Takes the head by value, so a caller can pass a braced list and the shared tail stays untouched
// for the next drop-down.
LabelledCodes withChoices(LabelledCodes head, const LabelledCodes& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

}  // namespace

// Used as the field's validator: an accepted number passes silently, any other shows the message
// and returns false, which refuses the entry.
bool roundingChecked(double rounding) {
  if (roundingAccepted(rounding)) return true;
  catalogue::ask(pl("Zaokrąglenie musi być wielokrotnością 10"), {});
  return false;
}

// Codes are single characters so that two of them fit one letter-pair parameter. A space is no
// price, characters 1 to 5 are prices taken from the document, and the rest are level symbols. A
// level with symbol A gives "A" for its net price and "a" for its gross price, so the two differ
// only when the symbol is an upper-case letter.
LabelledCodes documentPriceCodes(const ParameterMap& values) {
  LabelledCodes codes{{pl("Bez ceny"), " "},
                      {pl("Zakupu z dokumentu"), "\x03"},
                      {pl("Sprzedaży  z dokumentu"), "\x01"},
                      {pl("Sprzed.z dokumentu z VAT"), "\x02"},
                      {pl("Sprzedaży  z dokumentu z rabatem"), "\x04"},
                      {pl("Sprzed.z dokumentu z rabatem z Vat"), "\x05"}};
  for (auto [label, code] : levelChoices(values, " z Kart.Produktów - netto")) codes.emplace_back(label, code);
  // Lower-casing goes through the code page, as the symbol is stored text and not UTF-8.
  for (auto [label, code] : levelChoices(values, " z Kart.Produktów - brutto"))
    codes.emplace_back(label, codepage::lower(code));
  return codes;
}

// Page 2: price levels.
void priceLevelsPage(ParameterPage& page, const ParameterMap& copies) {
  page.pageMark(2, 39, kNextHint);
  page.write(4, 2, "TYPY CEN");
  const bool currencies = currencies::currencyTableAvailable();
  // Symbol and currency are painted straight onto the screen in this colour, not placed as fields,
  // so this page shows them without letting them be edited.
  const console::Attr shown = screen::roleAttr(screen::role::Highlighted);
  // Each level takes three rows: the five start at rows 5, 8, 11, 14 and 17, the last ends at row
  // 19, and row 20 is free for the box below. Another level would run into it.
  int row = 5;
  for (const FormPriceLevel& level : kFormPriceLevels) {
    const std::string n = level.level;
    // A name shorter than four characters gets one space to keep the prompts level. The key
    // carries the level's number, but all levels share one help name.
    page.field(row, 1, std::string(level.name) + (std::string(level.name).size() < 4 ? " " : "") + "nazwa ceny: ",
               "MKCCENA" + n)
        .helpName = "MKCCENA";
    page.write(row, 29, "symbol:");
    page.console().screen().write(row, 36, textIn(copies, "MKCSC" + n), shown);
    page.write(row, 39, "waluta:");
    const std::string currency = textIn(copies, "MKCWAL" + n);
    page.console().screen().write(row, 46, currency, shown);
    // The stored flag means the opposite of the label: it is on when the price is visible.
    // pricePageFields therefore declares it as an InvertedBox.
    page.box(row, 52, level.hiddenFlag, " cena ukryta", "MEMCENVIEWM");
    // MKCMAR holds two letters, kind first and method second, so "DM" is a retail price computed
    // by margin. N means markup here in the second place, but "do not compute" in the first.
    page.dropDown(row + 1, 1, "Sposób naliczenia:", partKey("MKCMAR" + n, "2"),
                  {{pl("Marża"), "M"}, {pl("Narzut"), "N"}});
    page.write(row + 1, 32, textIn(copies, "MKCPOBC" + n) == "T" ? "zawiera podatek" : "nie zawiera podatku");
    if (currencies) {
      const std::string name = currencies::currencyFullName(catalogue::trimmed(currency));
      // A name equal to the code adds nothing to the line above, so it is not written.
      if (!catalogue::trimmed(currency).empty() && name != catalogue::trimmed(currency))
        page.writeStored(row + 1, 54, name);
    }
    page.dropDown(row + 2, 1, "Rodzaj:", partKey("MKCMAR" + n, "1"),
                  {{pl("Detaliczna"), "D"}, {pl("Hurtowa"), "H"}, {pl("Minimalna"), "M"}, {pl("Nie naliczać"), "N"}});
    // MKCCENW holds a level's number, not its symbol, hence the comparison with n.
    if (textIn(copies, "MKCCENW") == n) page.write(row + 2, 32, "*cena walutowa");
    // Only the first level has its own update method, set on page 7. O and S announce updating by
    // PZ, N announces none, and M writes neither text.
    if (n == "1") {
      const std::string update = textIn(copies, "MKCCZAK");
      if (update == "O" || update == "S") page.write(row + 2, 50, "aktualizowana dok.PZ !");
      if (update == "N") page.write(row + 2, 50, "     Nie aktualizować!");
    }
    row += 3;
  }
  page.box(20, 2, "MKCWALVIEW", " dla każdej ceny kod waluty wyświetlany w Kartotece Produktów", "MKCWALVIEW");
  // This text is already in the code page because it contains a level name, so it goes through
  // writeStored; write is given UTF-8 literals.
  page.writeStored(21, 2, pl("Dokum.aktualizujące ceny (oprócz ") + levelName(copies, "1") + pl(") w K.Prod.:"));
  // The number is the label's column and the box starts four columns to its left, so PZ has its
  // box at 53. These kinds must match the MEMCEZKP list in pricePageFields.
  const std::pair<const char*, int> kinds[] = {{"PZ", 57}, {"PW", 65}, {"MM", 73}};
  for (const auto& [kind, col] : kinds) page.box(21, col - 4, partKey("MEMCEZKP", kind), kind);
}

// Page 3: accounts, sales-price computation, reservations.
void accountsPage(ParameterPage& page, const ParameterMap& copies) {
  page.pageMark(3, 39, kNextHint);
  page.write(4, 2, "Konto przeciwstawe dla f-cji przetwarzania");
  page.write(5, 45, "Konto-4");
  page.write(5, 62, "Rodz.oper.");
  const std::string inventory = textIn(copies, "MEMNDIW");
  // The shortage prompt is indented by the ten characters of "Dokumenty " plus the length of the
  // inventory name, which puts it under the surplus text: a two-letter name gives 12 spaces. A
  // null classFour means the row has no second account field.
  const struct {
    int row;
    std::string prompt;
    const char* account;
    const char* classFour;
    const char* operation;
  } accounts[] = {
      {6, pl("Dokumenty ") + inventory + pl("-nadwyżki "), "MEMPKONIW1", "MEMPK4IW1", "IWP"},
      {7, std::string(10 + inventory.size(), ' ') + "-niedobory", "MEMPKONIW2", "MEMPK4IW2", "IWR"},
      {8, pl("Dokumenty ") + textIn(copies, "MEMNDPC") + std::string(10, ' '), "MEMPKONPC", nullptr, "PCE"},
  };
  for (const auto& a : accounts) {
    // The prompt is assigned afterwards because it is already in the code page, unlike the UTF-8
    // literals handed to field.
    page.field(a.row, 1, "", a.account).prompt = a.prompt;
    if (a.classFour != nullptr) page.field(a.row, 55, "", a.classFour);
    page.write(a.row, 69, a.operation);
  }
  page.field(10, 1, "Domyślna wartość konta materiałowego     ", "MKCKONMAT", "@9");
  // The printout shows this setting under the same condition, so the two tests should change
  // together.
  if (textIn(copies, "MEMDMM") != "N")
    page.box(12, 1, "MEMMMKS", " Czy jednoczesne zatwierdzenie MM dwustronnej", "MEMMMKS");
  // R is the FIFO method; under other methods the box is not placed and the stored value of
  // MEMNALICZ decides whether the fields below can be entered.
  if (textIn(copies, "MKCKMCENA") == "R")
    page.box(13, 1, "MEMNALICZ", " Automatycznie naliczać cenę sprzedaży dla dostaw", "MEMNALICZ");
  // Asks the page at each evaluation instead of keeping a copy, so ticking the box opens the three
  // dependent fields at once. It holds the page by reference, so the page has to outlive its
  // fields.
  const auto whileComputed = [&page](FormField&) { return isChecked(page, "MEMNALICZ"); };
  page.write(14, 1, "Do jakiej liczby zaokrąglać cenę sprzedaży dla dostaw");
  FormField& rounding = page.field(15, 1, "                                   (0-nie zaokrąglać):     ", "MEMZAOK",
                                   "999,999.99");
  rounding.when = whileComputed;
  // An entry without a numeric value is checked as 0.
  rounding.get->setValid([](console::Get& get) { return roundingChecked(get.value().numOr(0)); });
  // The method is the second letter of MEMRODZM though it stands first on the row; the kind at
  // column 47 is the first letter. "HN" reads as markup and wholesale.
  page.dropDown(16, 1, "Naliczenie ceny sprzedaży wg ", partKey("MEMRODZM", "2"), {{pl("marży"), "M"}, {pl("narzutu"), "N"}})
      .when = whileComputed;
  FormField& kind =
      page.dropDown(16, 47, "   ", partKey("MEMRODZM", "1"), {{pl("Detalicznej"), "D"}, {pl("Hurtowej"), "H"}});
  kind.when = whileComputed;
  kind.helpName = "S_MEMRODZM";
  page.box(17, 1, "MKCREZ", " Rezerwacja towaru na dokumenty rozchodowe zewnętrzne", "MKCREZ");
  page.field(18, 1, "Domyślny termin rezerwacji (ilość dni):         ", "MKCDATAREZ", "999");
  page.box(19, 1, "MEMREZDOK", " Czy dokumenty MM,RW i IN- mają również rezerwować towar ", "MEMREZDOK");
  page.box(20, 1, "MKCREZPZ", " Rezerwacja towaru \"ujemna\" z dostaw i PZ");
  page.box(21, 1, "MEMCEN0P", " Czy dopuścić zerową cenę przychodu", "MEMCEN0P");
  page.box(22, 1, "MKCOPAK0", " Czy dopuścić zerową cenę przychodu dla opakowań");
}

// Page 7: other parameters; the level names as edited on page 2.
void otherParametersPage(ParameterPage& page, const ParameterMap&) {
  page.pageMark(7, 39, kNextHint);
  // levelName and levelChoices take a ParameterMap, so the names and symbols are copied out of the
  // page into a small one. Passing the page's original values instead would show names from before
  // the edit.
  ParameterMap names;
  for (const FormPriceLevel& level : kFormPriceLevels) {
    const std::string n = level.level;
    names["MKCCENA" + n] = page.value("MKCCENA" + n);
    names["MKCSC" + n] = page.value("MKCSC" + n);
  }
  const std::string first = levelName(names, "1");
  page.write(4, 5, "Pozostałe parametry systemu");
  page.box(5, 1, "MEMBEZCEN", " Ceny ukryte na ekranie i wydrukach dla poziomu uprawnień 3,4,5");
  page.box(6, 1, "MEMKCCEN", " Podpowiedź ceny z Kartot.Produktów zamiast z Kartot.Magazynowej", "MEMKCCEN");
  // The space, * and ! are fixed codes sharing one parameter with the level symbols, so no level
  // may use them as its symbol.
  page.dropDown(7, 1, "Maksymalna cena zakupu ", "MKCCNZA",
                withChoices(withChoices({{pl("Bez kontroli"), " "}}, levelChoices(names, "")),
                            {{pl("Kartotekowa z KP"), "*"}, {pl("Kartotekowa z KM"), "!"}}));
  page.writeStored(8, 1, pl("Dokumenty aktualizujące cenę ") + first + pl(" w Kart.Produktów: "));
  // This list concerns the first price and also offers PC; the list on page 2 concerns the other
  // levels and has no PC.
  const std::pair<const char*, int> kinds[] = {{"PZ", 56}, {"PW", 62}, {"MM", 68}, {"PC", 74}};
  for (const auto& [kind, col] : kinds) page.box(8, col - 4, partKey("MEMCENAZKP", kind), kind);
  page.box(9, 1, "MEMNCENK", "").description = pl(" potwierdzać zmianę ceny ") + first;
  // Choosing M is what brings the first level onto page 11.
  page.dropDown(10, 1, "", "MKCCZAK",
                {{pl("Ostatnia cena"), "O"}, {pl("Średnioważona"), "S"}, {pl("Nie aktualizować"), "N"},
                 {pl("Wg marży"), "M"}})
      .prompt = pl("Sposób aktualizacji ceny ") + first + " ";
  LabelledCodes currencyLevels{{pl("Bez aktualizacji"), "0"}};
  // Each level by its own number: the fifth is level 6, as its prices are.
  for (const char* level : {"1", "2", "3", "4", "6"}) currencyLevels.emplace_back(levelName(names, level), level);
  page.dropDown(11, 1, "Cena w KP aktualizowana ceną walutową z PZ ", "MKCCENW", currencyLevels);
  // One list serves the three drop-downs below, but their "no price" codes differ: N for sales, a
  // space for purchases and corrections. K, the warehouse-card price, is not offered for
  // corrections.
  const LabelledCodes fromCards = levelChoices(names, " z Kartoteki Produktów");
  page.dropDown(12, 1, "Domyślna cena sprzedaży dla dokumentów", "MEMWZCENS",
                withChoices({{pl("Brak ceny"), "N"}, {pl("Kartotekowa z Kartoteki Magazynowej"), "K"}}, fromCards))
      .helpName = "S_WZCENS";
  page.box(13, 26, "MEMCENNIK", " wg indywidualnego cennika klienta");
  page.dropDown(14, 1, "Domyślna cena zakupu na dok. przych.", "MEMCENZAK",
                withChoices({{pl("Brak ceny"), " "}, {pl("Kartotekowa z Kartoteki Magazynowej"), "K"}}, fromCards));
  page.dropDown(15, 1, "Cena na WZ z korekty - przychodowej ", "MEMC0WZK",
                withChoices({{pl("Brak ceny"), " "}}, fromCards));
  // The entry picture follows the quantity format in MEMIL; "999.999" becomes "@E 999.999", where
  // @E asks for the European number format.
  page.field(16, 1, "Ilość towaru na dokumencie:", "MEMDILOSC",
             "@E " + catalogue::trimmed(page.value("MEMIL").strOr("")));
  page.box(16, 45, "MEMPGDN", " PgDn po podaniu kodu kres.");
  page.box(17, 1, "MEMWRUCH", " Czy dokumenty MM, RW i PW mają wykazywać ruch ", "MEMWRUCH");
  page.box(18, 1, "MEMMINMAX", " Czy obliczać stany min/max wg obrotów ");
  page.box(19, 1, "MEMBLOKKL", " Czy blokada wystawiania WZ dla zaznaczonych klientów");
  page.box(20, 1, "MEMPRZEC", " Czy kontrolować magazyn przeciwstawny");
  // Decided while the page is being built; the switch itself has no field on this page.
  if (page.value("MEMSERWIS").logicalOr(false)) {
    page.field(21, 1, "Scieżka do zbiorów serwisu:", "MEMPSERWIS");
    page.field(21, 72, "Mg:", "MEMSERWM");
  }
  page.box(22, 1, "MEMRAP", " Czy tworzyć raport zbiorczego blokowania dokumentów");
}

// Page 8: the prices printed on documents.
void documentPricesPage(ParameterPage& page, const ParameterMap& copies) {
  page.pageMark(8, 39, kNextHint);
  page.write(3, 25, "RODZAJ CEN NA WYDRUKU DOKUMENTÓW");
  page.field(4, 1, "Nazwy cen      Cena 1:", "MEMNAZC1", "XXXXXXXX");
  page.field(4, 35, "2:", "MEMNAZC2", "XXXXXXXX");
  // Built from the page for the same reason as on page 7: the choices must carry the current names
  // and symbols.
  ParameterMap names;
  for (const FormPriceLevel& level : kFormPriceLevels) {
    const std::string n = level.level;
    names["MKCCENA" + n] = page.value("MKCCENA" + n);
    names["MKCSC" + n] = page.value("MKCSC" + n);
  }
  const LabelledCodes codes = documentPriceCodes(names);
  // Each kind takes two rows from row 6, so the eighth, IN, ends at row 21. The first letter of
  // the parameter is the code for price 1, the second for price 2.
  const std::pair<const char*, const char*> kinds[] = {{"PZ", "MEMFPZC1"}, {"PW", "MEMFPWC"}, {"ZW", "MEMFZWC"},
                                                       {"WZ", "MEMFWZC1"}, {"RW", "MEMFRWC"}, {"WD", "MEMFWDC"},
                                                       {"MM", "MEMFMMC"},  {"IN", "MEMFINC"}};
  int row = 6;
  for (const auto& [kind, code] : kinds) {
    page.dropDown(row, 1, "", partKey(code, "1"), codes).prompt = textIn(copies, std::string("MEMND") + kind);
    page.dropDown(row + 1, 38, "", partKey(code, "2"), codes);
    row += 2;
  }
}

// Page 11: the raise and lower flags of the price levels.
void priceFlagsPage(ParameterPage& page, const ParameterMap&) {
  page.write(23, 52, " PgUp - poprzednia strona  ");
  page.write(5, 3, "Domyślne ustawienie Cen w Kart.Produktów");
  page.write(6, 3, "naliczanych przy blokowaniu dokumentów przychodowych");
  page.write(7, 3, "w górę - w dół  Cena");
  int row = 8;
  // Flags are addressed by position in the table, not by the level's number: 1 to 5 raise and 6 to
  // 10 lower. The third level uses flags 3 and 8, the fifth 5 and 10, although its number is 6.
  // Skipped levels leave no empty row, yet the others keep their flags.
  for (std::size_t n = 0; n < kFormPriceLevels.size(); ++n) {
    const std::string level = kFormPriceLevels[n].level;
    // Levels whose price is not computed have nothing to raise or lower; the first level counts
    // only when it is updated by margin.
    if (page.value(partKey("MKCMAR" + level, "1")).strOr("") == "N") continue;
    if (level == "1" && page.value("MKCCZAK").strOr("") != "M") continue;
    page.box(row, 5, partKey("MEMZMCEN", std::to_string(n + 1)), "");
    page.box(row, 14, partKey("MEMZMCEN", std::to_string(n + 6)), "").description =
        "   " + catalogue::trimmed(page.value("MKCCENA" + level).strOr(""));
    ++row;
  }
}

// The kind lists repeat those offered as boxes on pages 2 and 7, and the flag string has ten
// places, raise and lower for each of five levels. Account widths come from the session.
std::vector<ShownParameter> pricePageFields() {
  std::vector<ShownParameter> fields{{"MEMRODZM", Shown::LetterPair, 0, {}, "M"},
                                     {"MEMCEZKP", Shown::KindList, 0, {"PZ", "PW", "MM"}},
                                     {"MEMCENAZKP", Shown::KindList, 0, {"PZ", "PW", "MM", "PC"}},
                                     {"MEMZMCEN", Shown::FlagString, 10},
                                     {"MKCKONMAT", Shown::Text, sessionWidth("DL_KM", 0)},
                                     {"MEMPSERWIS", Shown::Text, 40},
                                     {"MEMSERWM", Shown::Text, 0},
                                     {"MEMNAZC1", Shown::Text, 8},
                                     {"MEMNAZC2", Shown::Text, 8}};
  for (const char* name : {"MEMPKONIW1", "MEMPKONIW2", "MEMPKONPC"})
    fields.push_back({name, Shown::Text, sessionWidth("DL_KP", 0)});
  for (const char* name : {"MEMPK4IW1", "MEMPK4IW2"}) fields.push_back({name, Shown::Text, sessionWidth("DL_KP", 0)});
  // MKCSC has no input field on these pages, yet pages 7 and 8 read it through page.value, so it
  // is declared as well.
  for (const FormPriceLevel& level : kFormPriceLevels) {
    const std::string n = level.level;
    fields.push_back({"MKCCENA" + n, Shown::Text, 10});
    fields.push_back({"MKCMAR" + n, Shown::LetterPair});
    fields.push_back({level.hiddenFlag, Shown::InvertedBox});
    fields.push_back({"MKCSC" + n, Shown::Plain});
  }
  for (const char* code : {"MEMFPZC1", "MEMFPWC", "MEMFZWC", "MEMFWZC1", "MEMFRWC", "MEMFWDC", "MEMFMMC", "MEMFINC"})
    fields.push_back({code, Shown::LetterPair});
  for (const char* name : {"MKCCNZA", "MKCCZAK", "MKCCENW", "MEMWZCENS", "MEMCENZAK", "MEMC0WZK", "MEMZAOK",
                           "MKCDATAREZ", "MEMDILOSC", "MEMSERWIS"})
    fields.push_back({name, Shown::Plain});
  // These boxes each stand for a whole parameter. Boxes placed through partKey are covered by the
  // entry of their composite parameter above.
  for (const char* name : {"MKCWALVIEW", "MEMMMKS", "MEMNALICZ", "MKCREZ", "MEMREZDOK", "MKCREZPZ", "MEMCEN0P",
                           "MKCOPAK0", "MEMBEZCEN", "MEMKCCEN", "MEMNCENK", "MEMCENNIK", "MEMPGDN", "MEMWRUCH",
                           "MEMMINMAX", "MEMBLOKKL", "MEMPRZEC", "MEMRAP"})
    fields.push_back({name, Shown::Box});
  return fields;
}

}  // namespace gm::warehouse
