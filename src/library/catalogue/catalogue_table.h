// The open table of a catalogue number, and a scope that uses one: opened
// when no area holds it yet (and then closed again when the scope ends),
// left open otherwise, with the caller's current area, order and record
// given back at the end either way.
//
// Used by routines that read or write a table named by its catalogue number
// ("open it unless it is already open, and close it when this call opened
// it"). Acts on the current context's work areas; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "library/catalogue/catalogue.h"
#include "platform/table/area_scope.h"
#include "platform/table/table.h"

namespace gm::catalogue {

// The area the catalogue number is open in (its recorded area in free-area
// mode), or 0.
int areaOfTable(int number);

// The table of the catalogue number, or nullptr when it is not open.
table::Table* openedTable(int number);

class TableUse {
 public:
  // Opens the table in `mode` unless it is open already.
  TableUse(int number, std::string_view mode, const PrepareOptions& options = {});
  ~TableUse();
  TableUse(const TableUse&) = delete;
  TableUse& operator=(const TableUse&) = delete;

  // The table, or nullptr when it could not be opened.
  table::Table* get() const { return table_; }
  explicit operator bool() const { return table_ != nullptr; }
  table::Table& operator*() const { return *table_; }
  table::Table* operator->() const { return table_; }
  // Whether this scope opened it (and will close it).
  bool openedHere() const { return openedHere_; }

 private:
  std::optional<table::SavedAreaState> saved_;
  int number_;
  table::Table* table_ = nullptr;
  bool openedHere_ = false;
};

}  // namespace gm::catalogue
