/*
 * Looks a field's value up in a table, either through an index order or by scanning with a key
 * block. Both checks go through findMatches, which leaves the table on the first record found, so
 * they note the current record number beforehand and settle the final position themselves. The
 * order guard lives in an inner block: the order is back before the last goTo and before a message
 * appears. The registered functions take the value from a form field, pass it through an optional
 * block and hand it to the checks.
 */
#include "library/screen/table_checks.h"

#include <optional>

#include "library/screen/field_checks.h"
#include "library/screen/form_objects.h"
#include "library/screen/form_reader.h"
#include "platform/codepage/unicode.h"
#include "library/screen/kit_support.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/operators.h"

namespace gm::screen {

namespace {

using console::Console;
using xbase::Value;

// Whether the order key of the current record holds the value, as a seek
// finds it (a text key beginning with the text).
bool orderKeyHolds(table::Table& table, const Value& value) {
  // The text "12" is held by the key "1234"; a pair that is not two texts must be exactly equal.
  const Value key = table.keyValue();
  if (key.isText() && value.isText()) return key.str().starts_with(value.str());
  return xbase::opExactEqual(key, value);
}

// The records holding the value: the first found and whether a second
// one exists; the table is left on the first.
struct Matches {
  std::optional<std::uint32_t> first;
  bool second = false;
};

// The type of `finder` selects the way: a number sets that order and seeks, a block is evaluated
// on each record, and for other types nothing is found. `skipped` counts only in the scan.
Matches findMatches(table::Table& table, const Value& value, const Value& finder, std::uint32_t skipped) {
  Matches matches;
  const auto note = [&](std::uint32_t recno) {
    if (!matches.first) matches.first = recno;
    else matches.second = true;
  };
  if (finder.isNumber()) {
    table.setOrder(static_cast<int>(finder.num()));
    if (!table.seek(value, false, false)) return matches;
    const std::uint32_t first = table.recno();
    note(first);
    table.skip(1);
    // Records with equal keys are neighbours in an order, so looking at one record after the first
    // is enough to know of a second.
    if (!table.eof() && orderKeyHolds(table, value)) note(table.recno());
    table.goTo(first);
    return matches;
  }
  if (!finder.isBlock()) return matches;
  for (table.first(); !table.eof(); table.skip(1))
    if (table.recno() != skipped && xbase::opExactEqual(xbase::evalBlock(finder), value)) note(table.recno());
  // The scan ends past the last record, so the first match has to be made current again.
  if (matches.first) table.goTo(*matches.first);
  return matches;
}

}  // namespace

bool checkUnique(Console& console, table::Table& table, const Value& value, bool adding, const Value& finder) {
  const std::uint32_t current = table.recno();
  bool repeated = false;
  {
    const OrderGuard order(table);
    const Matches matches = findMatches(table, value, finder, finder.isBlock() && !adding ? current : 0);
    // When record 7 is edited, an order seek that finds only 7 is no repeat, but finding 5 first,
    // or 7 and then another, is. The scan has already skipped 7.
    repeated = matches.first && (adding || *matches.first != current || matches.second);
  }
  table.goTo(current);
  return repeated ? refuse(console, codepage::pl852("Powtórzenie wartości pola!")) : true;
}

bool checkExists(Console& console, table::Table& table, const Value& value, const Value& finder, const Value& message) {
  const std::uint32_t current = table.recno();
  std::optional<std::uint32_t> found;
  {
    const OrderGuard order(table);
    found = findMatches(table, value, finder, 0).first;
  }
  if (found) {
    table.goTo(*found);
    return true;
  }
  table.goTo(current);
  if (message.isText()) return refuse(console, message.str());
  if (message.isBlock()) {
    Value argument = value;
    return refuse(console, xbase::evalBlock(message, std::span<Value>(&argument, 1)).strOr(""));
  }
  std::string shown = value.isText() ? value.str() : std::string();
  shown.erase(shown.find_last_not_of(' ') + 1);
  // A text of blanks only is emptied by the line before; the search then gives npos, which min
  // cuts to the size 0, as erase would throw on a larger start.
  shown.erase(0, std::min(shown.find_first_not_of(' '), shown.size()));
  return refuse(console, "Brak " + shown);
}

void registerTableCheckFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  // The field is the one given in the first argument, else the active one. Without a field or
  // console there is no result, and both functions then answer .T., letting the entry pass.
  const auto prepare = [](xbase::Args& a, const Value& transform) -> std::optional<std::pair<Console*, Value>> {
    Console* console = console::currentConsole();
    FormField* field = fieldOf(a[0]);
    if (field == nullptr) field = activeField();
    if (console == nullptr || field == nullptr) return std::nullopt;
    Value value = field->get->value();
    if (transform.isBlock()) value = xbase::evalBlock(transform, std::span<Value>(&value, 1));
    return std::make_pair(console, value);
  };
  table.add("NKONTRD", [prepare](xbase::Args& a) {
    table::Table* current = xbase::context().extension<table::WorkAreas>().currentTable();
    const auto ready = prepare(a, a[3]);
    if (!ready || current == nullptr) return Value(true);
    return Value(checkUnique(*ready->first, *current, ready->second, a[1].logicalOr(false), a[2]));
  }, Reach::Program);
  table.add("NKONTRR", [prepare](xbase::Args& a) {
    table::Table* current = xbase::context().extension<table::WorkAreas>().currentTable();
    const auto ready = prepare(a, a[2]);
    if (!ready || current == nullptr) return Value(true);
    return Value(checkExists(*ready->first, *current, ready->second, a[1], a[3]));
  }, Reach::Program);
}

}  // namespace gm::screen
