// The pieces the suite's catalogue sections are made of: the module group
// of each table (which decides its section and its default directory), the
// descriptor builder, the full descriptors of the tables this module opens
// (one function per group) and the one-row descriptors of the rest.
//
// Internal to the suite sections (suite_tables*.cpp). Builders read the
// current context's memory variables and payment-kind lists; not
// thread-safe.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "library/catalogue/table_descriptor.h"

namespace gm::catalogue {

enum class SuiteGroup {
  Customers,
  Invoicing,
  Contracts,
  Payments,
  Finance,
  Personnel,
  PriceLists,
  Corrections,
  Production,
  RevenueBook,
  Mileage,
  FixedAssets,
  EquipmentBook
};

struct SuiteFile {
  int number = 0;
  std::string alias;
  std::string file;
  std::optional<std::string> dataClass;
  SuiteGroup group = SuiteGroup::Customers;
};

// A descriptor with the group's default directory and no directory variable.
TableDescriptor suiteTable(SuiteFile file, std::vector<IndexEntry> indexes, std::vector<FieldPattern> fields = {});

// The full descriptors, by group; none for a number the group does not
// describe in full.
std::optional<TableDescriptor> customerTable(int number);
std::optional<TableDescriptor> invoicingTable(int number);
std::optional<TableDescriptor> contractTable(int number);
std::optional<TableDescriptor> paymentTable(int number);
std::optional<TableDescriptor> financeTable(int number);
std::optional<TableDescriptor> personnelTable(int number);

// The one-row descriptor of the group's number (the first when several
// rows share it), or none.
std::optional<TableDescriptor> listedTable(SuiteGroup group, int number);

}  // namespace gm::catalogue
