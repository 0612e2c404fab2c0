// The records of one catalogue table that belong to a product or a stock
// card - found by the prefix of an order's key, locked together, then
// blanked and deleted or given a new key field - for the changes that
// must reach every table that refers to a card (its deletion, its
// product's new index).
//
// The table is opened through the catalogue unless it is open (TableUse);
// locks go through the lock loop without the final question and keep the
// table's other locks; release() (and the destructor) gives them all back.
// Keys are padded per table to the width of its own key field. A change
// that touches several tables (or one table under several keys) keeps them
// in one RelatedTables. One thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "library/catalogue/catalogue_table.h"

namespace gm::cards {

class RelatedRecords {
 public:
  explicit RelatedRecords(int tableNumber);
  ~RelatedRecords();
  RelatedRecords(const RelatedRecords&) = delete;
  RelatedRecords& operator=(const RelatedRecords&) = delete;

  bool valid() const { return static_cast<bool>(use_); }
  table::Table& table() const { return *use_; }
  // The field's text padded to the field's width in this table.
  std::string padded(std::string_view field, std::string_view text) const;

  // The record numbers whose key in `order` begins with `prefix`.
  std::vector<std::uint32_t> find(int order, const std::string& prefix) const;
  // Locks every record (keeping the locks already held); false, with
  // none of this call's locks left, when one could not be had.
  bool lock(const std::vector<std::uint32_t>& recnos);
  // Blanks and deletes the records, or sets a text field of each; the
  // caller holds their locks.
  void erase(const std::vector<std::uint32_t>& recnos);
  void assign(const std::vector<std::uint32_t>& recnos, std::string_view field, std::string_view text);
  void release();

 private:
  catalogue::TableUse use_;
  std::vector<std::uint32_t> locked_;
};

// The tables one change works on, each opened once (two scopes over one
// table would close it under each other); closed in the reverse order of
// their opening, after their locks are released.
class RelatedTables {
 public:
  RelatedTables() = default;
  ~RelatedTables();
  RelatedTables(const RelatedTables&) = delete;
  RelatedTables& operator=(const RelatedTables&) = delete;

  // The table's records, or nullptr when it does not open.
  RelatedRecords* get(int tableNumber);

 private:
  std::vector<std::pair<int, std::unique_ptr<RelatedRecords>>> tables_;
};

}  // namespace gm::cards
