/*
 * Checks how the printer chosen for a report is kept, found again and cleared. The choice goes to
 * the user's settings under the report's identity plus the data set number, with an entry lacking
 * the number as fallback for reading, and to an INI file when the settings refuse the key. The
 * fixture loads the definitions and sets data set 3 before each test, since the key depends on it.
 */
#include "library/session/report_printer_choice.h"

#include <gtest/gtest.h>

#include "parameter_store_fixture.h"
#include "platform/native/registry.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/serialise.h"

namespace gm::session {
namespace {

xbase::Value printerRecord(const char* name) { return xbase::Value::makeArray({xbase::Value(name), xbase::Value(2)}); }

std::string printerName(const xbase::Value& record) { return record.isArray() ? record.array()[0].str() : "<none>"; }

class ReportPrinterChoice : public ParameterStoreTest {
 protected:
  ReportPrinterChoice() {
    store().initDefinitions();
    store().site.dataSet = "3";
  }
};

TEST_F(ReportPrinterChoice, ChoiceIsKeptPerDataSetAndAnOlderChoiceWithoutNumberIsFound) {
  ASSERT_TRUE(writeReportPrinter("ZEST11", printerRecord("HP")));
  // The data set number is appended to the identity, so ZEST11 in set 3 is stored under ZEST113.
  EXPECT_EQ(native::registry::read("HKCU\\Software\\RUVIZIZ\\ZEST113\\").str(), xbase::a2s(printerRecord("HP")));
  xbase::Value found;
  ASSERT_TRUE(readReportPrinter("ZEST11", found));
  EXPECT_EQ(printerName(found), "HP");

  store().site.dataSet = "4";
  EXPECT_FALSE(readReportPrinter("ZEST11", found));
  // An entry without a number serves any data set that has no choice of its own.
  ASSERT_TRUE(native::registry::write("HKCU\\Software\\RUVIZIZ\\ZEST11\\", xbase::Value(xbase::a2s(printerRecord("OLD")))));
  ASSERT_TRUE(readReportPrinter("ZEST11", found));
  EXPECT_EQ(printerName(found), "OLD");

  store().site.dataSet = "3";
  // Clearing removes one layer at a time: first ZEST113, which uncovers the older entry, then
  // ZEST11 itself, and a third call finds nothing and returns false.
  EXPECT_TRUE(clearReportPrinter("ZEST11"));
  ASSERT_TRUE(readReportPrinter("ZEST11", found));
  EXPECT_EQ(printerName(found), "OLD");
  EXPECT_TRUE(clearReportPrinter("ZEST11"));
  EXPECT_FALSE(readReportPrinter("ZEST11", found));
  EXPECT_FALSE(clearReportPrinter("ZEST11"));
}

TEST_F(ReportPrinterChoice, RecordEndingInAnEmptyTextReadsBack) {
  // A printer record's last field (the PDF folder) is usually empty, so its
  // typed text ends in a blank of its own.
  const xbase::Value record = xbase::Value::makeArray({xbase::Value("HP"), xbase::Value("")});
  // The stored text ends in "C0 ", and trimming that blank would damage the empty last field.
  ASSERT_TRUE(writeReportPrinter("ZEST12", record));
  xbase::Value found;
  ASSERT_TRUE(readReportPrinter("ZEST12", found));
  EXPECT_EQ(found.array()[1].str(), "");
}

TEST_F(ReportPrinterChoice, LongIdentityKeepsItsLastCharacters) {
  const std::string identity = std::string(300, 'R') + "END";
  ASSERT_TRUE(writeReportPrinter(identity, printerRecord("HP")));
  // The front is cut, not the end: of 303 characters the last 254 remain, and the set number
  // brings the key to 255.
  const std::string key = std::string(251, 'R') + "END3";
  EXPECT_TRUE(native::registry::keyExists("HKCU\\Software\\RUVIZIZ\\" + key + "\\"));
}

TEST_F(ReportPrinterChoice, FailedSettingsWriteFallsBackToTheIniFile) {
  const std::string identity = ".WYDRUK";  // not a valid key name
  ASSERT_TRUE(writeReportPrinter(identity, printerRecord("PDF")));
  // The write still reports success, and the INI entry carries the identity without a data set
  // number.
  EXPECT_TRUE(contains("WPRNRAP.INI", "[ZESTAWIENIE-DRUKARKA]\r\n.WYDRUK=" + xbase::a2s(printerRecord("PDF"))));
  xbase::Value found;
  ASSERT_TRUE(readReportPrinter(identity, found));
  EXPECT_EQ(printerName(found), "PDF");
  EXPECT_TRUE(clearReportPrinter(identity));
  EXPECT_FALSE(readReportPrinter(identity, found));
}

TEST_F(ReportPrinterChoice, FunctionsByNameReturnTheRecordByReference) {
  xbase::FunctionTable table;
  registerReportPrinterFunctions(table);
  EXPECT_TRUE(table.call("WRITEPRNTORAP", {xbase::Value("R1"), printerRecord("HP")}).logical());
  // The record comes back in the second argument, so the list needs a name to be read after the
  // call.
  xbase::ValueList args{xbase::Value("R1"), xbase::Value()};
  EXPECT_TRUE(table.call("READPRNTORAP", std::span<xbase::Value>(args)).logical());
  EXPECT_EQ(printerName(args[1]), "HP");
  EXPECT_TRUE(table.call("CLEARPRNTORAP", {xbase::Value("R1")}).logical());
}

}  // namespace
}  // namespace gm::session
