/*
 * Drives expression texts through compiling and evaluation against a fresh context for each test.
 * Texts are parsed into shared compiled expressions, which then read memory variables, fields,
 * blocks, macros and registered functions through the context in scope. The tests pin down
 * results, error codes and error positions, and also what is remembered between evaluations:
 * compiled texts and field slots. The last tests cover size limits, the names a text reads, and
 * random input, where a text must either compile or give an error.
 */
#include "platform/xbase/expression.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/xbase/context.h"
#include "platform/xbase/expression_reads.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/fake_field_source.h"

namespace gm::xbase {
namespace {

using testing::FakeFieldSource;

// The overrides are declared before the context, so they are set up first and withdrawn last,
// after the context has gone. Within the fixture, ctx must also precede scope, which refers to it.
class Expressions : public ::testing::Test {
 protected:
  // Functions only these tests call, in the process's table while a test runs.
  const FunctionOverride argumentCount_{"T_ARGC", [](Args& a) { return Value(static_cast<int>(a.size())); },
                                        Reach::Expressions};
  const FunctionOverride isNil_{"T_ISNIL", [](Args& a) { return Value(a[0].isNil()); }, Reach::Expressions};
  // Writes through the reference to its first argument, so a call has to pass a variable with @
  // for the change to reach the caller.
  const FunctionOverride setReference_{"T_SETREF", [](Args& a) {
    a.ref(0) = Value(42);
    return Value(true);
  }, Reach::Expressions};
  const FunctionOverride macroTarget_{"T_DS_A", [](Args&) { return Value("called A"); }, Reach::Expressions};
  // Exists in the table but only for programs, so that an expression calling it can be shown to
  // fail like an unknown name.
  const FunctionOverride programOnly_{"T_PROGRAM", [](Args&) { return Value(); }, Reach::Program};

  Value eval(std::string_view text) { return evaluate(text); }
  Value& var(std::string_view name) {
    // A missing variable throws here, so a test stops with the name in the message instead of
    // dereferencing null.
    Value* v = ctx.memvars.find(name);
    if (!v) throw std::runtime_error("no variable " + std::string(name));
    return *v;
  }
  // The error raised by evaluating the text (no handler installed).
  Error errorOf(std::string_view text) {
    try {
      evaluate(text);
    } catch (const RuntimeError& e) {
      return e.error();
    }
    // Reports the failure without ending the test; the caller then compares against a default
    // Error.
    ADD_FAILURE() << "no error from " << text;
    return Error{};
  }

