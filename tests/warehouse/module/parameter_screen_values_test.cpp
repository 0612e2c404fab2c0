/*
 * Checks that a parameter survives the trip from its stored form to the screen and back. A table
 * of cases pairs one shown parameter with a stored value, sends it through screenValues, compares
 * one screen entry, sets an edited value there and lets storeScreenValues write into the same
 * copies it was read from. A separate test covers which numbers are taken as roundings.
 */
#include "warehouse/module/parameter_screen_values.h"

#include <gtest/gtest.h>

namespace gm::warehouse {
namespace {

using xbase::Value;

// The kind list cases save the checked kinds with a blank before each, so PZ and MM checked give "
// PZ MM", although the stored text may come without blanks, as "PZPWMM".
const std::vector<std::string> kKinds{"PZ", "PW", "MM"};

// Each parameter shown on the screen and stored back after the screen
// value was set.
TEST(ParameterScreenValues, ShownAndStoredForms) {
  // The key can differ from the parameter's name: a letter pair is spread over "P:1" and "P:2",
  // and a kind list has an entry for a kind such as "P:PW".
  const struct {
    const char* what;
    ShownParameter parameter;
    Value stored;
    const char* key;  // the screen value looked at
    Value shown;
    Value edited;  // the screen value then set
    Value saved;
  } cases[] = {
      {"T/N box checked", {"P", Shown::Box}, Value("T"), "P", Value(true), Value(false), Value("N")},
      {"T/N box of another letter", {"P", Shown::Box}, Value("X"), "P", Value(false), Value(true), Value("T")},
      {"a box over a non-text counts as N", {"P", Shown::Box}, Value(3), "P", Value(false), Value(true), Value("T")},
      {"T/N-only box over a logical", {"P", Shown::FlagBox}, Value(true), "P", Value(false), Value(true),
       Value("T")},
      {"logical box", {"P", Shown::Box}, Value(true), "P", Value(true), Value(false), Value(false)},
      {"inverted box", {"P", Shown::InvertedBox}, Value("T"), "P", Value(false), Value(true), Value("N")},
      {"inverted box of N", {"P", Shown::InvertedBox}, Value("N"), "P", Value(true), Value(false), Value("T")},
      {"text padded to its width", {"P", Shown::Text, 6}, Value("ab  "), "P", Value("ab    "), Value("xy    "),
       Value("xy")},
      {"text longer than its width kept", {"P", Shown::Text, 2}, Value("abcd"), "P", Value("abcd"), Value("abcd"),
       Value("abcd")},
      {"amount picture without its prefix", {"P", Shown::AmountPicture, 15}, Value("@E  999.99"), "P",
       Value("999.99         "), Value("99.9           "), Value("99.9")},
      {"amount picture trimmed on the left", {"P", Shown::AmountPicture, 8}, Value("  99"), "P", Value("99      "),
       Value("99      "), Value("99")},
      {"upper-case box", {"P", Shown::UpperCaseBox}, Value("@! "), "P", Value(true), Value(false), Value("@X")},
      {"upper-case box of another picture", {"P", Shown::UpperCaseBox}, Value("@K"), "P", Value(false), Value(true),
       Value("@!")},
      {"mixed-case box unless @X", {"P", Shown::NotMixedCaseBox}, Value("@K"), "P", Value(true), Value(true),
       Value("@!")},
      {"mixed-case box of @X", {"P", Shown::NotMixedCaseBox}, Value("@X"), "P", Value(false), Value(false),
       Value("@X")},
      {"unit length", {"P", Shown::UnitLength}, Value("XXX"), "P", Value(3.0), Value(5.0), Value("XXXXX")},
      {"plain number", {"P", Shown::Plain}, Value(40), "P", Value(40), Value(12), Value(12)},
      {"letter pair: first part", {"P", Shown::LetterPair}, Value("DM"), "P:1", Value("D"), Value("H"), Value("HM")},
      {"letter pair: second part", {"P", Shown::LetterPair}, Value("DM"), "P:2", Value("M"), Value("N"), Value("DN")},
      {"letter pair: an empty second part has its default", {"P", Shown::LetterPair, 0, {}, "M"}, Value("D"), "P:2",
       Value("M"), Value("M"), Value("DM")},
      {"letter pair of blanks", {"P", Shown::LetterPair}, Value(""), "P:1", Value(" "), Value("K"), Value("K ")},
      {"kind list: a kind stored", {"P", Shown::KindList, 0, kKinds}, Value("PZPWMM"), "P:PW", Value(true),
       Value(true), Value(" PZ PW MM")},
      {"kind list: a kind unchecked", {"P", Shown::KindList, 0, kKinds}, Value("PZPWMM"), "P:PW", Value(true),
       Value(false), Value(" PZ MM")},
      {"kind list: a kind not stored", {"P", Shown::KindList, 0, kKinds}, Value(" PZ"), "P:MM", Value(false),
       Value(true), Value(" PZ MM")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ParameterMap copies{{"P", c.stored}};
    // The screen map is kept whole for the store below, because a parameter with several entries
    // is put together from all of them: "DM" with "P:1" set to "H" is saved as "HM", the "M"
    // coming from the untouched "P:2".
    ParameterMap screen = screenValues(copies, {c.parameter});
    EXPECT_TRUE(screen[c.key].sameAs(c.shown)) << screen[c.key].strOr("(not text)");
    // Some cases set the value already shown and so pin what an unedited screen saves. That need
    // not be the stored text: "@K" under the mixed-case box shows true and is saved as "@!".
    screen[c.key] = c.edited;
    storeScreenValues(screen, {c.parameter}, copies);
    EXPECT_TRUE(copies["P"].sameAs(c.saved)) << copies["P"].strOr("(not text)");
  }
}

TEST(ParameterScreenValues, OnlyZeroAndPowersOfTenAreRoundings) {
  for (double accepted : {0.0, 0.01, 0.1, 1.0, 10.0, 1000.0}) EXPECT_TRUE(roundingAccepted(accepted)) << accepted;
  // Multiples of a power such as 50 and 0.02 are refused, and so is a negative number whose size
  // is a power of ten, as -10.
  for (double refused : {0.5, 5.0, 50.0, -1.0, -10.0, 0.02}) EXPECT_FALSE(roundingAccepted(refused)) << refused;
}

}  // namespace
}  // namespace gm::warehouse
