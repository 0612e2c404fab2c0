/*
 * Checks the Polish error texts in two ways: through functions registered by name in a function
 * table, and through direct calls that take an xbase::Error. The tests fill one error object field
 * by field and change it between checks, so later expectations depend on earlier assignments.
 * Accented literals pass through pl852 because the texts are compared as code page 852 bytes.
 */
#include "library/session/error_texts.h"

#include <gtest/gtest.h>

#include "platform/codepage/unicode.h"
#include "platform/xbase/functions.h"

namespace gm::session {
namespace {

using codepage::pl852;
using xbase::Value;

TEST(ErrorTexts, OperatingSystemTextsByCode) {
  const struct {
    int code;
    std::string text;
  } cases[] = {{0, ""},
               {1, "Niepoprawny numer funkcji."},
               {14, "; Zarezerwowane."},
               {32, pl852("Zbiór w użyciu z innego stanowiska (sharing).")},
               {45, "; Zarezerwowane."},
               {72, pl852("Skierowanie drukarki lub dysku wstrzymane.")},
               {75, "; Zarezerwowane."},
               {81, "; Zarezerwowane."},
               {88, pl852("Błędne dane sieci.")},
               {89, pl852("Nierozpoznany błąd.")},
               {120, pl852("Nierozpoznany błąd.")},
               {-3, pl852("Nierozpoznany błąd.")}};
  // Code 0 gives an empty text, and 88 still has a text of its own. 89, 120 and the negative -3
  // share the "unrecognised" text, so a code outside the table must not index it.
  xbase::FunctionTable table;
  registerErrorTextFunctions(table);
  for (const auto& c : cases) EXPECT_EQ(table.call("ERRDOSDESC", {Value(c.code)}).str(), c.text) << c.code;
}

TEST(ErrorTexts, DescriptionKindAndDosPartOfAnErrorObject) {
  xbase::Error error = xbase::makeError(xbase::GenCode::Open, "Open error", "USE");
  error.subSystem = "DBFNTX";
  error.subCode = 1001;
  error.osCode = 2;
  error.fileName = "KC.DBF";
  xbase::FunctionTable table;
  registerErrorTextFunctions(table);
  const Value object = xbase::errorValue(error);
  // Description, file name and operation are joined by single blanks, in that order.
  EXPECT_EQ(table.call("ERRDESC", {object}).str(), "Open error KC.DBF USE");
  EXPECT_EQ(table.call("ERRDOS", {object}).str(), ";Nie znaleziono zbioru. (DOS 2)");
  EXPECT_EQ(table.call("ERRTYPE", {object}).str(), pl852("Błąd DBFNTX/1001"));
  EXPECT_TRUE(table.call("ERRDESC", {Value("not an error")}).isNil());

  error.severity = static_cast<xbase::Severity>(0);
  error.subSystem.clear();
  error.subCode = 0;
  EXPECT_EQ(errorKind(error), "Sytuacja ???" "/???");
  error.severity = xbase::Severity::Catastrophic;
  EXPECT_EQ(errorKind(error), pl852("Błąd krytyczny ???" "/???"));
  // With neither file name nor operation set, no blanks trail the description.
  EXPECT_EQ(errorDescription(xbase::makeError(xbase::GenCode::Arg, "Argument error")), "Argument error");
}

TEST(ErrorTexts, LogCodeShowsTheOperatingSystemPartOnlyWhenThereIsOne) {
  xbase::Error error = xbase::makeError(xbase::GenCode::Open, "Open error");
  error.subSystem = "DBFNTX";
  error.subCode = 1001;
  EXPECT_EQ(errorLogCode(error), "DBFNTX/1001 (21)");
  error.osCode = 32;
  // The system code follows the closing bracket without a blank.
  EXPECT_EQ(errorLogCode(error), "DBFNTX/1001 (21)32 DOS(" + dosErrorText(32) + ")");
  error.routine = "POSTDOC";
  error.line = 7;
  EXPECT_EQ(errorLocation(error), "POSTDOC    (7)");
}

}  // namespace
}  // namespace gm::session