  Context ctx;
  ContextScope scope{ctx};
};

// The power operator groups from the left: 2 ** 3 ** 2 is 8 ** 2 = 64, not 2 ** 9 = 512. Unary
// minus binds tighter than power, so -2 ** 2 is 4. Joining comes before $, so 'abcd' is what is
// searched for, and a list in parentheses gives its last value.
TEST_F(Expressions, PrecedenceAndLiterals) {
  struct Case {
    const char* text;
    Value expected;
  } cases[] = {
      {"1 + 2 * 3", 7},
      {"(1 + 2) * 3", 9},
      {"5 - 3 - 1", 1},
      {"2 ** 3 ** 2", 64},
      {"-2 ** 2", 4},
      {"2 ^ 3 + 1", 9},
      {"10 % 4 * 2", 4},
      {"1 + 2 = 3", true},
      {".NOT. 1 = 2", true},
      {"!.F. .AND. .F.", false},
      {".T. .OR. .F. .AND. .F.", true},
      {"1 = 2 .OR. 2 = 2 .and. 3 # 4", true},
      {"1 != 2 .AND. 1 <> 2 .AND. 1 <= 1 .AND. 2 >= 1 .AND. 1 < 2 .AND. 2 > 1", true},
      {"'ab' + 'cd' $ 'xabcdx'", true},
      {"x = !.T.", true},
      {"[text] + 'a' + \"b\"", "textab"},
      {".y. .and. !.n.", true},
      {"nil == NIL", true},
      {"IIF(1 > 2, 'a', 'b')", "b"},
      {"if(.t., 1, 2)", 1},
      {"(1, 2, 3)", 3},
      {".5 + 1", 1.5},
  };
  // Used by the case x = !.T., where both sides are false and the comparison is therefore true.
  ctx.memvars.declarePublic("X", Value(false));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Value v = eval(c.text);
    EXPECT_EQ(v.typeLetter(), c.expected.typeLetter());
    EXPECT_TRUE(v.sameAs(c.expected));
  }
  // A literal keeps the decimals it was written with, two for 1.50, although the value needs only
  // one.
  const Value decimal = eval("1.50");
  EXPECT_EQ(decimal.number().decimals, 2);
  EXPECT_EQ(decimal.number().width, 0);
  EXPECT_EQ(eval("123").number().decimals, 0);
  EXPECT_EQ(eval("{1, 'a', {2}}").array().size(), 3u);
  EXPECT_TRUE(eval("{}").array().empty());
}

TEST_F(Expressions, LogicalOperatorsShortCircuit) {
  // N shows whether a skipped operand ran: each right side would set it to 1, and the check
  // further down still finds 0.
  ctx.memvars.declarePublic("N", Value(0));
  EXPECT_FALSE(eval(".F. .AND. (N := 1) = 1").logical());
  EXPECT_TRUE(eval(".T. .OR. (N := 1) = 1").logical());
  // The branch not taken holds a division by zero and then an undeclared name; either would raise
  // if it were evaluated.
  EXPECT_EQ(eval("IIF(.T., 1, 1 / 0)").num(), 1);
  EXPECT_EQ(eval("IIF(.F., UNDECLARED, 2)").num(), 2);
  EXPECT_EQ(var("N").num(), 0);
  EXPECT_EQ(errorOf("1 .AND. .T.").subCode, 1078);
}

TEST_F(Expressions, MemoryVariablesAndAssignments) {
  {
    Routine caller("CALLER");
    ctx.memvars.declarePrivate("ILOSC", Value(3));
    // A second frame on top of CALLER. NOWA belongs to it, so the variable is gone once both
    // frames are left.
    Routine callee("CALLEE");
    EXPECT_EQ(eval("ilosc * 2").num(), 6);  // a caller's private, by name
    eval("NOWA := 1");                       // undeclared: a private of this frame
    EXPECT_TRUE(ctx.memvars.exists("NOWA"));
  }
  EXPECT_FALSE(ctx.memvars.exists("NOWA"));

  eval("X := 5");
  // X goes 5, 7, then 8 while X++ still gives the old 7, then 9 and back to 8. The chained line
  // below makes it 6, 18 and finally 2.
  EXPECT_EQ(eval("X += 2").num(), 7);
  EXPECT_EQ(eval("X++").num(), 7);
  EXPECT_EQ(eval("++X").num(), 9);
  EXPECT_EQ(eval("--X").num(), 8);
  eval("X -= 2, X *= 3, X /= 9");
  EXPECT_EQ(var("X").num(), 2);
  eval("A := B := 3");
  EXPECT_EQ(var("A").num(), 3);
  EXPECT_EQ(var("B").num(), 3);

  eval("ARR := {1, {2, 3}}");
  // An assignment is itself a value, here 'b'. Indexes count from 1, and [2, 1] reaches the same
  // element as [2][1].
  EXPECT_EQ(eval("ARR[2, 1] := 'b'").str(), "b");
  EXPECT_EQ(eval("ARR[2][1]").str(), "b");
  eval("ARR[1]++");
  EXPECT_EQ(eval("ARR[1]").num(), 2);

  const Error unknown = errorOf("NIEMA + 1");
  EXPECT_EQ(unknown.genCode, GenCode::NoVar);
  EXPECT_EQ(unknown.subCode, 1003);
  EXPECT_EQ(unknown.operation, "NIEMA");
  // A compound assignment has to read the variable first, so an undeclared name raises here,
  // whereas plain := creates it.
  EXPECT_EQ(errorOf("NIEMA += 1").genCode, GenCode::NoVar);
  // ARR has two elements, so 3 is past the end, and 0 is before the start. Reading and writing out
  // of range carry different sub-codes; indexing the number X is a third case.
  EXPECT_EQ(errorOf("ARR[3]").subCode, 1132);
  EXPECT_EQ(errorOf("ARR[0] := 1").subCode, 1133);
  EXPECT_EQ(errorOf("X[1]").subCode, 1068);
}

TEST_F(Expressions, FieldsAliasesAndTheSlotCache) {
  FakeFieldSource fields;
  fields.addArea("MAG", {{"UNIT", Value("szt")}, {"NAZWA", Value("Sruba")}});
  fields.addArea("KAR", {{"UNIT", Value("kg")}});
  ctx.memvars.declarePublic("UNIT", Value("memvar"));
  EXPECT_EQ(eval("UNIT").str(), "memvar");  // no field source attached yet
  // The same text was just resolved to the memory variable. With a source attached it must find
  // the field, so the earlier answer may not stick.
  ctx.setFieldSource(&fields);

  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"UNIT", "szt"},          {"kar->unit", "kg"},       {"2->UNIT", "kg"},
      {"('KA' + 'R')->UNIT", "kg"}, {"FIELD->UNIT", "szt"}, {"M->UNIT", "memvar"},
      {"MEMVAR->UNIT", "memvar"}, {"MAG->NAZWA + UNIT", "Srubaszt"},
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.text).str(), c.expected) << c.text;

  // An unknown alias and an unknown field in a known area are told apart by their codes.
  EXPECT_EQ(errorOf("XX->UNIT").genCode, GenCode::NoAlias);
  EXPECT_EQ(errorOf("FIELD->NOPE").genCode, GenCode::NoVar);

  eval("KAR->UNIT := 'g'");
  // The fake counts areas from 0 here, while the alias 2-> in the table above counts from 1; both
  // mean KAR.
  EXPECT_EQ(fields.value(1, "UNIT").str(), "g");
  eval("UNIT := 'op'");  // a field of the current area wins over the memory variable
  EXPECT_EQ(fields.value(0, "UNIT").str(), "op");
  EXPECT_EQ(var("UNIT").str(), "memvar");

  const ExpressionRef key = compile("UNIT + NAZWA");
  // Reset after compiling, so the count covers evaluation alone: UNIT and NAZWA cost one lookup
  // each in the first round and none in the other two.
  fields.lookups = 0;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(key->eval().str(), "opSruba");
  EXPECT_EQ(fields.lookups, 2);  // once per name, then from the cache
  const ExpressionRef unit = compile("UNIT");
  fields.select(1);
  EXPECT_EQ(unit->eval().str(), "g");  // another area is current: looked up again
  EXPECT_EQ(fields.lookups, 3);
  // Area 0 adds no lookup either, because UNIT was already resolved there by the evaluations
  // before the counter was reset.
  for (int area : {0, 1, 0, 1}) {  // each area's answer is kept
    fields.select(area);
    EXPECT_EQ(unit->eval().str(), area == 0 ? "op" : "g");
  }
  EXPECT_EQ(fields.lookups, 3);
  // Adding an area raises the source's generation, which makes kept slots stale even though area 1
  // is still current.
  fields.addArea("TMP", {});  // an area opened: the answer is looked up again
  EXPECT_EQ(unit->eval().str(), "g");
  EXPECT_EQ(fields.lookups, 4);
}

