// The legend of function keys by register: which lines each kind of
// register lists under the session's conditions.
#include <gtest/gtest.h>

#include "library/catalogue/text_utilities.h"
#include "warehouse/cards/function_key_legend.h"

namespace gm::cards {
namespace {

// The legend holds its Polish letters as polish() gives them, so the fragment is converted first;
// unconverted, a present line would be missed and an absence check would pass for nothing.
bool lists(const std::string& text, const char* utf8) { return text.find(catalogue::polish(utf8)) != std::string::npos; }

// Compares the whole text, so line order, padding and the CRLF after the last rule count too; the
// test below only looks for fragments.
TEST(FunctionKeyLegend, FramesEveryLegend) {
  const std::string text = legendText({.family = 'k', .kind = "HP"});
  // Parentheses matter: with braces 76 would be taken as a character and the string would be two
  // characters long.
  const std::string rule(76, '-');
  EXPECT_EQ(text, rule + "\r\nKLAWISZE FUNKCYJNE \r\n" + rule + "\r\nF1       - Pomoc\r\n" +
                      catalogue::polish("F2       - opis historii produktu\r\nCtrl+F10 - ilość pamięci operacyjnej") +
                      "\r\n" + rule + "\r\n");
}

TEST(FunctionKeyLegend, LinesByRegisterAndConditions) {
  // Fields a row leaves out of its subject keep the defaults of LegendSubject.
  struct Case {
    LegendSubject subject;
    // Fragments match anywhere, so their spacing decides: "F7 " also rules out "Shift+F7 ", while
    // "F6  - " with two spaces does not match the "Shift+F6 - " that the last row expects.
    std::vector<const char*> present, absent;
  } cases[] = {
      {{.kind = "KA", .table = "KM", .lots = true, .openingBalance = true},
       {"F2       - specyfikacje dostaw", "Shift+F2 - przejście"},
       {"F3 ", "F4 ", "F7 ", "Ctrl+F2"}},
      {{.kind = "KA", .table = "KM", .archiving = true},
       {"Ctrl+F2  - podgląd", "F3       - podglad", "Shift+F4 - podgląd obrotów z archiwum", "Shift+F7 - naliczenie"},
       {"specyfikacje dostaw", "F8 "}},
      {{.kind = "KA", .table = "KC"},
       {"Enter - przejście do wybranej", "F8       - Historia Produktu", "F10      - Ceny automatycznie"},
       {"Shift+F3", "Shift+F2"}},
      {{.kind = "KMR"},
       {"\x19\x18      przejście do następnej/poprzedniej specyfikacji rezerwacji",
        "F2 - Pozostałe informacje specyfikacji rezerwacji"},
       {"dostaw"}},
      {{.kind = "KMP"},
       {"\x19\x18      przejście do następnej/poprzedniej specyfikacji dostawy",
        "F2 - Pozostałe informacje specyfikacji dostaw"},
       {"rezerwacji"}},
      {{.kind = "KH", .archiving = true}, {"Shift+F6 - podgląd na towary kontrahenta(klienta) z archiwum"}, {"F7 "}},
      {{.kind = "PC", .lots = true, .closing = true}, {"F10      - wykaz przecenianych kartotek", "F2 "}, {"F-wykaz"}},
      {{.family = 'o', .kind = "KA", .suffix = "DN", .rightLevel4 = true, .documentSet = "D", .kindChosen = true},
       {"F5  - Generowanie", "F8  - Dokumenty zatwierdzone", "F10      - Odnowienie"},
       {"Shift+F8", "F6  - Aktualizacja"}},
      {{.family = 'o', .documentSet = "O"}, {"poprzez kolejne", "Shift+F6 - Zmiana lokalizacji"}, {"F6  - ", "F8  - "}},
  };
  for (const Case& c : cases) {
    const std::string text = legendText(c.subject);
    // Several rows share the kind "KA", so the fragment in the message is what tells which row
    // failed.
    for (const char* line : c.present) EXPECT_TRUE(lists(text, line)) << c.subject.kind << ": " << line;
    // A mistyped fragment passes here unnoticed, so keep these in step with the legend's wording.
    for (const char* line : c.absent) EXPECT_FALSE(lists(text, line)) << c.subject.kind << ": " << line;
  }
}

}  // namespace
}  // namespace gm::cards
