/*
 * Checks the scoping of memory variables in the store. Each Routine object opens a frame, and
 * leaving its block drops the privates made in it and uncovers what they hid.
 */
#include "platform/xbase/memvars.h"

#include <gtest/gtest.h>

#include "platform/xbase/context.h"

namespace gm::xbase {
namespace {

TEST(Memvars, PrivateHidesCallerAndVanishesWithItsFrame) {
  Context ctx;
  ContextScope scope(ctx);
  MemvarStore& m = ctx.memvars;
  m.declarePublic("WYBOR", Value("x"));
  {
    Routine outer("OUTER");
    m.declarePrivate("wybor", Value("b"));
    m.declarePrivate("BLAD", Value(1));
    {
      Routine inner("INNER");
      // The callee sees the caller's privates and writes them.
      ASSERT_NE(m.find("Blad"), nullptr);
      // Changes OUTER's variable instead of making a new one, so the 2 is still there after INNER
      // ends.
      m.assign("BLAD", Value(2));
      EXPECT_EQ(m.find("WYBOR")->str(), "b");
      m.assign("NEWVAR_LONGER_THAN_TEN", Value(true));  // an undeclared name becomes a private here
      EXPECT_EQ(ctx.callStack().back().routine, "INNER");
    }
    EXPECT_FALSE(m.exists("NEWVAR_LONGER_THAN_TEN"));
    EXPECT_EQ(m.find("BLAD")->num(), 2);
    EXPECT_EQ(m.scopeOf("WYBOR"), Scope::Private);
  }
  // The public value was hidden, never overwritten, by the private of the same name.
  EXPECT_EQ(m.find("WYBOR")->str(), "x");
  EXPECT_EQ(m.scopeOf("wybor"), Scope::Public);
  EXPECT_FALSE(m.exists("BLAD"));
}

TEST(Memvars, DeclareIfAbsentAndPublicKeepExisting) {
  Context ctx;
  ContextScope scope(ctx);
  MemvarStore& m = ctx.memvars;
  Routine r("R");
  m.declarePrivateIfAbsent("SZUK", Value(1));
  m.declarePrivateIfAbsent("SZUK", Value(2));
  EXPECT_EQ(m.find("SZUK")->num(), 1);
  // Declaring a public does not replace a visible variable, here the private with value 1.
  m.declarePublic("SZUK", Value(3));
  EXPECT_EQ(m.find("SZUK")->num(), 1);
  m.declarePublic("C_S");
  // A public declared without a value starts as false, not nil.
  EXPECT_EQ(m.find("C_S")->logical(), false);
  m.release("SZUK");
  EXPECT_FALSE(m.exists("SZUK"));
}

}  // namespace
}  // namespace gm::xbase