TEST_F(Expressions, BlocksWithParametersAndNesting) {
  // Parameter names ignore case, so B and b are one parameter, while text() gives the source
  // exactly as written.
  const BlockRef add = compileBlock("{|a, B| a + b}");
  ValueList args{Value(1), Value(2)};
  EXPECT_EQ(add->call(args).num(), 3);
  EXPECT_EQ(add->text(), "{|a, B| a + b}");

  EXPECT_EQ(eval("EVAL({|x| x * 2}, 21)").num(), 42);
  EXPECT_EQ(eval("EVAL({|a| EVAL({|b| a + b}, 2)}, 1)").num(), 3);
  EXPECT_EQ(eval("EVAL({|a| EVAL({|| a})}, 7)").num(), 7);
  // A block gives the value of its last expression: n becomes 2, then n * 2 is 4.
  EXPECT_EQ(eval("EVAL({|n| n := n + 1, n * 2}, 1)").num(), 4);
  EXPECT_TRUE(eval("EVAL({||})").isNil());
  // A parameter without an argument is nil rather than an error.
  EXPECT_TRUE(eval("EVAL({|a, b| b}, 1)").isNil());

  // An inner block keeps the outer call's parameters after that call ends.
  const Value inner = evalBlock(Value(compileBlock("{|a| {|| a * 10}}")), args);
  // The outer call took a = 1 from args and left the second argument unused, so the inner block
  // gives 1 * 10.
  EXPECT_EQ(evalBlock(inner).num(), 10);
  EXPECT_EQ(inner.block()->text(), "{|| a * 10}");

  // Each call evaluates SELF again without end, so only a limit on depth can stop it, reported as
  // Complexity.
  eval("SELF := {|| EVAL(SELF)}");
  EXPECT_EQ(errorOf("EVAL(SELF)").genCode, GenCode::Complexity);
  EXPECT_EQ(errorOf("EVAL(1)").genCode, GenCode::Arg);
  EXPECT_THROW(compileBlock("1 + 2"), RuntimeError);
}

