/*
 * Turns the parameter map into a printed listing of the system's settings. Lines wraps the map
 * with readers for text, numbers and switches and also gathers the output, so each section
 * function reads settings and appends sentences to the same object. parameterPrintoutLines runs
 * the sections in printing order and hands back the finished lines; it gets currency names through
 * a function argument and so does not touch the currency table itself. printParameters supplies
 * that lookup and feeds the lines one by one to a report object. The texts and conditions mirror
 * the parameter pages, so a change to a code there has to be repeated here.
 */
#include "warehouse/module/parameter_printout.h"

#include "library/catalogue/text_utilities.h"
#include "library/currencies/currency_service.h"
#include "library/output/column_layout.h"
#include "library/output/report_object.h"
#include "platform/codepage/pl852.h"
#include "platform/xbase/picture.h"
#include "warehouse/module/parameter_page_parts.h"

namespace gm::warehouse {
namespace {

using catalogue::padded;
using catalogue::trimmed;
using xbase::Value;

constexpr int kLineWidth = 80;

// Reader and collector for one printout. It keeps only a reference to the map, so the map must
// outlive it, and it is finished once take has been called.
class Lines {
 public:
  explicit Lines(const ParameterMap& values) : values_(values) {}

  std::string text(const std::string& name) const { return textIn(values_, name); }
  // An absent or non-numeric parameter reads as 0, which several sections print as a meaning of
  // its own, such as "not rounded" or "not removed".
  double number(const std::string& name) const {
    const auto found = values_.find(name);
    return found != values_.end() ? found->second.numOr(0) : 0;
  }
  // A switch may be stored as a logical or as text. Of texts only exactly "T" is on; an absent
  // parameter is off.
  bool on(const std::string& name) const {
    const auto found = values_.find(name);
    if (found == values_.end()) return false;
    return found->second.isLogical() ? found->second.logical() : text(name) == "T";
  }
  // The level's name by its symbol, "" when no level has it.
  std::string nameBySymbol(const std::string& symbol) const {
    // The first match in table order wins when two levels share a symbol. An empty symbol is
    // compared like any other, so it finds a level whose symbol is empty.
    for (const FormPriceLevel& level : kFormPriceLevels)
      if (text(std::string("MKCSC") + level.level) == symbol) return levelName(values_, level.level);
    return {};
  }

  // Takes text already in the code page, so Polish letters in a joined string must have gone
  // through pl first.
  void add(std::string line) { lines_.push_back(std::move(line)); }
  // A bare literal picks this overload and is converted here. Joining it to a std::string selects
  // the other one, which converts nothing.
  void add(const char* utf8) { add(pl(utf8)); }
  // The first text when the setting is on, else the second.
  void either(bool on, const char* whenOn, const char* whenOff, const std::string& tail = {}) {
    // The tail is appended unconverted, so callers wrap it in pl. An empty text still adds a line,
    // so a switch with nothing to say when off leaves a blank line.
    add(pl(on ? whenOn : whenOff) + tail);
  }
  void yesNo(const char* utf8Label, bool on) { add(pl(utf8Label) + (on ? "TAK" : "NIE")); }

  // Moves the lines out, so it has to be the last call.
  std::vector<std::string> take() { return std::move(lines_); }

