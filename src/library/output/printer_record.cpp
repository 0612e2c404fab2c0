/*
 * Maps the printer record between typed C++ members and the numbered fields of its stored array.
 * field() reads and setField() writes by number, and toValue() and fromValue() are loops over
 * these two, so both switches must give a number the same member or a saved record reads back
 * changed. Type checks sit in the small setters, which leave the member alone on a mismatch; a
 * damaged stored value therefore falls back to the new record's value.
 */
#include "library/output/printer_record.h"

#include <cmath>

namespace gm::output {
namespace {

using xbase::Value;

bool setText(std::string& field, const Value& value) {
  if (!value.isText()) return false;
  field = value.str();
  return true;
}

bool setNumber(int& field, const Value& value) {
  if (!value.isNumber()) return false;
  // A fraction is cut toward zero, so 12.7 is stored as 12.
  field = static_cast<int>(value.num());
  return true;
}

bool setLogical(bool& field, const Value& value) {
  if (!value.isLogical()) return false;
  field = value.logical();
  return true;
}

}  // namespace

Value PrinterRecord::field(int n) const {
  switch (n) {
    case 1: return Value(target);
    case 2: return Value(driver);
    case 3: return Value(pageLength);
    case 4: return Value(pageWidth);
    case 5: return Value(autoFeed);
    case 6: return Value(ejectAtEnd);
    case 7: return Value(codesEnabled);
    // Fields 8 to 10 map to indexes 0 to 2: field 9 is unused[1].
    case 8: case 9: case 10: return unused[static_cast<std::size_t>(n - 8)];
    case 11: return Value(listName);
    case 12: return Value(systemDefault);
    case 13: return Value(fontName);
    case 14: return Value(charset);
    case 15: return Value(fontSize);
    case 16: return Value(cpi);
    case 17: return Value(documentOpen);
    case 18: return Value(paperForm);
    case 19: return Value(landscape);
    case 20: return Value(quality);
    case 21: return Value(formFont);
    case 22: return Value(static_cast<int>(kind));
    // Fields 23 to 26 map to indexes 0 to 3: field 25, the top margin, is margins[2].
    case 23: case 24: case 25: case 26: return Value(margins[static_cast<std::size_t>(n - 23)]);
    case 27: return Value(pdfBoldFont);
    case 28: return Value(pdfItalicFont);
    case 29: return Value(pdfFolder);
    default: return Value();
  }
}

bool PrinterRecord::setField(int n, const Value& value) {
  switch (n) {
    case 1: return setText(target, value);
    case 2: return setText(driver, value);
    case 3: return setNumber(pageLength, value);
    case 4: return setNumber(pageWidth, value);
    case 5: return setLogical(autoFeed, value);
    case 6: return setLogical(ejectAtEnd, value);
    case 7: return setLogical(codesEnabled, value);
    // These slots take a value of any type, so what a stored record holds there survives a load
    // and save.
    case 8: case 9: case 10: unused[static_cast<std::size_t>(n - 8)] = value; return true;
    case 11: return setText(listName, value);
    case 12: return setLogical(systemDefault, value);
    case 13: return setText(fontName, value);
    case 14: return setNumber(charset, value);
    case 15: return setNumber(fontSize, value);
    case 16: return setNumber(cpi, value);
    case 17: return setLogical(documentOpen, value);
    case 18: return setNumber(paperForm, value);
    case 19: return setLogical(landscape, value);
    case 20: return setNumber(quality, value);
    case 21: return setText(formFont, value);
    case 22: {
      // The number goes through a local first, so 3 or -1 is refused before the cast and kind
      // keeps its old value.
      int number = 0;
      if (!setNumber(number, value) || number < 0 || number > 2) return false;
      kind = static_cast<PrinterKind>(number);
      return true;
    }
    case 23: case 24: case 25: case 26:
      if (!value.isNumber()) return false;
      // Unlike the int fields, a margin keeps its fraction.
      margins[static_cast<std::size_t>(n - 23)] = value.num();
      return true;
    case 27: return setText(pdfBoldFont, value);
    case 28: return setText(pdfItalicFont, value);
    case 29: return setText(pdfFolder, value);
    default: return false;
  }
}

Value PrinterRecord::toValue() const {
  xbase::ValueList fields;
  fields.reserve(kFields);
  for (int n = 1; n <= kFields; ++n) fields.push_back(field(n));
  return Value::makeArray(std::move(fields));
}

PrinterRecord PrinterRecord::fromValue(const Value& value) {
  PrinterRecord record;
  if (!value.isArray()) return record;
  const xbase::ValueList& fields = value.array();
  // A short array leaves the remaining members at their defaults, and entries past the 29th are
  // ignored. The result of setField is dropped on purpose: one entry of the wrong type costs only
  // that field.
  for (std::size_t i = 0; i < fields.size() && i < static_cast<std::size_t>(kFields); ++i) {
    record.setField(static_cast<int>(i) + 1, fields[i]);
  }
  // Runs after the loop because the stored value may have replaced the default of 10.
  if (record.cpi <= 0) record.cpi = 10;
  return record;
}

double PrinterRecord::printableInches() const {
  // For 80 characters at 12 per inch, 800 / 12 is 66.67, cut to 66, which gives 6.6 inches. The
  // test is needed here too, since setField accepts a cpi of 0.
  return cpi > 0 ? std::trunc(10.0 * pageWidth / cpi) / 10.0 : 0.0;
}

}  // namespace gm::output