TEST_F(Expressions, MacroForms) {
  // A macro's text is evaluated as a unit, so &EXPR * 2 is (1 + 2) * 2 = 6 and not 1 + 2 * 2 = 5.
  // A dot ends the macro name and is dropped: &PRE.ZWA joins NA and ZWA into NAZWA.
  eval("EXPR := '1 + 2', PRE := 'NA', SUF := 'A', NAZWA := 'x', TARGET := 'NAZWA'");
  struct Case {
    const char* text;
    Value expected;
  } cases[] = {
      {"&EXPR * 2", 6},           {"&PRE.ZWA", "x"},       {"&(PRE + 'ZWA') + '!'", "x!"},
      {"T_DS_&SUF()", "called A"}, {"&expr. + 1", 4},
  };
  for (const Case& c : cases) EXPECT_TRUE(eval(c.text).sameAs(c.expected)) << c.text;
  // A macro can name the target of an assignment: TARGET holds 'NAZWA', so NAZWA changes and
  // TARGET does not.
  eval("&TARGET := 'y'");
  EXPECT_EQ(var("NAZWA").str(), "y");
  eval("&PRE.ZWA += 'z'");
  EXPECT_EQ(var("NAZWA").str(), "yz");

  eval("BAD := '1 +', NUM := 1, LOOP := '&LOOP'");
  // The error describes the expanded text, not &BAD: position 3 is the end of "1 +", where an
  // operand is missing.
  const Error bad = errorOf("&BAD");
  EXPECT_EQ(bad.genCode, GenCode::Syntax);
  EXPECT_EQ(bad.operation, "1 +");
  EXPECT_EQ(bad.position, 3);
  EXPECT_EQ(errorOf("&NUM").genCode, GenCode::Arg);
  // The text of LOOP expands to itself, so expansion has to be bounded as well.
  EXPECT_EQ(errorOf("&LOOP").genCode, GenCode::Complexity);
}

TEST_F(Expressions, FunctionCalls) {
  eval("V := 1");
  EXPECT_TRUE(eval("T_SETREF(@V)").logical());
  EXPECT_EQ(var("V").num(), 42);
  EXPECT_EQ(eval("T_ARGC()").num(), 0);
  // An omitted argument still counts and arrives as nil, as the T_ISNIL call below shows.
  EXPECT_EQ(eval("t_argc(1, , 3)").num(), 3);
  EXPECT_TRUE(eval("T_ISNIL(, 1)").logical());

  // A function outside the reach of expressions gives the same error as one that does not exist.
  for (const char* text : {"T_PROGRAM()", "NOSUCHFN(1)"}) {
    const Error e = errorOf(text);
    EXPECT_EQ(e.genCode, GenCode::NoFunc);
    EXPECT_EQ(e.subCode, 1001);
    EXPECT_EQ(e.description, "Undefined function");
  }
  EXPECT_EQ(errorOf("nosuchfn()").operation, "NOSUCHFN");
}

