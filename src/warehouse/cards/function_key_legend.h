// PODPKFUN: the legend of function keys ("KLAWISZE FUNKCYJNE") of the
// register in use - the card family's registers ("k": cards, lots,
// reservations, customers, stocktaking, repricing, product history) and
// the document registers ("o") - stored as the help page
// "KLAWISZEFUNKCYJNE" that F1 shows.
//
// legendText() is a pure function of what the register is and what the
// session allows; the registered PODPKFUN reads those from the session.
// One thread.
#pragma once

#include <string>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

struct LegendSubject {
  char family = 'k';          // 'k' card family, 'o' documents
  std::string kind{};         // A_ZB: "KA", "KMP", "KMR", "KL", "KH", "IW", "PC", "HP"
  std::string table{};        // AKC: "KC" product card, "KM" stock card
  std::string suffix{};       // NT: "DN" the document header register
  bool lots = false;          // valuation "R"
  bool openingBalance = false;
  bool archiving = false;     // MEMARCH "T"
  bool closing = false;       // stocktaking or repricing being closed (A_DO in "BL RE")
  bool rightLevel4 = false;
  std::string documentSet{};  // RODZ_DOK: "D" working, "O" approved
  bool kindChosen = false;    // WYB_DOK not "**"
  bool archiveShown = false;  // the approved set's archive in view
};

// The legend's text, lines ending in CR LF.
std::string legendText(const LegendSubject& subject);

// PODPKFUN(kind).
void registerFunctionKeyLegendFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
