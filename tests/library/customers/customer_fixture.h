// A session for the customer register's tests: the test data set with the
// customer tables made (customer_tables.h), the output library's functions
// registered, and every class the customer
// and settlement tables use pointed at the data set's directory, a user of
// rights level 1 logged in to the warehouse module, a headless console
// with the real dialogs, and helpers to add records, script keys and take
// screen snapshots (at the script's snapshot marks, while a form or menu waits).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "library/customers/customer_record.h"
#include "library/screen/alert.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "support/data_set_builder.h"

namespace gm::customers::test {

class CustomerTest : public ::testing::Test {
 protected:
  static constexpr int kSnapshot = console::HeadlessBackend::kMarker;

  CustomerTest();
  ~CustomerTest() override;

  // A customer of the symbol with the fields `fill` sets (padded by the table).
  void customer(std::string symbol, const std::function<void(Customer&)>& fill = {});
  // Every customer in record order.
  std::vector<Customer> customers() { return set.records<Customer>(kCustomersTable); }

  void keys(std::initializer_list<int> codes);
  void type(std::string_view utf8);
  // The screen as UTF-8 rows, taken at each snapshot mark.
  const std::vector<std::string>& snapshots() const { return snapshots_; }
  bool shown(std::string_view utf8) const;
  std::string screenText() const;
  console::HeadlessBackend& script() { return static_cast<console::HeadlessBackend&>(console_.backend()); }
  console::Console& console() { return console_; }
  // The texts the dialogs showed, as UTF-8.
  std::vector<std::string> messages() const;

  testing::DataSetBuilder set;

 private:
  // The real dialogs, with every text shown kept.
  class RecordingPort final : public xbase::DialogPort {
   public:
    explicit RecordingPort(console::Console& console) : dialogs_(console) {}
    int alert(std::string_view text, const std::vector<std::string>& options) override {
      shown.emplace_back(text);
      return dialogs_.alert(text, options);
    }
    std::vector<std::string> shown;

   private:
    screen::ScreenDialogPort dialogs_;
  };

  console::Console console_;
  console::ConsoleScope consoleScope_{console_};
  RecordingPort port_{console_};
  std::vector<std::string> snapshots_;
};

}  // namespace gm::customers::test