TEST_F(Expressions, DivisionByZeroWithAndWithoutAHandler) {
  // Must come before the handler is set, since errorOf expects the error to be thrown.
  const Error e = errorOf("1 / 0");
  EXPECT_EQ(e.genCode, GenCode::ZeroDiv);
  ctx.setErrorHandler([](Error& err) {
    if (err.genCode == GenCode::ZeroDiv) return ErrorAnswer{ErrorAnswer::Action::Substitute, Value(0)};
    return ErrorAnswer{};
  });
  // The substitute replaces only the failed division, so evaluation goes on with 10 + 0.
  EXPECT_EQ(eval("10 + 1 / 0").num(), 10);
  EXPECT_EQ(eval("5 % 0").num(), 0);
}

// Positions are offsets from 0. A text that stops too early points at its end ("1 +" gives 3), an
// open quote or a wrong argument count for IIF points at its start, and a repeated parameter
// points at the second one.
TEST_F(Expressions, CompileErrorsCarryTheirPosition) {
  struct Case {
    const char* text;
    int position;
  } cases[] = {
      {"", 0},          {"1 +", 3},          {"(1", 2},         {"'abc", 0},        {"1 2", 2},
      {"a := ", 5},     {"1 := 2", 2},       {".X.", 0},        {"f(1, @2)", 5},   {"{|a, a| a}", 5},
      {"IIF(1, 2)", 0}, {"a ~ b", 2},        {"a->(b)", 3},     {"x++ ++", 4},     {"{1, 2", 5},
  };
  for (const Case& c : cases) {
    // tryCompile hands the error back in the result, whereas compile throws it, as the last line
    // of the test checks.
    const CompileResult r = tryCompile(c.text);
    ASSERT_TRUE(r.error) << c.text;
    EXPECT_FALSE(r.expression);
    EXPECT_EQ(r.error->genCode, GenCode::Syntax);
    EXPECT_EQ(r.error->subCode, 1449);
    EXPECT_EQ(r.error->description, "Syntax error");
    EXPECT_EQ(r.error->operation, c.text);
    EXPECT_EQ(r.error->position, c.position) << c.text;
  }
  EXPECT_THROW(compile("1 +"), RuntimeError);
}

TEST_F(Expressions, NestingAndLengthAreBounded) {
  auto nested = [](int depth) { return std::string(depth, '(') + "1" + std::string(depth, ')'); };
  EXPECT_TRUE(tryCompile(nested(60)).expression);
  EXPECT_TRUE(tryCompile(nested(1000)).error);
  std::string chain = "1";
  // One hundred additions stay within the limit and give 101; the further thousand below go over
  // it without a single parenthesis.
  for (int i = 0; i < 100; ++i) chain += "+1";
  EXPECT_EQ(eval(chain).num(), 101);
  for (int i = 0; i < 1000; ++i) chain += "+1";
  EXPECT_TRUE(tryCompile(chain).error);
  EXPECT_TRUE(tryCompile("'" + std::string(70000, 'x') + "'").error);
}

TEST_F(Expressions, CompiledTextsAreCached) {
  EXPECT_EQ(compile("1 + 1"), compile("1 + 1"));
  EXPECT_EQ(ctx.expressionCache().count("1 + 1"), 1u);
  // The cache key is the exact text, so different spacing makes a separate expression.
  EXPECT_NE(compile("1 + 1"), compile("1+1"));
}

