/*
 * Checks how memory variables are saved to and restored from a binary image of the classic memory
 * file. Variables are collected from a store through a name mask, encoded into a string, decoded
 * again and restored into another store, so no disk file is involved. The format cuts names to 10
 * characters, and several tests follow what that does to a variable on its way back. Damaged
 * images must raise an error that names the file.
 */
#include "platform/xbase/mem_file.h"

#include <gtest/gtest.h>

#include "platform/xbase/context.h"
#include "platform/xbase/error.h"

namespace gm::xbase {
namespace {

// Takes integers so that zero bytes and bytes above 0x7F can be listed; a plain string literal
// would end at the first zero when made into a std::string.
std::string bytes(std::initializer_list<int> list) {
  std::string out;
  for (int b : list) out += static_cast<char>(b);
  return out;
}

// A 32-byte entry header of the classic layout.
std::string header(std::string_view name, char type, int length, int decimals) {
  // Starts all zero, so a name of up to 10 characters is followed by the NUL that ends it in the
  // 11-byte name field.
  std::string h(32, '\0');
  h.replace(0, name.size(), name);
  // The type letter is stored with its high bit set: 'C' is 0x43 and becomes 0xC3.
  h[11] = static_cast<char>(static_cast<unsigned char>(type) | 0x80);
  h[16] = static_cast<char>(length);
  h[17] = static_cast<char>(decimals);
  return h;
}

TEST(MemFile, EncodesTheClassicLayoutByteForByte) {
  const Date day = Date::fromYmd(2024, 1, 15);  // Julian day 2460325
  const std::vector<MemVariable> vars = {
      {"MKCWAL0", Value("PLN")},
      {"MKCKURS", Value::number(12.5, 6, 2)},
      {"MKCDATA", Value(day)},
      {"MKCFLAGA", Value(true)},
  };
  // Each header is followed by its value. PLN has length 4 because the NUL counts. Numbers and
  // dates are 8-byte little-endian doubles, so 12.5 ends in 0x29 0x40, and a date holds its Julian
  // day while its header says length 1. One 0x1A byte closes the image.
  const std::string expected = header("MKCWAL0", 'C', 4, 0) + "PLN" + bytes({0}) +
                               header("MKCKURS", 'N', 6, 2) + bytes({0, 0, 0, 0, 0, 0, 0x29, 0x40}) +
                               header("MKCDATA", 'D', 1, 0) + bytes({0, 0, 0, 0x80, 0x52, 0xC5, 0x42, 0x41}) +
                               header("MKCFLAGA", 'L', 1, 0) + bytes({1}) + bytes({0x1A});
  EXPECT_EQ(encodeMemFile(vars), expected);
  // A text of 300 bytes keeps its length (301 with the NUL) in two bytes.
  const std::string longText = encodeMemFile({{"T", Value(std::string(300, 'x'))}});
  // For a text, byte 17 is the high part of the length instead of decimals: 301 is 1 * 256 + 45,
  // so the two bytes are 45 and 1.
  EXPECT_EQ(static_cast<unsigned char>(longText[16]), 301 % 256);
  EXPECT_EQ(static_cast<unsigned char>(longText[17]), 301 / 256);
}

TEST(MemFile, SavesVisibleSimpleValuesByMaskAndRestoresThem) {
  Context source;
  {
    ContextScope scope(source);
    MemvarStore& m = source.memvars;
    m.declarePublic("MKCWAL0", Value("PLN"));
    m.declarePublic("MKCDATAREZ", Value::number(14, 3, 0));
    m.declarePublic("MKCLONGNAME_X", Value(Date::fromYmd(2023, 12, 31)));
    m.declarePublic("MKCMEMO", Value::memo("notatka"));
    m.declarePublic("MKCLISTA", Value::makeArray({Value(1)}));  // arrays are not saved
    m.declarePublic("MEMKM", Value(false));
  }
  const auto names = [&](const NameFilter& filter) {
    std::vector<std::string> out;
    for (const MemVariable& v : collectMemvars(source.memvars, filter)) out.push_back(v.name);
    return out;
  };
  using V = std::vector<std::string>;
  // Masks ignore case, and the names come out sorted and already cut: MKCLONGNAME_X appears as
  // MKCLONGNAM. The array MKCLISTA matches the mask but is left out.
  EXPECT_EQ(names({"mkc*", NameFilter::Use::Include}), (V{"MKCDATAREZ", "MKCLONGNAM", "MKCMEMO", "MKCWAL0"}));
  EXPECT_EQ(names({"MKC*", NameFilter::Use::Exclude}), (V{"MEMKM"}));
  // Each ? stands for one character, so only names of seven characters fit.
  EXPECT_EQ(names({"MKC????", NameFilter::Use::Include}), (V{"MKCMEMO", "MKCWAL0"}));

  const std::string file = encodeMemFile(collectMemvars(source.memvars, {}));
  const auto restored = decodeMemFile(file, "test.mem");
  ASSERT_TRUE(restored.has_value());
  // A separate, empty context, so whatever is found below can only have come from the image.
  Context target;
  ContextScope scope(target);
  restoreMemvars(target.memvars, *restored, RestoreMode::Additive, {});
  MemvarStore& m = target.memvars;
  EXPECT_EQ(m.find("MKCWAL0")->str(), "PLN");
  EXPECT_EQ(m.find("MKCDATAREZ")->num(), 14);
  EXPECT_EQ(m.find("MKCDATAREZ")->number().width, 3);
  // The image has no memo type of its own here: a memo comes back as plain text.
  EXPECT_TRUE(m.find("MKCMEMO")->isChar());
  EXPECT_EQ(m.find("MEMKM")->logical(), false);
  // The cut name is the variable's name after a restore.
  ASSERT_TRUE(m.exists("MKCLONGNAM"));
  EXPECT_EQ(m.find("MKCLONGNAM")->date(), Date::fromYmd(2023, 12, 31));
  EXPECT_FALSE(m.exists("MKCLONGNAME_X"));
  EXPECT_FALSE(m.exists("MKCLISTA"));
}

TEST(MemFile, ANameCutByTheFileIsRestoredToTheOneDeclaredVariableItWasCutFrom) {
  Context source;
  {
    ContextScope scope(source);
    source.memvars.declarePublic("MEMVIRODIZAD", Value(true));
  }
  const std::string file = encodeMemFile(collectMemvars(source.memvars, {}));
  // MEMVIRODIZAD has 12 characters; the image keeps the first 10 and a NUL, so AD is lost and must
  // be recovered from what is declared.
  ASSERT_EQ(file.substr(0, 11), std::string("MEMVIRODIZ") + '\0');
  const auto restored = decodeMemFile(file, "test.mem");
  ASSERT_TRUE(restored.has_value());

  const struct {
    std::vector<std::string> declared;
    std::string takesTheValue;
  } cases[] = {
      {{"MEMVIRODIZAD"}, "MEMVIRODIZAD"},
      {{"memvirodizad"}, "MEMVIRODIZAD"},
      // A variable of the 10 characters themselves is the one named.
      {{"MEMVIRODIZ", "MEMVIRODIZAD"}, "MEMVIRODIZ"},
      // Two longer names the file cannot tell apart: neither takes it.
      {{"MEMVIRODIZAD", "MEMVIRODIZXY"}, "MEMVIRODIZ"},
      {{}, "MEMVIRODIZ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.declared.empty() ? "none declared" : c.declared.front() + " and others");
    Context target;
    ContextScope scope(target);
    MemvarStore& m = target.memvars;
    for (const std::string& name : c.declared) m.declarePublic(name, Value(false));
    // Gives the restore a frame of its own. In the cases where no declared variable can take the
    // value, MEMVIRODIZ is created as a new variable.
    Routine loading("WCZYTAJ");
    restoreMemvars(m, *restored, RestoreMode::Additive, {"MEM*", NameFilter::Use::Include});
    ASSERT_TRUE(m.exists(c.takesTheValue));
    EXPECT_TRUE(m.find(c.takesTheValue)->logical());
    // Every declared variable started as false, so one that is true here without being the
    // expected target was overwritten by mistake.
    for (const std::string& name : c.declared)
      if (upperName(name) != c.takesTheValue) EXPECT_FALSE(m.find(name)->logical()) << name;
  }
}

TEST(MemFile, RestoreOverwritesVisibleVariablesAndMakesPrivatesOtherwise) {
  Context ctx;
  ContextScope scope(ctx);
  MemvarStore& m = ctx.memvars;
  const std::vector<MemVariable> file = {{"Z_FIL11", Value("nowy")}, {"Z_FIL12", Value("inny")}, {"X", Value(1)}};
  m.declarePublic("Z_FIL11", Value("stary"));
  m.declarePublic("KEEP", Value(true));
  {
    // The frame decides lifetimes: the existing public is overwritten where it stands and outlives
    // the routine, while the new Z_FIL12 becomes a private of this frame.
    Routine report("STARTWYDR");
    restoreMemvars(m, file, RestoreMode::Additive, {"z_fil*", NameFilter::Use::Include});
    EXPECT_EQ(m.find("Z_FIL11")->str(), "nowy");
    EXPECT_EQ(m.scopeOf("Z_FIL11"), Scope::Public);
    EXPECT_EQ(m.scopeOf("Z_FIL12"), Scope::Private);
    EXPECT_FALSE(m.exists("X"));  // filtered out
  }
  EXPECT_EQ(m.find("Z_FIL11")->str(), "nowy");
  EXPECT_FALSE(m.exists("Z_FIL12"));  // vanished with the routine's frame

  // ReleaseFirst clears the store before restoring, so KEEP is lost although the image never
  // mentions it.
  restoreMemvars(m, file, RestoreMode::ReleaseFirst, {});
  EXPECT_FALSE(m.exists("KEEP"));
  EXPECT_EQ(m.find("X")->num(), 1);
}

TEST(MemFile, DamagedFilesRaiseCorruption) {
  Context ctx;
  ContextScope scope(ctx);
  const std::string good = encodeMemFile(
      {{"A", Value("ab")}, {"N", Value(2.5)}, {"D", Value(Date::fromYmd(2020, 2, 29))}, {"L", Value(false)}});
  ASSERT_TRUE(decodeMemFile(good, "ok.mem").has_value());
  std::vector<std::string> damaged;
  // Includes the empty image and the one lacking only its last byte, so the closing 0x1A is
  // required.
  for (std::size_t n = 0; n < good.size(); ++n) damaged.push_back(good.substr(0, n));  // every truncation
  std::string badType = good;
  badType[11] = 'C';  // type byte without its high bit
  damaged.push_back(badType);
  std::string noNul = good;
  // Fills all 11 bytes of the name field, leaving no room for the NUL.
  noNul.replace(0, 11, "ABCDEFGHIJK");
  damaged.push_back(noNul);
  std::string hugeText = good;
  // Raises the high length byte of A, whose text takes 3 bytes with its NUL: 127 * 256 + 3 =
  // 32515.
  hugeText[17] = '\x7F';  // a length far beyond the file
  damaged.push_back(hugeText);
  // The lengths are right in this image and the next; only the values are impossible, a number
  // that is not a number and a negative Julian day.
  damaged.push_back(header("N", 'N', 10, 0) + bytes({0, 0, 0, 0, 0, 0, 0xF8, 0x7F}) + bytes({0x1A}));  // NaN
  damaged.push_back(header("D", 'D', 1, 0) + bytes({0, 0, 0, 0, 0, 0, 0xF0, 0xBF}) + bytes({0x1A}));   // -1.0
  for (const std::string& file : damaged) {
    try {
      decodeMemFile(file, "bad.mem");
      ADD_FAILURE() << "accepted a damaged file of " << file.size() << " bytes";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.error().genCode, GenCode::Corruption);
      EXPECT_EQ(e.error().fileName, "bad.mem");
    }
  }
  // A handler that lets the error pass gets no variables.
  ctx.setErrorHandler([](Error&) { return ErrorAnswer{ErrorAnswer::Action::Default, {}}; });
  // The Default answer makes the decoder return an empty result instead of throwing.
  EXPECT_FALSE(decodeMemFile(badType, "bad.mem").has_value());
}

}  // namespace
}  // namespace gm::xbase
