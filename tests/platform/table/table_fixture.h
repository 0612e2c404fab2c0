// Shared set-up of the table engine's tests: a temporary directory, a
// session context installed for the test, its work areas, and helpers that
// create a table from a field list and fill records.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "support/temp_dir.h"

namespace gm::table::testing {

class TableTest : public ::testing::Test {
 protected:
  WorkAreas& areas() { return ctx_.extension<WorkAreas>(); }

  // Creates the table in the test directory and opens it in the current
  // area (exclusively unless told otherwise).
  Table& create(const std::string& name, const FieldList& fields, bool exclusive = true) {
    WorkAreas::createTable(dir_.file(name), fields);
    return open(name, exclusive);
  }
  Table& open(const std::string& name, bool exclusive = true, const std::string& alias = {}) {
    OpenOptions options;
    options.path = dir_.file(name);
    options.exclusive = exclusive;
    options.alias = alias;
    EXPECT_TRUE(areas().use(options));
    return areas().requireCurrent();
  }
  // Appends a record with the values in field order.
  static void add(Table& t, std::initializer_list<xbase::Value> values) {
    ASSERT_TRUE(t.appendBlank());
    int i = 0;
    for (const xbase::Value& v : values) t.setField(i++, v);
    if (t.shared()) t.unlockAll();
  }
  // The text of field `index` of every record visited from the top.
  static std::vector<std::string> column(Table& t, int index) {
    std::vector<std::string> out;
    for (t.first(); t.valid(); t.next()) out.push_back(t.field(index).str());
    return out;
  }
  std::string file(const std::string& name) const { return dir_.file(name); }
  // An order of the test directory with further INDEX ON options set.
  OrderSpec order(const std::string& name, const std::string& key, const std::function<void(OrderSpec&)>& options) const {
    OrderSpec spec(file(name), key);
    options(spec);
    return spec;
  }

  gm::testing::TempDir dir_;
  xbase::Context ctx_;
  xbase::ContextScope scope_{ctx_};
};

}  // namespace gm::table::testing