// What a text reads: the names it names (alias, name), or everything when
// that cannot be known from the text.
TEST_F(Expressions, NamesReadAreKnownOnlyWhereTheTextTellsThem) {
  struct Case {
    const char* text;
    std::vector<std::string> names;  // "ALIAS->NAME", or "NAME" without alias
    bool everything;
  };
  // Names come out in upper case and in order of appearance, and functions are not listed. Macros,
  // blocks, assignments, references and calls such as TIME() or T_ARGC() make the whole text count
  // as reading everything.
  const std::vector<Case> cases = {
      {"UNIT+MAG+SWW", {"UNIT", "MAG", "SWW"}, false},
      {"upper(nazwa) + field->sww", {"NAZWA", "FIELD->SWW"}, false},
      {"DTOS(data) + STR(stan, 14, 3) + IIF(akt, 'T', 'N')", {"DATA", "STAN", "AKT"}, false},
      {"SUBSTR(A, 2, 3) = 'x' .AND. !EMPTY(B)", {"A", "B"}, false},
      {"'constant'", {}, false},
      {"OTHER->NAME", {"OTHER->NAME"}, false},
      {"M->X + Y", {"M->X", "Y"}, false},
      {"&NAME", {}, true},
      {"&(\"A\") + B", {}, true},
      {"(1)->NAME", {}, true},
      {"A->&F", {}, true},
      {"T_ARGC(A)", {}, true},
      {"DTOS(DATE()) + A", {}, true},
      {"TIME() + A", {}, true},
      {"EVAL({|| A})", {}, true},
      {"{|x| x + A}", {}, true},
      {"X := A", {}, true},
      {"A++", {}, true},
      {"T_SETREF(@X)", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const NamesRead& reads = namesRead(*compile(c.text));
    std::vector<std::string> names;
    for (const NamesRead::Name& n : reads.names) names.push_back(n.alias.empty() ? n.name : n.alias + "->" + n.name);
    EXPECT_EQ(reads.everything, c.everything);
    // When everything is read the list stays empty, even if some names were plain, as B is in
    // &("A") + B.
    EXPECT_EQ(names, c.names);
  }
  EXPECT_FALSE(namesRead(*compilePure("UPPER(NAZWA)")).everything);  // the pure mode tells the same
}

TEST_F(Expressions, ParserSurvivesRandomAndTruncatedTexts) {
  const std::vector<std::string> fragments = {
      "1", "1.5", "'a'", "[b]", "X", "A", "(", ")", "[", "]", "{", "}", "|", ",", "+", "-", "*", "/", "%",
      "**", "^", "=", "==", "!=", "<>", "#", "<", "<=", ">", ">=", "$", ":=", "+=", "++", "--", "!", ".T.",
      ".AND.", ".OR.", ".NOT.", "->", "&", "&X", "&(", "@", "IIF(", "EVAL(", "T_ARGC(", "M->", "FIELD->",
      "NIL", " ", ".", "\"", "'", "{|a|", "\x80", std::string(1, '\0'), "UNIT", "MAG->", "&X.Y",
  };
  const std::vector<std::string> valid = {
      "IIF(X = 'a', {|a, b| a + b}, A[1]) + &X.Y", "EVAL({|p| p * 2}, MAG->UNIT := 'x') $ 'abc'",
      "T_ARGC(@X, , &(X + '1')) ** 2 - -3 % .5",
  };
  // A fixed seed repeats the same texts on every run, so a failure can be reproduced.
  std::mt19937 random(20240501);
  auto attempt = [&](const std::string& text) {
    // A frame for each attempt, so variables that a random text creates vanish before the next
    // one. X holds a valid expression so that &X can expand.
    Routine frame("FUZZ");
    ctx.memvars.declarePrivate("X", Value("1+1"));
    ctx.memvars.declarePrivate("A", Value::makeArray({Value(1), Value("a")}));
    FakeFieldSource fields;
    fields.addArea("MAG", {{"UNIT", Value("szt")}});
    ctx.setFieldSource(&fields);
    const CompileResult r = tryCompile(text);
    // Exactly one of expression and error must be present; both or neither fails.
    EXPECT_NE(r.expression != nullptr, r.error.has_value());
    if (r.expression) {
      // A runtime error is an acceptable outcome for a random text; another kind of exception
      // would escape and fail the test.
      try {
        r.expression->eval();
      } catch (const RuntimeError&) {
      }
    }
    // The source is local to this call, so the context must let go of it before it is destroyed.
    ctx.setFieldSource(nullptr);
    ctx.expressionCache().clear();  // the next source may reuse this one's address and generation
  };
  // Cuts each valid text at every length, from empty up to the whole text.
  for (const std::string& text : valid)
    for (std::size_t n = 0; n <= text.size(); ++n) attempt(text.substr(0, n));
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int count = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) text += fragments[random() % fragments.size()];
    attempt(text);
  }
}

}  // namespace
}  // namespace gm::xbase
