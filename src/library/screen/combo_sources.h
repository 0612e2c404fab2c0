// The two kinds of combo source (combo_lists.h): a table, on the current
// work area, and the rows of an array.
//
// Table: the variable's value is sought (after the prefix) in the display
// order; a typed code is sought in the list order (after the prefix when
// asked) and must match the code block's text; the list is the records
// whose list-order key begins with the prefix. The key, code and
// description blocks are evaluated on the record. Every call puts the
// table's order and record back.
//
// Array: each row is an array; the value of row i is the value column's
// cell (or element i of a separate value array), matched with "="; its
// code is the code column's cell; the description block gets the value;
// the list shows the browse columns (the code column when none is given)
// one row below the field. The table and the rows must outlive the source.
#pragma once

#include <vector>

#include "library/screen/combo_lists.h"
#include "platform/table/table.h"

namespace gm::screen {

struct TableComboBlocks {
  xbase::Value key;
  xbase::Value code;
  xbase::Value description;
};

class TableComboSource final : public ComboSource {
 public:
  TableComboSource(table::Table& table, TableComboBlocks blocks, int displayOrder, int listOrder, std::string prefix,
                   bool prefixInSeek)
      : table_(table), blocks_(std::move(blocks)), displayOrder_(displayOrder), listOrder_(listOrder),
        prefix_(std::move(prefix)), prefixInSeek_(prefixInSeek) {}

  std::optional<std::string> codeOf(const xbase::Value& value) override;
  std::optional<xbase::Value> valueOfCode(std::string_view code) override;
  std::optional<xbase::Value> firstValue() override;
  std::string describe(const xbase::Value& value) override;
  std::optional<xbase::Value> choose(console::Console& console, FormField& field, std::string_view typed) override;

 private:
  bool seekValue(const xbase::Value& value);

  table::Table& table_;
  TableComboBlocks blocks_;
  int displayOrder_;
  int listOrder_;
  std::string prefix_;
  bool prefixInSeek_;
};

struct ArrayComboColumns {
  int valueColumn = 0;      // 1-based; 0 when `values` is given
  xbase::Value values;      // a separate value array, or NIL
  int codeColumn = 1;
  std::vector<int> browseColumns;
};

class ArrayComboSource final : public ComboSource {
 public:
  ArrayComboSource(const xbase::ValueList& rows, ArrayComboColumns columns, xbase::Value descriptionBlock,
                   std::string prefix)
      : rows_(rows), columns_(std::move(columns)), description_(std::move(descriptionBlock)),
        prefix_(std::move(prefix)) {}

  std::optional<std::string> codeOf(const xbase::Value& value) override;
  std::optional<xbase::Value> valueOfCode(std::string_view code) override;
  std::optional<xbase::Value> firstValue() override;
  std::string describe(const xbase::Value& value) override;
  std::optional<xbase::Value> choose(console::Console& console, FormField& field, std::string_view typed) override;

 private:
  xbase::Value valueOfRow(std::size_t row) const;
  std::string cell(std::size_t row, int column) const;
  std::optional<std::size_t> rowOfValue(const xbase::Value& value) const;

  const xbase::ValueList& rows_;
  ArrayComboColumns columns_;
  xbase::Value description_;
  std::string prefix_;
};

}  // namespace gm::screen
