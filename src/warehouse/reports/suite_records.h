// The records the document reports read from the tables of the other
// modules of the suite: a sales invoice's issuing user (catalogue 36), an
// entry of a customer team (19) and a settlement document (65). Only the
// fields the reports read.
#pragma once

#include <string>

namespace gm::reports {

struct SettlementRecord {
  std::string kind, number;
  double value = 0, settled = 0;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("RODZAJ", r.kind);
    f("DOKUMENT", r.number);
    f("WARTOSC", r.value);
    f("ROZLICZONE", r.settled);
  }
};

struct InvoiceRecord {
  std::string invoice, issuer;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("FAKTURA", r.invoice);
    f("NR_UZYTK", r.issuer);
  }
};

struct TeamRecord {
  std::string team, user;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("TEAM", r.team);
    f("NR_UZYTK", r.user);
  }
};

}  // namespace gm::reports
