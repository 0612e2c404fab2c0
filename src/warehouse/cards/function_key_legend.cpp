/*
 * Builds the help text that lists the function keys of the register in use and stores it where the
 * help system finds it. The registered function copies the session into a LegendSubject,
 * legendText picks the document or the card branch by family, and that branch appends its lines to
 * one vector in display order. Session values are read in subjectFromSession alone, so the line
 * builders depend on nothing but the subject. The stored text is a snapshot: a later change in the
 * session shows once PODPKFUN runs again.
 */
#include "warehouse/cards/function_key_legend.h"

#include <vector>

#include "library/catalogue/text_utilities.h"
#include "library/screen/help_texts.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_buffers.h"
#include "warehouse/cards/card_forms.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using Lines = std::vector<std::string>;

void add(Lines& lines, std::initializer_list<const char*> more) {
  for (const char* line : more) lines.emplace_back(line);
}

void cardLines(const LegendSubject& s, Lines& out) {
  const bool product = s.table == "KC", stock = s.table == "KM";
  if (product)
    add(out, {"F2       - podgląd na stany i ceny z Kartoteki Magazynowej",
              "           Enter - przejście do wybranej Kartoteki Magazynowej"});
  if (stock && s.lots) add(out, {"F2       - specyfikacje dostaw"});
  if (stock) {
    add(out, {"Shift+F2 - przejście do Kartoteki Produktów"});
    if (!s.openingBalance) add(out, {"Ctrl+F2  - podgląd na stany zarezerwowane"});
  }
  // In the opening balance the list ends here. A stock card with lots then keeps F2 and Shift+F2,
  // a product card its two F2 lines, and the turnover, reservation and product keys stay out.
  if (s.openingBalance) return;
  add(out, {"F3       - podglad obrotów wg kontrahenta"});
  if (s.archiving) add(out, {"Shift+F3 - podgląd obrotów wg kontrahenta z archiwum"});
  add(out, {"F4       - podgląd obrotów"});
  if (s.archiving) add(out, {"Shift+F4 - podgląd obrotów z archiwum"});
  if (stock) add(out, {"F7       - specyfikacja rezerwacji", "Shift+F7 - naliczenie rezerwacji ze specyfikacji"});
  if (product)
    add(out, {"F6       - pozostałe informacje z Kartoteki Produktów", "F7       - specyfikacja rezerwacji",
              "F8       - Historia Produktu", "F10      - Ceny automatycznie naliczane",
              "F12      - Etykiety produktów"});
}

// `list` names the detail list ("specyfikacji dostaw"), `item` one of its
// entries ("specyfikacji dostawy").
void detailListLines(const std::string& item, const std::string& list, Lines& out) {
  // The two bytes show as the down and up arrows, in the same order as "next/previous". The blank
  // after \x18 also ends the escape: a hex digit there would be read as part of it.
  out.push_back("\x19\x18      przejście do następnej/poprzedniej " + item);
  out.emplace_back("Home/End przejście do pierwszej/ostatniej pozycji");
  out.push_back("F2 - Pozostałe informacje " + list);
}

void customerLines(const LegendSubject& s, Lines& out) {
  add(out, {"Shift+F2 - opis klienta", "Alt+F3   - podgląd obrotów wartościowych kontrahenta"});
  if (s.archiving) add(out, {"Shift+F3 - podgląd obrotów wartościowych kontrahenta z archiwum"});
  add(out, {"Ctrl+F3  - podgląd obrotów wartościowych kontrahenta z dokumentów roboczych",
            "Alt+F6   - podgląd na towary kontrahenta(klienta)"});
  if (s.archiving) add(out, {"Shift+F6 - podgląd na towary kontrahenta(klienta) z archiwum"});
  add(out, {"Ctrl+F6  - podgląd na towary kontrahenta(klienta) z dokumentów"});
  if (s.kind == "KL") add(out, {"F7       - specyfikacja rezerwacji"});
  add(out, {"F8       - Ewidencja rozmów z klientami", "Shift+F8 - Ewidencja historii rozmów z klientami"});
}

