/*
 * Lays out the pages for formats, data entry, the warehouse month with units, and printing, and
 * lists how their values are shown. The routines only add texts and fields; conditions and checks
 * run later, inside ParameterPage::read(), and so refer to screen values that outlive the routine.
 * Edits go to the page's screen values, while the copies serve only for texts shown as
 * information. A parameter added to a page also needs its entry in generalPageFields().
 */
#include "warehouse/module/parameter_page_parts.h"

namespace gm::warehouse {
namespace {

using screen::FormField;
using xbase::Value;

// Refuses a number outside [low, high] without a message.
void within(FormField& field, double low, double high) {
  // The limits are captured as copies because the check runs after this function has returned.
  // Both ends are allowed. A value that is not a number counts as 0, so it passes only where the
  // range includes 0.
  field.get->setValid([low, high](console::Get& get) {
    const double n = get.value().numOr(0);
    return n >= low && n <= high;
  });
}

// Short forms for the list in generalPageFields(), where the kind of display decides whether a
// width is given.
ShownParameter plain(const char* name) { return {name, Shown::Plain}; }
ShownParameter text(const char* name, int width) { return {name, Shown::Text, width}; }
ShownParameter picture(const char* name) { return {name, Shown::AmountPicture, 15}; }

}  // namespace

// Page 1: formats and letter case.
void formatsPage(ParameterPage& page, const ParameterMap& copies) {
  // Shown for information only: "R" and "S" have their own names, and any other code, an empty one
  // included, reads as the fixed price.
  const std::string method = textIn(copies, "MKCKMCENA");
  page.write(4, 2, "GM cena " + std::string(method == "R"   ? "FIFO"
                                            : method == "S" ? "średnioważona"
                                                            : "ewidencyjna stała"));
  // Only "ZLS" reads as the old currency; an absent or different code shows the new one.
  page.write(4, 35, "Waluta systemu: " + std::string(textIn(copies, "MKCWAL0") == "ZLS" ? "Złoty stary" : "Złoty nowy"));
  page.write(4, 74, "Str.1");
  // The byte is already in the screen's code page, so it must bypass the UTF-8 conversion done by
  // write(). The 53 characters cover columns 2 to 54, and the hint continues at 55.
  page.writeStored(23, 2, std::string(53, '\xC4'));  // the frame's line
  page.write(23, 55, " PgDn - następna strona ");
  // Each row pairs the screen picture with the printer picture. Prices and values are edited in
  // their N forms, which setSessionPictures() hands on as the price pictures when the base
  // currency is "ZLN"; quantities have just one form.
  const std::pair<const char*, std::pair<const char*, const char*>> pictures[] = {
      {"Format ilości     ekran:", {"MEMIL", "MEMIL1"}},
      {"Format ceny       ekran:", {"MEMGRN", "MEMGR1N"}},
      {"Format wartości   ekran:", {"MEMWARN", "MEMWAR1N"}}};
  int row = 6;
  for (const auto& [label, names] : pictures) {
    page.field(row, 2, label, names.first, "@!");
    page.field(row, 48, "drukarka:", names.second, "@!");
    ++row;
  }
  // The "@!" picture turns typed letters into capitals.
  page.field(12, 2, "Format indeksu         ", "MKCPICIND", "@!");
  page.field(13, 2, "Format kodu kreskowego ", "MKCPICKRES", "@!");
  page.field(15, 2, "Format rodzaju towaru :", "MKCPICRT", "@!");
  page.box(15, 50, "MKCRODZT", " Kontrola rodzaju towaru", "MKCRODZT");
  page.field(16, 2, "Format kodu pocztowego:", "MKLKODP", "@!").helpName = "MKLKODP";
  page.box(16, 50, "MKLKPK", " Kontrola kodu pocztowego");
  // This format has no "@!" picture, so small letters stay small.
  page.field(17, 2, "Format symbolu branży :", "MKLPICBR").helpName = "MKLPICBR";
  page.box(17, 50, "MKLKBR", " Kontrola symbolu branży", "MKLKBR");
  page.box(19, 2, "MKCPICN", " Nazwa towaru dużymi literami   ", "MKCPICN");
  page.box(20, 2, "MEMPICNKOD", " Nazwa Magazynu dużymi literami ", "MEMPICNKOD");
  page.box(21, 2, "MEMOP", " Kontrola kodów rodzaju operacji", "MEMOP");
}

// Page 4: data entry.
void dataEntryPage(ParameterPage& page, const ParameterMap& copies) {
  page.pageMark(4, 39, kNextHint);
  page.write(5, 2, "Wprowadzanie danych");
  page.box(6, 2, "MEMPOTW", " Czy potwierdzać poprawność wprowadzonego dokumentu", "MEMPOTW");
  page.box(7, 2, "MEMKSTUJ", " Blokada wystawienia pozycji z ilością mniejszą niż w magazynie", "MEMKSTUJ");
  page.box(8, 2, "MKCPOWT", " Czy powtarzać dane poprzedniego indeksu przy dopisywaniu nowego");
  page.box(9, 2, "MEMDWZCK", " Czy cena kartotekowa widoczna na ekranie podczas", "MEMDWZCK");
  // Continues the text of the box above; the row has no field of its own.
  page.write(10, 6, "wprowadzania dokumentów ");
  // The text is 24 characters long from column 6, so the stored text follows at column 30. It is
  // already in the screen's code page and is therefore written unconverted.
  page.writeStored(10, 30, textIn(copies, "MEMNDWZ"));
  page.box(11, 2, "MKCAKTKC", " Możliwość aktualizacji cen w KP dla poz.upr.<5 (zawsze dla 0,1)");
  page.box(12, 2, "MEMBLOKP", " Zablokowanie aktualizacji pól Nazwa, Ind.Produc., Gł.dostawca w KP");
  page.write(13, 6, "dla poziomu uprawnień<0");
  page.box(14, 2, "MEMDRUK", " komunikat o wydrukowaniu dokumentu");
  // The picture admits two digits, up to 99, and the check narrows that to 1 to 80; an empty entry
  // counts as 0 and is refused.
  within(page.field(15, 2, "Ile znaków z nazwy towaru jest widoczne na podpowiedzi ", "MEMTABN", "99"), 1, 80);
  page.write(16, 2, "Rodzaj podpowiedzi:");
  // The three buttons share one value, which holds 1, 2 or 3.
  page.radio(16, 22, "MKCJAKTAB", 1, " stara ");
  page.radio(16, 35, "MKCJAKTAB", 2, " nowa ");
  page.radio(16, 47, "MKCJAKTAB", 3, " wybór ");
  page.box(17, 2, "MEMODB", " Odbiorca zamiast Klienta w ewidencji dok.WZ");
  page.box(18, 2, "MEMASPEC", " Aktualiz.specyf.dostawy gdy aktu..zatw.dokum.przych (seria,partia,dat.w)");
  page.box(19, 2, "MEMPKW", " Kontrola kodu VAT w tabeli PKWiU z kodem VAT w KP podczas edycji w KP");
  page.box(20, 2, "MEMZAPLA", " Informacja o niezapłaconych fakturach przy dopisywaniu WZ ");
  page.box(21, 2, "MEMLIMIT", " Informacja o przekroczeniu limitu kredytowego przy dopisywaniu WZ ");
  page.box(22, 2, "MEMNRFA", " komunikat o wypełnionym nr faktury przy aktualizacji dok.rozchodowego");
}

// Page 5: warehouse month, units, blocks.
void monthPage(ParameterPage& page, const ParameterMap& copies) {
  page.pageMark(5, 39, kNextHint);
  // The month is only displayed here; no field on the page changes it.
  page.write(4, 2, "Miesiąc magazynowy " + textIn(copies, "MKCMC"));
  page.box(5, 2, "MEMKMC", " Czy kontrolować termin zamknięcia miesiąca", "S_KMC");
  // Zero is within the range, so the field may be left at 0.
  within(page.field(6, 2, "Ilość miesięcy przechowywania dok. obrotowych   ", "MEMOMC", "99"), 0, 12);
  page.box(7, 2, "MEMARCH", " Czy starsze dokumenty archiwować", "S_ARCH");
  page.box(8, 2, "MEMNASTM", " Czy zatwierdzać dokumenty z następnych miesięcy");
  page.box(9, 2, "MEMPOPM", " Czy zatwierdzać dokumenty z poprzednich miesięcy");
  within(page.field(11, 2, "Długość jednostki miary (3-6): ", "MKCPICJM", "9"), 1, 6);
  page.box(11, 37, "MKCTJM", " Jednostki miary wg tabeli kodów");
  // This is the same entry the box below edits, so the unit buttons follow the box as soon as it
  // changes.
  Value& single = page.value("MKC_JM");
  page.box(12, 2, "MKC_JM", " Tylko jedna jednostka miary", "MKC_JM");
  page.write(13, 10, "Domyślna jednostka miary: ");
  // The units 1 to 3 stand on rows 12 to 14, the first one level with the box that switches them
  // off.
  for (int unit = 1; unit <= 3; ++unit) {
    FormField& radio = page.radio(11 + unit, 37, "MKC_DJM", unit, " J.M. " + std::to_string(unit));
    radio.helpName = "MKC_DJM";
    // The buttons are passed over while a single unit is set. A value that is not logical counts
    // as not set and leaves them open.
    radio.when = [&single](FormField&) { return !single.logicalOr(false); };
  }
  page.box(16, 2, "MEMINW", " blokada dopisania dokumentu z datą wcześniejszą niż data inwentaryzacji");
  page.box(17, 2, "MEMDOPMC", " blokada dopisania dokumentu z datą zamkniętego miesiąca");
  page.box(18, 2, "MEMKKART", " naprawa kartotek i kasowanie dotępne tylko dla poz.uprawnień=0");
  page.box(21, 2, "MEMDNKAS", " blokada kasowania całego dokumentu gdy są pozycje");
  page.box(22, 2, "MEMDBEZFA", " blokada zatwierdzenia WZ bez nr faktury");
}

// Page 6: printing.
void printingPage(ParameterPage& page, const ParameterMap&) {
  page.pageMark(6, 39, kNextHint);
  page.write(4, 2, "Ustawienia wydruku zestawień");
  page.box(5, 2, "MEMSTAN0", " Drukować stany zerowe", "MEMSTAN0");
  page.box(6, 2, "MEMWYDR", " Kasować zbiory robocze wydruków", "MEMCEN0P");
  page.box(7, 2, "MEMPODSUME", " Podsumowywać zestawienia ekranowe kartotek ", "MEMCEN0P");
  page.box(8, 2, "MEMSUMIL", " Podsumowywać ilość na zestawieniach z obrotów", "MEMSUMIL");
  page.field(9, 2, "Poziom agregacji indeksu       ", "MEMGRUPY", "@#");
  page.write(11, 2, "Ustawienia wydruku (emisji) dokumentów");
  page.box(12, 2, "MEMWAZ", " Seria i data ważności na wszystkich dokumentach oraz partia na WZ");
  page.box(13, 2, "MKCINDOD", " Indeks odbiorcy na WZ i indeks producenta na PZ (z cenników)");
  page.box(14, 2, "MEMKROP", " Kolumna \"Ilość wydana\" na WZ");
  page.box(15, 2, "MEMKUVAT", " PKWiU i % VAT na dok.: WZ i MM oraz %VAT na RW", "MEMKUVAT");
  page.box(16, 2, "MEMDOKIL", " Podsumowanie ilości na wydruku dokumentu ", "MEMDOKIL");
  // Refers to the screen value itself, so the condition on MEMLOKAL sees the box's current state
  // and not the one from when the page was built.
  Value& byLocation = page.value("MEMKOLLOK");
  page.box(17, 2, "MEMKOLLOK", " Kolejność pozycji dokumentu wg lokalizacji");
  // Can be reached only while ordering by location is off; with it on, the box is passed over and
  // keeps its value.
  page.box(18, 2, "MEMLOKAL", " Lokalizacja na wydruku dokumentów  PZ, WZ, RW i MM").when = [&byLocation](FormField&) {
    return !byLocation.logicalOr(false);
  };
  page.box(19, 2, "MEMKODYPAW", " Kod kreskowy na dokumentach");
  // Added before its left neighbour on the same row, so it also comes first in the list given to
  // the reader.
  page.box(20, 50, "MEMUWAGI", " drukuj uwagi na pozycji ");
  page.box(20, 3, "MEMOPEPOZ", " Kod operacji na pozycji dokumentu");
  page.box(21, 2, "MEMPRZED", " Wybór drukarki przed wydrukiem dokumentu");
  // The picture admits one digit and the check refuses 0, which leaves 1 to 9 copies.
  page.field(22, 2, "Domyślna ilość kopii:", "MEMILKOP", "9").get->setValid([](console::Get& get) {
    return get.value().numOr(0) > 0;
  });
}

// Gives each value edited on pages 1, 4, 5 and 6 its kind of display. The width for MKCPICRT comes
// from the session's DL_RT, or is 1 when that gives none.
std::vector<ShownParameter> generalPageFields() {
  std::vector<ShownParameter> fields{
      picture("MEMIL"), picture("MEMIL1"), picture("MEMGRN"), picture("MEMGR1N"), picture("MEMWARN"),
      picture("MEMWAR1N"), text("MKCPICIND", 25), text("MKCPICKRES", 20), text("MKCPICRT", sessionWidth("DL_RT", 1)),
      text("MKLKODP", 10), text("MKLPICBR", 20), {"MKCPICN", Shown::UpperCaseBox},
      {"MEMPICNKOD", Shown::NotMixedCaseBox}, {"MEMPODSUME", Shown::FlagBox}, plain("MEMTABN"), plain("MKCJAKTAB"),
      plain("MEMOMC"),
      {"MKCPICJM", Shown::UnitLength}, {"MKC_JM", Shown::InvertedBox}, plain("MKC_DJM"), text("MEMGRUPY", 10),
      plain("MEMILKOP")};
  // The remaining check boxes all share one kind. MKCPICN, MEMPICNKOD, MEMPODSUME and MKC_JM are
  // boxes on the pages too, but have kinds of their own above and must not be repeated here.
  for (const char* name : {"MKCRODZT", "MKLKPK", "MKLKBR", "MEMOP", "MEMPOTW", "MEMKSTUJ", "MKCPOWT", "MEMDWZCK",
                           "MKCAKTKC", "MEMBLOKP", "MEMDRUK", "MEMODB", "MEMASPEC", "MEMPKW", "MEMZAPLA", "MEMLIMIT",
                           "MEMNRFA", "MEMKMC", "MEMARCH", "MEMNASTM", "MEMPOPM", "MKCTJM", "MEMINW", "MEMDOPMC",
                           "MEMKKART", "MEMDNKAS", "MEMDBEZFA", "MEMSTAN0", "MEMWYDR", "MEMSUMIL",
                           "MEMWAZ", "MKCINDOD", "MEMKROP", "MEMKUVAT", "MEMDOKIL", "MEMKOLLOK", "MEMLOKAL",
                           "MEMKODYPAW", "MEMUWAGI", "MEMOPEPOZ", "MEMPRZED"})
    fields.push_back({name, Shown::Box});
  return fields;
}

}  // namespace gm::warehouse
