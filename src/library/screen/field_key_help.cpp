/*
 * Composes the fixed help texts on field keys and files them by name in the session's help state.
 * The lines are written in UTF-8 and converted to PL852 one by one as they are framed.
 */
#include "library/screen/field_key_help.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "library/screen/help_texts.h"
#include "platform/codepage/unicode.h"

namespace gm::screen {

namespace {

constexpr int kRuleLength = 76;
// Already a PL852 byte, so it is joined to the text without the conversion the lines go through.
// The string is built at program start, so framed must not be called from another static
// initializer.
const std::string kRule(kRuleLength, '\xC4');

// The lines joined by CR LF, each group of lines framed by rules.
std::string framed(std::initializer_list<std::initializer_list<std::string_view>> groups) {
  // The opening rule is written once and each group adds its lines and a closing rule, so
  // neighbouring groups share one. Groups of one and two lines give six rows: rule, line, rule,
  // line, line, rule. No line break follows the last rule.
  std::string text = kRule;
  for (const auto& group : groups) {
    for (std::string_view line : group) text += "\r\n" + codepage::pl852(line);
    text += "\r\n" + kRule;
  }
  return text;
}

}  // namespace

void storeKeyHelpTexts() {
  HelpState& state = helpState();
  // The flag lives in the help state, not in a static variable, so a new session gets its own
  // texts. Within a session, an entry replaced later under one of these names is not overwritten
  // again.
  if (state.keyTextsStored) return;
  state.keyTextsStored = true;
  // Each heading is a group of its own, which puts a rule between it and the keys it introduces.
  state.named["KLAWISZEGETA"] = framed({
      {"Klawisze funkcyjne (sterowanie kursorem):"},
      {"Klawisze kursora (strzałki):", "  w prawo    - Kursor o znak w prawo", "  w lewo    - Kursor o znak w lewo",
       "  Ctrl+ w prawo - Kursor o słowo w prawo", "  Ctrl+ w lewo  - Kursor o słowo w lewo",
       "  w górę    - Przejście do poprzedniego pola", "  w dół    - Przejście do następnego pola",
       "Home      - Przejście do początku pola", "End      - Przejście do końca tekstu w polu",
       "Ctrl+Home    - Przejście do pierwszego pola", "Ctrl+End    - Przejście do ostatniego pola",
       "Ins      - Przełączenie trybu wstawiania/zamiany znaków"},
      {"Klawisze funkcyjne (klawisze edycyjne):"},
      {"Del      - Usunięcie znaku na kursorze", "BackSpace    - Usunięcie znaku przed kursorem",
       "Ctrl+Y    - Usunięcie wszystkich znaków na prawo od kursora", "Ctrl+U    - Odzyskuje początkową wartość pola"},
  });
  // The outer braces hold the groups and the inner ones the lines; here a single group gives one
  // rule above and one below.
  state.named["KLAWISZEDROPDOWNA"] = framed({{"Naciśnięcie klawisza spacji lub tabulacji na tym polu",
                                              "spowoduje wyświetlenie listy wartości dla tego pola.",
                                              "Należy przesunąc kursor na właściwą wartość",
                                              "i klawiszem Enter zatwierdzić wybór."}});
  state.named["KLAWISZEBUTTONA"] = framed({{"Naciśnięcie klawisza spacji lub Enter lub na tym polu",
                                            "spowoduje wykonanie związanej z nim akcji."}});
  state.named["KLAWISZEBOOLEANA"] = framed({{"Naciśnięcie klawisza spacji na tym polu",
                                             "włączy - [X] lub wyłączy - [ ] opcję dotyczącą tego pola."}});
  state.named["KLAWISZERADIO"] = framed({{"Naciśnięcie klawisza spacji na tym polu",
                                          "wybierze opcję dotyczącą tego pola."}});
}

}  // namespace gm::screen