void familyLines(const LegendSubject& s, Lines& out) {
  // A kind that matches no branch adds nothing, which leaves the heading, F1 and Ctrl+F10 in the
  // legend.
  if (s.kind == "KA") {
    cardLines(s, out);
  } else if (s.kind == "KMP") {
    detailListLines("specyfikacji dostawy", "specyfikacji dostaw", out);
  } else if (s.kind == "KMR") {
    detailListLines("specyfikacji rezerwacji", "specyfikacji rezerwacji", out);
  } else if (s.kind == "KL" || s.kind == "KH") {
    customerLines(s, out);
  } else if (s.kind == "IW" || s.kind == "PC") {
    // Both openings are seven characters long, so with the two blanks the dash lands in the tenth
    // column, as it does in "F2       - ".
    out.push_back(std::string(s.closing ? "F10    " : "F-wykaz") + "  - wykaz " +
                  (s.kind == "IW" ? "inwentaryzowanych" : "przecenianych") + " kartotek");
    if (s.lots) add(out, {"F2       - specyfikacje dostaw"});
  } else if (s.kind == "HP") {
    add(out, {"F2       - opis historii produktu"});
  }
}

void documentLines(const LegendSubject& s, Lines& out) {
  // Any suffix other than "DN" gets the lines of the positions register.
  const bool header = s.suffix == "DN";
  if (header) {
    add(out, {"F2  - Ewidencja pozycji", "F4  - Zmiana Rodzaju Dokumentu"});
    if (s.kindChosen && s.documentSet == "D")
      add(out, {"F5  - Generowanie dokumentu, Import, Przeglądanie dokumentów zewnętrznych"});
    if (s.kindChosen && s.documentSet == "O") add(out, {"Shift+F5 - Tworzenie i przeglądanie dokumentów zewnętrznych"});
  } else {
    add(out, {"F2  - Pozostałe informacje pozycji można uzyskać", "      poprzez kolejne naciskanie klawisza F2",
              "F4  - Zmiana Rodzaju Dokumentu"});
    if (s.rightLevel4) add(out, {"F6  - Aktualizacja Produktu w Kartotece Produktów"});
    add(out, {"Shift+F6 - Zmiana lokalizacji dla PZ"});
  }
  add(out, {"F7  - Zmiana Magazynu"});
  // F8 names the set the key leads to, not the present one: "D" gives the approved documents, any
  // other set the working ones.
  if (header && s.rightLevel4)
    out.push_back(std::string("F8  - ") + (s.documentSet == "D" ? "Dokumenty zatwierdzone" : "Dokumenty robocze"));
  if (header && s.documentSet == "O")
    add(out, {s.archiveShown ? "Shift+F8  - Obsługa obrotów" : "Shift+F8  - Obroty z archiwum"});
  add(out, {"F9  - Emisja dokumentu", "Shift+F9 - Emisja załącznika", "F10      - Odnowienie ekranu"});
}

LegendSubject subjectFromSession(char family) {
  LegendSubject s;
  s.family = family;
  s.kind = textValue("A_ZB");
  s.table = textValue("AKC");
  s.suffix = textValue("NT");
  s.lots = textValue("MKCKMCENA") == "R";
  s.openingBalance = openingBalanceMode();
  s.archiving = textValue("MEMARCH") == "T";
  const std::string closing = textValue("A_DO");
  // The test looks for the value inside "BL RE", so "BL" and "RE" both match. An empty text must
  // be ruled out first, because find reports it at position 0 and every register would count as
  // closing.
  s.closing = !closing.empty() && std::string("BL RE").find(closing) != std::string::npos;
  s.rightLevel4 = userRight(4);
  s.documentSet = textValue("RODZ_DOK");
  // An empty text also differs from "**" and so counts as a chosen kind.
  s.kindChosen = textValue("WYB_DOK") != "**";
  return s;
}

}  // namespace

std::string legendText(const LegendSubject& subject) {
  const std::string rule(76, '-');
  Lines lines;
  if (subject.family == 'o') documentLines(subject, lines);
  else familyLines(subject, lines);
  std::string text = rule + "\r\nKLAWISZE FUNKCYJNE \r\n" + rule + "\r\nF1       - Pomoc\r\n";
  // The builders keep their texts as written in the source; the conversion of Polish letters
  // happens here, once per line, so a builder must not convert its own.
  for (const std::string& line : lines) text += catalogue::polish(line) + "\r\n";
  text += catalogue::polish("Ctrl+F10 - ilość pamięci operacyjnej") + "\r\n" + rule + "\r\n";
  return text;
}

void registerFunctionKeyLegendFunctions(xbase::FunctionTable& table) {
  table.add("PODPKFUN", [](xbase::Args& a) {
    // An argument that is not text, or any text but "o", falls back to the card family.
    const std::string kind(a[0].strOr("k"));
    screen::helpState().named["KLAWISZEFUNKCYJNE"] = legendText(subjectFromSession(kind == "o" ? 'o' : 'k'));
    return xbase::Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::cards
