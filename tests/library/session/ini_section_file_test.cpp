/*
 * Exercises IniSectionFile, which reads a whole file on opening, answers by name or by position,
 * and writes the text back on close(). The mode given at opening decides whether a missing file is
 * created, whether old content is dropped and whether setValue() is accepted. Unlike the lookups
 * by name in IniFile, these tell upper and lower case apart. Structural faults are reported
 * through the dialog port, where the fixture records them.
 */
#include "library/session/ini_section_file.h"

#include <gtest/gtest.h>


#include "platform/codepage/unicode.h"
#include "platform/native/os_error.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/native/io_seam.h"
#include "support/fault_seam.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"
#include "support/scripted_dialogs.h"

namespace gm::session {
namespace {

using RecordingDialogs = gm::testing::ScriptedDialogs;

class IniSectionFileTest : public ::testing::Test {
 protected:
  IniSectionFileTest() { ctx_.setDialogPort(&dialogs_); }
  void put(const std::string& text) { gm::testing::writeFile(path_, text); }
  std::string content() const { return gm::testing::readFile(path_); }

  gm::testing::TempDir dir_;
  std::string path_ = dir_.file("EXCHANGE.INI");
  xbase::Context ctx_;
  xbase::ContextScope scope_{ctx_};
  RecordingDialogs dialogs_;
};

TEST_F(IniSectionFileTest, ReadsSectionsKeysExactlyAndCutsLongLines) {
  // "A=" and 252 letters make 254 characters, where the line is cut. The rest, "B=" and 44
  // letters, is then read as a line of its own, so section 2 has three parameters: A, B and Q.
  const std::string longLine = "A=" + std::string(252, 'a') + "B=" + std::string(44, 'b');
  put("; header\n[Head]\r\n\tNR = 12 \r\n  plain line\n[pos]\n" + longLine + "\r\n; note\nQ=1");
  IniSectionFile ini(path_, IniSectionFile::kReadOnly);
  ASSERT_TRUE(ini.isOpen());
  EXPECT_EQ(ini.sectionCount(), 2);
  EXPECT_EQ(ini.sectionName(1), "Head");
  EXPECT_EQ(ini.getValue("Head", "NR", "-"), "12");
  EXPECT_EQ(ini.getValue("HEAD", "NR", "-"), "-");
  EXPECT_EQ(ini.getValue("Head", "nr", "-"), "-");
  EXPECT_EQ(ini.parameterCount(2), 3);
  EXPECT_EQ(ini.parameterValue(2, 1), std::string(252, 'a'));
  EXPECT_EQ(ini.parameterName(2, 2), "B");
  EXPECT_EQ(ini.parameterValue(2, 2), std::string(44, 'b'));
  EXPECT_EQ(ini.parameterName(2, 3), "Q");
  // Positions count from 1. Section 3 lies past the end and section 0 before the start; both give
  // an empty answer instead of failing.
  EXPECT_EQ(ini.parameterName(3, 1), "");
  EXPECT_EQ(ini.parameterCount(0), 0);
  EXPECT_FALSE(ini.setValue("Head", "NR", "13"));
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_TRUE(ini.close());
  EXPECT_FALSE(ini.isOpen());
}

TEST_F(IniSectionFileTest, WritingRewritesTheWholeFileWithoutAnOldTail) {
  // The old text is 217 bytes long and the new one 50, so leftovers of the old text would show up
  // in the comparison.
  put("; kept\r\n[A]\r\nX=" + std::string(200, 'x') + "\r\n");
  IniSectionFile ini(path_, IniSectionFile::kReadWrite);
  ASSERT_TRUE(ini.isOpen());
  EXPECT_TRUE(ini.setValue("A", "X", "short"));
  EXPECT_TRUE(ini.setValue("A", "Y", "2"));
  EXPECT_TRUE(ini.setValue("B", "Z", "3"));
  ASSERT_TRUE(ini.close());
  // The leading comment survives, a blank line precedes each section, and keys are written with a
  // tab and blanks around "=".
  EXPECT_EQ(content(), "; kept\r\n\r\n[A]\r\n\tX = short\r\n\tY = 2\r\n\r\n[B]\r\n\tZ = 3\r\n");
  EXPECT_FALSE(ini.setValue("B", "Z", "4"));
}

// The disk fills while the new text is written: the file keeps its old
// text whole.
TEST_F(IniSectionFileTest, AWriteThatFailsLeavesTheOldTextWhole) {
  put("[A]\r\nX=1\r\n");
  IniSectionFile ini(path_, IniSectionFile::kReadWrite);
  ASSERT_TRUE(ini.isOpen());
  EXPECT_TRUE(ini.setValue("A", "X", std::string(300, 'x')));
  {
    // The seam is installed only around close(), where the text is written, so preparing the file
    // and reading it back use ordinary I/O. It is removed before the object it points to goes
    // away.
    gm::testing::FaultSeam full;
    full.fillDiskAfter(0);
    native::ScopedIoSeam installed(full);
    EXPECT_FALSE(ini.close());
  }
  EXPECT_EQ(content(), "[A]\r\nX=1\r\n");
}

TEST_F(IniSectionFileTest, ModesCreateEmptyOrRefuse) {
  IniSectionFile created(path_, IniSectionFile::kReadWrite);
  EXPECT_TRUE(created.isOpen());
  created.setValue("S", "K", "V");
  created.close();

  // The previous object stored a key here, so an empty file proves that this mode drops existing
  // content at opening, before close().
  IniSectionFile emptied(path_, IniSectionFile::kEmptied);
  EXPECT_EQ(emptied.sectionCount(), 0);
  EXPECT_EQ(content(), "");
  emptied.close();

  // Read-only mode does not create the file; the object is still built and carries the system
  // error code.
  IniSectionFile missing(dir_.file("NONE.INI"), IniSectionFile::kReadOnly);
  EXPECT_FALSE(missing.isOpen());
  EXPECT_EQ(missing.error(), native::kOsFileNotFound);
}

TEST_F(IniSectionFileTest, WritingOpenSharesTheFileForReadingOnly) {
  put("[S]\r\nK=V\r\n");
  IniSectionFile writer(path_, IniSectionFile::kReadWrite);
  ASSERT_TRUE(writer.isOpen());
  // The first writer is still open, so a second one gets a sharing violation, while the reader
  // below is admitted.
  IniSectionFile secondWriter(path_, IniSectionFile::kReadWrite);
  EXPECT_FALSE(secondWriter.isOpen());
  EXPECT_EQ(secondWriter.error(), native::kOsSharingViolation);
  IniSectionFile reader(path_, IniSectionFile::kReadOnly);
  EXPECT_EQ(reader.getValue("S", "K", "-"), "V");
}

TEST_F(IniSectionFileTest, KeyBeforeAnySectionIsReportedOnceAndDropped) {
  put("; c\r\nA=1\r\nB=2\r\n[S]\r\nK=V\r\n");
  IniSectionFile ini(path_, IniSectionFile::kReadOnly);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0], codepage::pl852("Błędna struktura pliku ini ") + path_ +
                                   ".;Brak elementu \"sekcja\";linia 2 :A=1");
  EXPECT_EQ(ini.sectionCount(), 1);
  // Only K is counted: A and B were not moved into the section that follows them.
  EXPECT_EQ(ini.parameterCount(1), 1);
}

TEST_F(IniSectionFileTest, MadeByName) {
  put("[S]\r\nK=V\r\n");
  xbase::FunctionTable table;
  registerIniSectionFileFunctions(table);
  const xbase::Value made = table.call("INIFILE", {xbase::Value(path_), xbase::Value(0)});
  ASSERT_TRUE(made.isObject());
  // A cast to a reference throws if the object is of another class, so a wrong type fails the test
  // instead of giving a null pointer.
  const auto& ini = dynamic_cast<const IniSectionFile&>(*made.object());
  EXPECT_EQ(ini.getValue("S", "K", "-"), "V");
}

}  // namespace
}  // namespace gm::session
