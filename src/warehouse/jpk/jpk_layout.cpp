/*
 * Builds the file's XML as text appended to the caller's string, without touching a file or a
 * table. The calls must come in file order: head, warehouse line, then for each kind the start
 * tag, documents, positions and group end, and last the closing tag. What one function opens
 * another may close: appendHead opens the root that appendEnd ends, and appendGroupStart the group
 * that appendGroupEnd ends. Element contents pass through appendXmlText, while names are written
 * as given.
 */
#include "warehouse/jpk/jpk_layout.h"

#include <cstdio>

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/rounding.h"
#include "warehouse/jpk/jpk_text.h"

namespace gm::jpk {
namespace {

using catalogue::trimmed;

constexpr std::string_view kEol = "\r\n";

void line(std::string& out, std::string_view text) {
  out += text;
  out += kEol;
}

// A tag alone: "<name>" (the name may carry attributes) or "</name>".
void tag(std::string& out, std::string_view name) {
  out += '<';
  out += name;
  out += '>';
  out += kEol;
}

// The end tag names the element without the attributes its start tag has.
void element(std::string& out, std::string_view name, std::string_view value) {
  out += '<';
  out += name;
  out += '>';
  appendXmlText(out, value);
  out += "</";
  // With no blank in the name, find gives npos and the whole name is used; a name with attributes
  // is cut at its first blank.
  out += name.substr(0, name.find(' '));
  out += '>';
  out += kEol;
}

void elementUnlessEmpty(std::string& out, std::string_view name, std::string_view value) {
  if (!value.empty()) element(out, name, value);
}

std::string joined(std::string_view a, std::string_view b) { return std::string(a) + std::string(b); }

}  // namespace

void appendTag(std::string& out, std::string_view name) { tag(out, name); }

void appendElement(std::string& out, std::string_view name, std::string_view content) { element(out, name, content); }

// The one rounding rule for values: the position elements and the document sums both use it, so
// they work from the same amounts. A quantity of 0.333 at 1.00 gives 0.33.
double positionValue(double quantity, double price) { return xbase::xround(quantity * price, 2); }

void appendHead(std::string& out, const Subject& s, xbase::Date from, xbase::Date to, const Stamp& created) {
  line(out, R"(<?xml version="1.0" encoding="UTF-8"?>)");
  line(out, joined(joined(R"(<tns:JPK xmlns:tns=")", kTargetNamespace),
                   R"(" xmlns:etd="http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2016/01/25/eD/DefinicjeTypy/")"
                   R"( xmlns:kck="http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2013/05/23/eD/KodyCECHKRAJOW/")"
                   R"( xmlns:schemaLocation="http://jpk.mf.gov.pl/wzor/2016/03/09/03093/Schemat_JPK_MAG(1)_v1-0.xsd">)"));
  tag(out, "tns:Naglowek");
  // The delimiter x is needed because the text itself contains a parenthesis followed by a quote,
  // which would end a plain raw string.
  line(out, R"x(<tns:KodFormularza kodSystemowy="JPK_MAG (1)" wersjaSchemy="1-0">JPK_MAG</tns:KodFormularza>)x");
  element(out, "tns:WariantFormularza", "1");
  element(out, "tns:CelZlozenia", s.correction ? "2" : "1");
  char stamp[32];
  // Two digits each, so 9:05:03 becomes T09:05:03, joined directly to the day's text.
  std::snprintf(stamp, sizeof stamp, "T%02d:%02d:%02d", created.hour, created.minute, created.second);
  element(out, "tns:DataWytworzeniaJPK", dateText(created.day) + stamp);
  element(out, "tns:DataOd", dateText(from));
  element(out, "tns:DataDo", dateText(to));
  element(out, "tns:DomyslnyKodWaluty", "PLN");
  element(out, "tns:KodUrzedu", s.taxOffice);
  tag(out, "/tns:Naglowek");
  tag(out, "tns:Podmiot1");
  tag(out, "tns:IdentyfikatorPodmiotu");
  element(out, "etd:NIP", trimmed(withoutHyphens(s.nip)));
  element(out, "etd:PelnaNazwa", trimmed(s.name));
  // The identifier is optional in the file and an empty one is not valid.
  elementUnlessEmpty(out, "etd:REGON", trimmed(withoutHyphens(s.regon)));
  tag(out, "/tns:IdentyfikatorPodmiotu");
  tag(out, "tns:AdresPodmiotu");
  element(out, "etd:KodKraju", s.country);
  elementUnlessEmpty(out, "etd:Wojewodztwo", trimmed(s.voivodeship));
  elementUnlessEmpty(out, "etd:Powiat", trimmed(s.county));
  elementUnlessEmpty(out, "etd:Gmina", trimmed(s.commune));
  elementUnlessEmpty(out, "etd:Ulica", trimmed(s.street));
  // Unlike the optional parts of the address, the house number is written even when blank; so are
  // the city, the postal code and the post office.
  element(out, "etd:NrDomu", trimmed(s.house));
  elementUnlessEmpty(out, "etd:NrLokalu", trimmed(s.flat));
  element(out, "etd:Miejscowosc", trimmed(s.city));
  element(out, "etd:KodPocztowy", trimmed(s.postalCode));
  element(out, "etd:Poczta", trimmed(s.postOffice));
  tag(out, "/tns:AdresPodmiotu");
  tag(out, "/tns:Podmiot1");
}

void appendWarehouse(std::string& out, std::string_view code, std::string_view name) {
  element(out, "tns:Magazyn", trimmed(joined(joined(code, " "), name)));
}

void appendGroupStart(std::string& out, std::string_view kind) { tag(out, joined("tns:", kind)); }

void appendDocument(std::string& out, std::string_view kind, const DocumentFacts& d) {
  const std::string k(kind);
  // The elements inside carry no prefix. Declaring the target namespace as the default here puts
  // them in the same namespace as the tns: elements around them. The end tag is built separately,
  // without the attribute.
  tag(out, k + "Wartosc xmlns=\"" + std::string(kTargetNamespace) + "\"");
  element(out, "Numer" + k, d.number);
  element(out, "Data" + k, dateText(d.date));
  element(out, "Wartosc" + k, amountText(d.value));
  // One stored date serves both date elements: for PZ the second is DataOtrzymaniaPZ, for WZ it is
  // DataWydaniaWZ.
  element(out, k == "PZ" ? "DataOtrzymaniaPZ" : "DataWydania" + k, dateText(d.date));
  if (k == "PZ") elementUnlessEmpty(out, "Dostawca", d.partner);
  if (k == "WZ") elementUnlessEmpty(out, "OdbiorcaWZ", d.partner);
  if (k == "MM") {
    element(out, "SkadMM", trimmed(d.from));
    element(out, "DokadMM", trimmed(d.to));
  }
  elementUnlessEmpty(out, "NumerFa" + k, trimmed(d.invoice));
  tag(out, "/" + k + "Wartosc");
}

void appendPosition(std::string& out, std::string_view kind, const PositionFacts& p, int quantityDecimals) {
  const std::string k(kind);
  tag(out, k + "Wiersz xmlns=\"" + std::string(kTargetNamespace) + "\"");
  element(out, "Numer2" + k, p.number);
  element(out, "KodTowaru" + k, p.index);
  // Null stands for a product not found; the name is then left out, while its code is still
  // written.
  if (p.name) element(out, "NazwaTowaru" + k, *p.name);
  element(out, k == "PZ" ? "IloscPrzyjetaPZ" : "IloscWydana" + k, quantityText(p.quantity, quantityDecimals));
  element(out, "JednostkaMiary" + k, p.unit);
  element(out, "CenaJedn" + k, amountText(p.price));
  element(out, "WartoscPozycji" + k, amountText(positionValue(p.quantity, p.price)));
  tag(out, "/" + k + "Wiersz");
}

void appendGroupEnd(std::string& out, std::string_view kind, long count, double sum) {
  const std::string k(kind);
  // The control block comes first and the last tag closes the whole group, so this call must
  // follow the kind's last position.
  tag(out, "tns:" + k + "Ctrl");
  element(out, "tns:Liczba" + k, std::to_string(count));
  element(out, "tns:Suma" + k, amountText(sum));
  tag(out, "/tns:" + k + "Ctrl");
  tag(out, "/tns:" + k);
}

void appendEnd(std::string& out) { tag(out, "/tns:JPK"); }

}  // namespace gm::jpk