 private:
  const ParameterMap& values_;
  std::vector<std::string> lines_;
};

// A number that cannot be formatted prints as nothing instead of stopping the printout.
std::string format(double number, const std::string& picture) {
  return xbase::transform(Value(number), picture).value_or("");
}

// Uses the code page's own case table, since the Polish letters lie outside ASCII.
std::string upper(const std::string& text) { return codepage::upper(text); }

void formats(Lines& l) {
  // R is FIFO and S the weighted average; every other value, even an empty one, prints as the
  // fixed price.
  const std::string method = l.text("MKCKMCENA");
  l.add(pl("GM cena ") + pl(method == "R" ? "FIFO" : method == "S" ? "średnioważona" : "ewidencyjna stała"));
  l.either(l.text("MKCWAL0") == "ZLS", "Waluta systemu: Złoty stary", "Waluta systemu: Złoty nowy");
  l.add("Formaty                   ekran           drukarka");
  // Each pair names the screen picture first and the printer picture second, in the order of the
  // heading above. Padding the values to 15 keeps the second column aligned.
  const std::pair<const char*, std::pair<const char*, const char*>> pictures[] = {
      {"ilość                   ", {"MEMIL", "MEMIL1"}},
      {"cena                    ", {"MEMGRN", "MEMGR1N"}},
      {"wartość                 ", {"MEMWARN", "MEMWAR1N"}}};
  for (const auto& [label, names] : pictures)
    l.add(pl(label) + upper(padded(l.text(names.first), 15)) + " " + upper(padded(l.text(names.second), 15)));
  l.add("");
  l.add(pl("format indeksu        :") + upper(l.text("MKCPICIND")));
  l.add(pl("format kodu kreskowego: ") + upper(l.text("MKCPICKRES")));
  l.add(pl("format symbolu rodzaju towaru:") + upper(l.text("MKCPICRT")));
  l.add(pl("Format kodu pocztowego: ") + upper(l.text("MKLKODP")));
  l.add(pl("Format symbolu branża: ") + l.text("MKLPICBR"));
  // "@!" is the picture that forces capitals. The comparison is exact after trimming, so any other
  // picture prints as small letters.
  l.add(pl("Nazwa towaru ") + pl(trimmed(l.text("MKCPICN")) == "@!" ? "dużymi" : "małymi") + " literami   ");
  l.add(pl("Nazwa Magazynu ") + pl(trimmed(l.text("MEMPICNKOD")) == "@!" ? "dużymi" : "małymi") + " literami ");
  l.either(l.on("MKLKBR"), "Kontrola", "Bez kontroli", pl(" symbolu branży"));
  l.either(l.on("MEMOP"), "Kontrola", "Bez kontroli", pl(" kodów rodzaju operacji"));
  l.add("");
}

void priceLevels(Lines& l, const std::function<std::string(const std::string&)>& currencyName,
                 const ParameterMap& values) {
  l.add("Typy cen:");
  // Matched to kFormPriceLevels by position, so the table may not grow beyond five levels without
  // a label being added here.
  const char* labels[] = {"Cena   I.: ", "Cena  II.: ", "Cena III.: ", "Cena  IV.: ", "Cena   V.: "};
  for (std::size_t i = 0; i < kFormPriceLevels.size(); ++i) {
    const FormPriceLevel& level = kFormPriceLevels[i];
    const std::string n = level.level;
    // Printed as stored but trimmed for the lookup, which therefore receives an empty string when
    // no currency is set.
    const std::string currency = l.text("MKCWAL" + n);
    l.add(pl(labels[i]) + l.text("MKCCENA" + n) + " symbol:" + l.text("MKCSC" + n) + "  waluta:" + currency + "  " +
          currencyName(trimmed(currency)));
    // The flag is on when the price is visible, despite the member's name; the form shows it as an
    // inverted box.
    l.add(pl(l.text("MKCPOBC" + n) == "T" ? "zawiera podatek" : "nie zawiera podatku") + "   " +
          pl(l.on(level.hiddenFlag) ? "cena widoczna" : "cena ukryta"));
    // The first letter is the kind, the second the method: "DM" prints "Marża" and "Detaliczna".
    // Without a second letter the method prints as markup, and without a first the kind stays
    // blank.
    const std::string letters = l.text("MKCMAR" + n);
    l.add(pl("Sposób naliczenia:") + pl(letters.size() > 1 && letters[1] == 'M' ? "Marża" : "Narzut") + "  Rodzaj:" +
          priceKindName(letters.substr(0, 1)));
    // Only the first level has this line, and it is blank when the method is neither O nor S.
    if (n == "1") l.either(l.text("MKCCZAK") == "O" || l.text("MKCCZAK") == "S", "Aktualizowana dokumentem PZ", "");
    if (i < 4) l.add("");
  }
  const bool shown = l.on("MKCWALVIEW");
  // Polish needs the double negative, so switching the setting off changes both "każdej" to
  // "żadnej" and adds "nie".
  l.add(pl("Dla ") + pl(shown ? "każdej" : "żadnej") + " ceny kod waluty " + (shown ? "" : "nie") +
        pl(" jest wyświetlany w Kartotece Produktów"));
  l.add(pl("Dokum.aktualizujące ceny (oprócz ") + levelName(values, "1") + pl(") w K.Prod.:") + l.text("MEMCEZKP"));
  l.add("");
}

void accounts(Lines& l) {
  const std::string inventory = l.text("MEMNDIW");
  const std::string surplus = l.text("MEMPKONIW1");
  l.add(pl("*Wartości domyślne dla kont przeciwstawnych w funkcji przetwarzania *"));
  // 22 is the ten characters of "Dokumenty " plus the twelve of "-nadwyżki   ". The heading thus
  // starts right after the surplus account, whatever the lengths of the name and the account.
  l.add(std::string(inventory.size() + surplus.size() + 22, ' ') + "Rodzaj operacji");
  l.add("Dokumenty " + inventory + pl("-nadwyżki   ") + surplus + "  IWP");
  // The blanks replace "Dokumenty " and the inventory name, and the twelve characters of the label
  // keep this account under the one above. The next line uses twelve spaces for the same purpose.
  l.add(std::string(10 + inventory.size(), ' ') + "-niedobory  " + l.text("MEMPKONIW2") + "  IWR");
  l.add("Dokumenty " + l.text("MEMNDPC") + std::string(12, ' ') + l.text("MEMPKONPC") + "  PCE");
  l.add(pl("Domyślna wartość konta materiałowego: ") + l.text("MKCKONMAT"));
  if (l.text("MEMDMM") != "N")
    l.either(l.on("MEMMMKS"), "Jednoczesne", "Nierównoczesne", pl(" zatwierdzanie MM dwustronnej"));
  // Computing sales prices for deliveries is printed only under FIFO, the condition under which
  // the form offers its box.
  if (l.text("MKCKMCENA") == "R") {
    if (!l.on("MEMNALICZ")) {
      l.add("Nie naliczać ceny sprzedaży dla dostaw");
    } else {
      const double rounding = l.number("MEMZAOK");
      // The picture is ten characters wide, so 50 comes out as "50.00" with blanks before it; they
      // separate it from the words, which end without a space.
      l.add(pl("Automatycznie naliczać cenę sprzedaży dla dostaw; ") +
            (rounding == 0 ? pl("nie zaokrąglać") : pl("zaokrąglać do") + format(rounding, "999,999.99")));
    }
  }
  const std::string computing = l.text("MEMRODZM");
  // Here the fallback is margin: only N as the second letter gives markup, the reverse of the test
  // used for price levels. A first letter other than D prints as wholesale.
  l.add(pl("Naliczenie ceny sprzedaży wg ") + pl(computing.size() > 1 && computing[1] == 'N' ? "narzutu" : "marży") +
        " " + (computing.substr(0, 1) == "D" ? "Detalicznej" : "Hurtowej"));
  l.either(l.on("MKCREZ"), "Rezerwacja", "Bez rezerwacji", pl(" towaru na dokumenty rozchodowe zewnętrzne"));
  l.add(pl("Domyślny termin rezerwacji (ilość dni):         ") + format(l.number("MKCDATAREZ"), "999"));
  l.add(pl("Dokumenty MM,RW i IN- ") +
        pl(l.on("MEMREZDOK") ? "mają również rezerwować towar" : "nie mają rezerwować towaru"));
  l.either(l.on("MEMCEN0P"), "Dopuszczać zerową cenę", "Nie dopuszczać zerowej ceny", pl(" przychodu"));
  l.either(l.on("MKCOPAK0"), "Dopuszczać zerową cenę", "Nie dopuszczać zerowej ceny", pl(" przychodu dla opakowań"));
}

// A few switches here have an empty off text and so leave a blank line, which keeps the number of
// lines the same for any settings.
void dataEntry(Lines& l) {
  l.add("*** Wprowadzanie danych ***");
  l.either(l.on("MEMPOTW"), "Potwierdzać poprawność", "Nie potwierdzać poprawniści", pl(" wprowadzonego dokumentu"));
  l.either(l.on("MEMKSTUJ"), " Blokada wystawienia pozycji z ilością mniejszą niż w magazynie", "");
  l.either(l.on("MKCPOWT"), "Powtarzać dane poprzedniego indeksu przy dopisywaniu nowego", "");
  // "nie" is joined directly to the next word, giving "niewidoczna". Only the first two characters
  // of the document name are printed.
  l.add(pl("Cena kartotekowa ") + (l.on("MEMDWZCK") ? "" : "nie") +
        pl("widoczna na ekranie podczas wprowadzania dokumentów ") + l.text("MEMNDWZ").substr(0, 2));
  l.either(l.on("MKCAKTKC"), "Możliwość aktualizacji cen w KP dla poz.upr.<5 (zawsze dla 0,1)",
           "Możliwość aktualizacji cen w KP dla poz.upr. 0,1");
  l.either(l.on("MEMBLOKP"), "Zablokowanie aktualizacji pól Nazwa, Ind.Produc., Gł.dostawca w KP dla poziomu uprawnień<0",
           "Możliwość aktualizacji pól Nazwa, Ind.Produc., Gł.dostawca w KP dla poziomu uprawnień<0");
  l.either(l.on("MEMDRUK"), "Komunikat ", "Brak komunikatu ", pl("o wydrukowaniu dokumentu"));
  // A name column wider than 40 makes the hint take two lines; exactly 40 still counts as one.
  l.either(l.number("MEMTABN") > 40, "Podpowiedź z nazwy towaru jest dwulinijkowa",
           "Podpowiedź z nazwy towaru jest jednolinijkowa");
  // The fraction is dropped, and a number other than 1, 2 or 3 leaves the kind blank after its
  // label.
  const int hint = static_cast<int>(l.number("MKCJAKTAB"));
  l.add(pl("Rodzaj podpowiedzi: ") + pl(hint == 1 ? "stara " : hint == 2 ? " nowa " : hint == 3 ? " wybór " : ""));
  l.yesNo("Odbiorca zamiast Klienta w ewidencji dok. WZ: ", l.on("MEMODB"));
  l.yesNo(" Aktualiz.specyf.dostawy gdy aktu..zatw.dokum.przych (seria,partia,dat.w)  ", l.on("MEMASPEC"));
  l.yesNo(" Kontrola kodu VAT w tabeli PKWiU z kodem VAT w KP podczas edycji w KP  ", l.on("MEMPKW"));
}

void month(Lines& l) {
  l.add(pl("Miesiąc magazynowy: ") + l.text("MKCMC"));
  l.either(l.on("MEMKMC"), "Kontrolować termin", "Nie kontrolować terminu", pl(" zamknięcia miesiąca"));
  // Zero means that documents are kept without a limit, so it prints as words and not as a number.
  // An absent parameter reads the same way.
  const double months = l.number("MEMOMC");
  l.add(pl("Ilość miesięcy przechowywania dok. obrotowych   ") +
        (months == 0 ? pl("-nie będą usuwane") : format(months, "99")));
  l.either(l.on("MEMARCH"), "Starsze dokumenty archiwować", "Nie archiwować starszych dokumentów");
  // The length is not stored as a number; it is the count of characters in the unit's picture, so
  // "XXXX" prints 4.
  l.add(pl("Długość jednostki miary (3-6): ") + std::to_string(trimmed(l.text("MKCPICJM")).size()));
  const bool threeUnits = l.text("MKC_JM") == "T";
  l.either(threeUnits, "Trzy jednostki miary", "Tylko jedna jednostka miary");
  // The default unit matters only when there are three. Values other than 2 and 3 print as the
  // first unit.
  if (threeUnits) {
    const int unit = static_cast<int>(l.number("MKC_DJM"));
    l.add(pl("Domyślna jednostka miary: ") + (unit == 2 ? "druga" : unit == 3 ? "trzecia" : "pierwsza"));
  }
  l.either(l.on("MEMINW"), "blokada", "bez blokady", pl(" dopisania dokumentu z datą wcześniejszą niż data inwentaryzacji"));
  l.either(l.on("MEMDOPMC"), "blokada", "bez blokady", pl(" dopisania dokumentu z datą zamkniętego miesiąca"));
}

// Apart from the headings and the aggregation level, each line here reports one switch, and an
// absent parameter prints its off text.
void printing(Lines& l) {
  l.add("*** Ustawienie wydruku zestawień ***");
  l.either(l.on("MEMSTAN0"), "Drukować stany zerowe", "Nie drukować stanów zerowych");
  l.either(l.on("MEMWYDR"), "Kasować zbiory robocze wydruków", "Nie kasować zbiorów roboczych wydruków");
  l.either(l.on("MEMPODSUME"), "Podsumowywać zestawienia ekranowe kartotek ",
           "Nie podsumowywać zestawień ekranowych kartotek");
  l.either(l.on("MEMSUMIL"), "Podsumowywać ilość", "Nie podsumowywać ilości", pl(" na zestawieniach z obrotów"));
  l.add(pl("Poziom agregacji indeksu: ") + l.text("MEMGRUPY"));
  l.add("** Ustawienia wydruku (emisji) dokumentów **");
  l.yesNo(" Seria i data ważności na wszystkich dokumentach oraz partia na WZ: ", l.on("MEMWAZ"));
  l.either(l.on("MKCINDOD"), "Drukować indeks", "Nie drukować indeksu",
           pl(" odbiorcy na WZ i indeks producenta na PZ (z cenników)"));
  l.either(l.on("MEMKROP"), " Kolumna \"Ilość wydana\" na WZ", "Bez kolumny \"Ilość wydana\" na WZ");
  l.either(l.on("MEMKUVAT"), "Drukować", "Nie drukować", pl("  PKWiU i % VAT na dokumentach: WZ i MM oraz %VAT na RW"));
  l.either(l.on("MEMDOKIL"), "Podsumowywać ilość", "Nie podsumowywać ilości", pl(" na wydruku dokumentu "));
  l.either(l.on("MEMLOKAL"), " Lokalizacja na wydruku dokumentów  PZ, WZ, RW i MM", "Bez Lokalizacji");
  l.yesNo("Kod kreskowy na dokumentach: ", l.on("MEMKODYPAW"));
  l.yesNo("Drukowanie uwag na pozycjach: ", l.on("MEMUWAGI"));
  l.yesNo("Kod operacji na pozycji dokumentu: ", l.on("MEMOPEPOZ"));
  l.either(l.on("MEMKOLLOK"), "Kolejność pozycji dokumentu wg lokalizacji", "Kolejność pozycji dokumentu bez zmian");
}

void otherParameters(Lines& l, const ParameterMap& values) {
  l.add("***Pozostałe parametry systemu***");
  l.either(l.on("MEMBEZCEN"), " Ceny ukryte na ekranie i wydrukach dla poziomu uprawnień 3,4,5",
           "Ceny pokazywane i drukowane");
  l.either(l.on("MEMKCCEN"), "Podpowiedź ceny z Kartoteki Produktów zamiast z Kartoteki Magazynowej",
           "Podpowiedź ceny z Kartoteki Magazynowej");
  // The fixed codes are tested before the level symbols, so a level using one of them would never
  // be named. No limit is a single space; an empty text goes to the symbol search instead.
  const std::string limit = l.text("MKCCNZA");
  l.add(pl("Maksymalna cena zakupu: ") + (limit == " "   ? pl("Bez kontroli")
                                          : limit == "*" ? pl("Kartotekowa z KP")
                                          : limit == "!" ? pl("Kartotekowa z KM")
                                                         : l.nameBySymbol(limit)));
  const std::string first = levelName(values, "1");
  l.add(pl("Dokumenty aktualizujące cenę ") + first + pl(" w Kart.Prod.:") + l.text("MEMCENAZKP"));
  // Only O, S and M are recognised; N, an empty text and anything else print as not updated.
  const std::string update = l.text("MKCCZAK");
  l.add(pl("Sposob aktualizacji ceny ") + l.text("MKCCENA1") + pl(" w Kartotece Produktów  ") +
        pl(update == "O"   ? "Ostatnia cena"
           : update == "S" ? "Średnioważona"
           : update == "M" ? "Wg marży"
                           : "Nie aktualizować"));
  // This parameter holds a level's number, with "0" for none, so the fifth level matches "6". A
  // number that belongs to no level leaves the name blank.
  const std::string currencyLevel = l.text("MKCCENW");
  std::string byCurrency;
  if (currencyLevel == "0") byCurrency = pl("Bez aktualizacji");
  for (const FormPriceLevel& level : kFormPriceLevels)
    if (currencyLevel == level.level) byCurrency = levelName(values, level.level);
  l.add(pl("Cena w KP aktualizowana ceną walutową z PZ ") + byCurrency);
  l.add(pl("Domyślna cena sprzedaży dla dokumentów:"));
  // "No price" is N for sales but a space for purchases and corrections below, as on the form. A
  // symbol no level has prints only the words after the name.
  const std::string sale = l.text("MEMWZCENS");
  l.add(std::string(13, ' ') + (sale == "N"   ? pl("Brak ceny")
                                : sale == "K" ? pl("Kartotekowa z Kartoteki Magazynowej")
                                              : l.nameBySymbol(sale) + pl(" z Kartoteki Produktów")));
  if (l.on("MEMCENNIK")) l.add("           wg indywidualnego cennika klienta");
  const std::string purchase = l.text("MEMCENZAK");
  l.add(pl("Domyślna cena zakupu na dok. przychodowym: ") + (purchase == " "   ? pl("Brak ceny")
                                                             : purchase == "K" ? pl("Kartotekowa z KM")
                                                                               : l.nameBySymbol(purchase)));
  const std::string correction = l.text("MEMC0WZK");
  l.add(pl("Cena na WZ z korekty - przychodowej ") +
        (correction == " " ? pl("Brak ceny") : l.nameBySymbol(correction) + pl(" z Kartoteki Produktów")));
  // Uses the same picture as the entry field on page 7, "@E " and the trimmed quantity format, so
  // the paper shows the number as the form does.
  l.add(pl("Ilość towaru na dokumencie:") + format(l.number("MEMDILOSC"), "@E " + trimmed(l.text("MEMIL"))));
  if (l.on("MEMPGDN")) l.add(" PgDn po podaniu kodu kres.");
  l.either(l.on("MEMWRUCH"), "Dokumenty MM, RW i PW mają wykazywać ruch", "Dokumenty MM, RW i PW nie mają wykazywać ruchu");
  l.either(l.on("MEMMINMAX"), "Obliczać stany", "Nie obliczać stanów", pl(" min/max wg obrotów "));
  l.either(l.on("MEMBLOKKL"), "Jest blokada", "Nie ma blokady", pl(" wystawiania WZ dla zaznaczonych klientów"));
  l.either(l.on("MEMPRZEC"), "Jest kontrola", "Nie ma kontroli", pl(" magazynu przeciwstawnego"));
  // The service path and warehouse are printed only with the service switch on, as the form places
  // their fields only then.
  if (l.on("MEMSERWIS")) {
    l.add(pl("Scieżka do zbiorów serwisu:") + l.text("MEMPSERWIS"));
    l.add("Mag.serwisu:" + l.text("MEMSERWM"));
  }
  l.either(l.on("MEMRAP"), " Tworzyć raport", "Nie tworzyć raportu", pl(" zbiorczego blokowania dokumentów"));
}

void documents(Lines& l, const ParameterMap& values) {
  l.add(pl("** RODZAJE CEN NA DOKUMENTACH **"));
  l.add("Nazwy cen: Cena1:" + l.text("MEMNAZC1") + std::string(15, ' ') + "Cena 2:" + l.text("MEMNAZC2"));
  // Taken from the function that fills the form's drop-downs, so a code has the same wording on
  // paper and on screen.
  const LabelledCodes codes = documentPriceCodes(values);
  // Returns the first entry with the code. An unknown code gives 36 blanks, the width of a found
  // label, so the second price keeps its column.
  const auto label = [&codes](const std::string& code) {
    for (const auto& [text, value] : codes)
      if (value == code) return padded(text, 36);
    return std::string(36, ' ');
  };
  const std::pair<const char*, const char*> kinds[] = {{"PZ", "MEMFPZC1"}, {"PW", "MEMFPWC"}, {"MW", "MEMFMWC"},
                                                       {"ZW", "MEMFZWC"},  {"WZ", "MEMFWZC1"}, {"RW", "MEMFRWC"},
                                                       {"WD", "MEMFWDC"},  {"MM", "MEMFMMC"},  {"IN", "MEMFINC"}};
  for (const auto& [kind, name] : kinds) {
    // Padding to two characters makes both reads valid for a short or empty parameter; substr at
    // position 1 of an empty string would throw. The added space is itself the code for "Bez
    // ceny", so an unset pair prints that twice.
    const std::string pair = padded(l.text(name), 2);
    l.add(std::string(kind) + ":" + label(pair.substr(0, 1)) + " " + label(pair.substr(1, 1)));
  }
  l.add(pl("** Ścieżki do IMPORTU\\EKSPORTU dokumentów  **"));
  l.add("Dokument Import (Dokumenty-> F5)");
  // The key is built from the kind, with PATHI for import here and PATHE for export below.
  for (const char* kind : kExchangeKinds) l.add(std::string(kind) + ":" + l.text(std::string("MEM") + kind + "PATHI"));
  l.add("Eksport  (Obroty->SH+F5)");
  for (const char* kind : kExchangeKinds) l.add(std::string(kind) + ":" + l.text(std::string("MEM") + kind + "PATHE"));
  l.add(pl("Ścieżki do zbiorów tekstowych (ini, txt)"));
  l.add(pl("Zbiory wejściowe:") + l.text("MEMTXTWE"));
  l.add(pl("Zbiory wyjściowe:") + l.text("MEMTXTWY"));
  l.yesNo("Przenosić nr dostawy dla dokumentów rozchodowych (nrkol): ", l.on("MEMTXTNK"));
  l.yesNo("Obsługa apsion: ", l.on("MEMAPSION"));
  l.add(pl("Naliczanie cen w KP    w górę - w dół"));
  // Padding to ten guarantees that flags[n + 5] exists for the fifth level, where it is the last
  // place. The third level reads places 2 and 7 from zero, the same flags as 3 and 8 on page 11.
  // Unlike that page, levels that are not computed are listed too.
  const std::string flags = padded(l.text("MEMZMCEN"), 10);
  for (std::size_t n = 0; n < kFormPriceLevels.size(); ++n)
    l.add(std::string(10, ' ') + l.text(std::string("MKCCENA") + kFormPriceLevels[n].level) + std::string(6, ' ') +
          (flags[n] == '1' ? "X" : " ") + std::string(8, ' ') + (flags[n + 5] == '1' ? "X" : " "));
}

}  // namespace

// Reads the first letter of a level's MKCMAR. An empty or unknown letter gives an empty name, and
// only the last text has letters that need conversion.
std::string priceKindName(const std::string& letter) {
  if (letter == "D") return "Detaliczna";
  if (letter == "H") return "Hurtowa";
  if (letter == "M") return "Minimalna";
  if (letter == "N") return pl("Nie naliczać");
  return {};
}

// The call order is the order on paper. The lookup gets a trimmed code, possibly empty, and
// returns text to print as it stands, since nothing converts it afterwards.
std::vector<std::string> parameterPrintoutLines(const ParameterMap& values,
                                                const std::function<std::string(const std::string&)>& currencyName) {
  Lines lines(values);
  formats(lines);
  priceLevels(lines, currencyName, values);
  accounts(lines);
  dataEntry(lines);
  month(lines);
  printing(lines);
  otherParameters(lines, values);
  documents(lines, values);
  return lines.take();
}

bool printParameters(const ParameterMap& values) {
  // Checked once and captured by value, so the lookup needs no further check for each level.
  const bool currencies = currencies::currencyTableAvailable();
  const std::vector<std::string> lines = parameterPrintoutLines(values, [currencies](const std::string& code) {
    if (!currencies || code.empty()) return std::string();
    const std::string name = currencies::currencyFullName(code);
    // A name equal to the code would only repeat what the line already shows, so it is dropped.
    return name == code ? std::string() : name;
  });
  const output::ColumnLayout layout({output::Column{kLineWidth, false}});
  // Called with an item for each line and may also be called without one, when it prints nothing.
  // It refers to the layout and lines of this function, so execute must run before they go out of
  // scope.
  output::ReportObject object([&](output::ReportObject& self, std::optional<std::size_t> item) {
    if (item) self.addLine(layout.format({Value(lines[*item])}));
  });
  object.name = pl("Wydruk parametrów systemu");
  object.setTitle(1, "Parametry systemu GM");
  // The count passed here bounds the item numbers, which index lines from zero.
  object.execute(lines.size());
  return true;
}

}  // namespace gm::warehouse
