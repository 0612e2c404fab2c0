// The lines of the JPK_MAG file (variant 1, schema version 1-0): the head
// and the subject, the warehouse, and per kind of document (PZ, WZ, RW,
// MM) the document elements, the position elements and the control
// element. One element or tag per line, every line ending in CR LF; every
// element's content goes through the text conversion of jpk_text.h.
//
// The functions append to a text that the caller writes out (jpk_file.h),
// so a file of any size passes through a small buffer. The facts are the
// module's PL852 texts as the tables and the dialogs hold them. Called by
// the export (jpk_export.h). Pure functions; safe from any thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/xbase/date.h"

namespace gm::jpk {

inline constexpr std::string_view kTargetNamespace = "http://jpk.mf.gov.pl/wzor/2016/03/09/03093/";

// The company answers of the dialog, as typed.
struct Subject {
  std::string nip, name, regon;
  std::string country = "PL";
  std::string voivodeship, county, commune, street, house, flat, city, postalCode, postOffice;
  std::string taxOffice;  // four digits
  bool correction = false;
};

struct Stamp {
  xbase::Date day;
  int hour = 0, minute = 0, second = 0;
};

// Rows 1 to 30: the declaration, the root's start tag, the head and the subject.
void appendHead(std::string& out, const Subject& subject, xbase::Date from, xbase::Date to, const Stamp& created);

// Row 31: the warehouse code as entered (its full width), a blank and its
// name, the whole trimmed.
void appendWarehouse(std::string& out, std::string_view code, std::string_view name);

// The start tag of a kind's group ("tns:PZ").
void appendGroupStart(std::string& out, std::string_view kind);

struct DocumentFacts {
  std::string number;  // NRDOK
  xbase::Date date;    // DATAD
  double value = 0;    // the sum of its positions' rounded values
  std::string partner;           // PZ supplier, WZ receiver: the joined customer name
  std::string from, to;          // MM: MAGAZYN and MAG1
  std::string invoice;           // NRFAKTURY
};
void appendDocument(std::string& out, std::string_view kind, const DocumentFacts& document);

struct PositionFacts {
  std::string number;                 // NRDOK
  std::string index;                  // SWW
  const std::string* name = nullptr;  // the product's NAZWA, when it is found (the caller keeps it)
  double quantity = 0, price = 0;     // ILOSC, CENA
  std::string unit;                   // JEDNW
};
void appendPosition(std::string& out, std::string_view kind, const PositionFacts& position, int quantityDecimals);

// The control element and the end of the group.
void appendGroupEnd(std::string& out, std::string_view kind, long count, double sum);

// Row 52.
void appendEnd(std::string& out);

// ZAPLJPK's lines: a tag alone ("<name>", the name may carry attributes;
// "/name" gives an end tag), or an element with the converted content.
void appendTag(std::string& out, std::string_view name);
void appendElement(std::string& out, std::string_view name, std::string_view content);

// A position's value: quantity x price rounded to two decimals.
double positionValue(double quantity, double price);

}  // namespace gm::jpk
