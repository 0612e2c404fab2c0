/*
 * Builds the evaluation tree from the tokens by recursive descent: each precedence level has a
 * method that calls the next tighter one, from expression() down to primary(). Names are matched
 * against the parameters of the enclosing blocks during parsing, so a parameter becomes a
 * position, while other names become variables. On the way reads_ collects the names that are
 * read, or is marked as reading everything. Constructs such as assignments and macros go through
 * impure(), which rejects them in the pure mode. A Parser serves one run(), which moves the
 * results out.
 */
#include "platform/xbase/expr_parser.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/xbase/expr_lexer.h"
#include "platform/xbase/memvars.h"
#include "platform/xbase/operators.h"

namespace gm::xbase::expr {
namespace {

// Chains count as well as brackets, because each operator deepens the tree. In a + a + ...
// expression() takes one level and each "+" another, so 255 operators pass and the 256th is a
// fault.
constexpr int kMaxNesting = 256;

template <typename Fn>
struct OperatorEntry {
  Tok kind;
  Fn fn;
};

constexpr OperatorEntry<RelationFn> kRelations[] = {
    {Tok::Equal, &opEqual},         {Tok::ExactEqual, &opExactEqual}, {Tok::NotEqual, &opNotEqual},
    {Tok::Less, &opLess},           {Tok::LessEqual, &opLessEqual},   {Tok::Greater, &opGreater},
    {Tok::GreaterEqual, &opGreaterEqual}, {Tok::Dollar, &opContains},
};
// Each table is one precedence level; moving an operator to another table changes how it binds.
constexpr OperatorEntry<BinaryFn> kAdditive[] = {{Tok::Plus, &opPlus}, {Tok::Minus, &opMinus}};
constexpr OperatorEntry<BinaryFn> kMultiplicative[] = {
    {Tok::Star, &opMultiply}, {Tok::Slash, &opDivide}, {Tok::Percent, &opModulo}};
constexpr OperatorEntry<BinaryFn> kPower[] = {{Tok::Power, &opPower}};
// := stores the value itself (no operator).
constexpr OperatorEntry<BinaryFn> kAssignments[] = {
    {Tok::Assign, nullptr},          {Tok::PlusAssign, &opPlus},      {Tok::MinusAssign, &opMinus},
    {Tok::StarAssign, &opMultiply},  {Tok::SlashAssign, &opDivide},   {Tok::PercentAssign, &opModulo},
    {Tok::PowerAssign, &opPower},
};

// The functions whose value is made from their arguments alone (and the
// session's settings): a call of any other makes what an expression reads
// unknown.
bool fromArgumentsAlone(std::string_view name) {
  // Names must be upper case, as the comparison is exact. Leaving a function out only marks the
  // reads as unknown; listing one that reads a field or variable would make the list of names
  // wrong.
  static constexpr std::string_view kNames[] = {
      "ABS", "ALLTRIM", "ASC", "AT", "CHR", "DAY", "DESCEND", "DOW", "DTOC", "DTOS", "EMPTY", "INT",
      "ISALPHA", "ISDIGIT", "ISLOWER", "ISUPPER", "LEFT", "LEN", "LOWER", "LTRIM", "MAX", "MIN", "MOD",
      "MONTH", "PADC", "PADL", "PADR", "RAT", "REPLICATE", "RIGHT", "ROUND", "RTRIM", "SPACE", "STOD", "STR",
      "STRTRAN", "STRZERO", "STUFF", "SUBSTR", "TRANSFORM", "TRIM", "UPPER", "VAL", "VALTYPE", "YEAR",
  };
  return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

template <typename Fn, std::size_t N>
const OperatorEntry<Fn>* findOperator(const OperatorEntry<Fn> (&table)[N], Tok kind) {
  const auto* it = std::find_if(table, table + N, [kind](const OperatorEntry<Fn>& e) { return e.kind == kind; });
  return it == table + N ? nullptr : it;
}

class Parser {
 public:
  // Tokenizing happens here, so lexical faults are thrown by the constructor. text_ is a view and
  // must stay valid until run() returns.
  Parser(std::string_view text, bool pure) : text_(text), tokens_(tokenize(text)), pure_(pure) {}

  // The text is one expression or a list of them (the last one's value).
  ParsedExpression run() {
    // Asking for End as the closing token makes leftovers a fault: "a b" fails at b. An empty text
    // fails in primary().
    NodeList items = commaList(Tok::End);
    NodePtr root = items.size() == 1 ? std::move(items[0]) : makeList(std::move(items));
    // Compares addresses, so it holds only when the root is the block that begins at the first
    // token. "({|x| x})" and "{|| 1}, 2" both give false.
    const bool blockLiteral = root.get() == outermostBlock_;
    if (reads_.everything) reads_.names.clear();
    return ParsedExpression{std::move(root), blockLiteral, std::move(reads_)};
  }

 private:
  // Counts the levels of tree one construct adds while it is parsed; more
  // than kMaxNesting levels in all is a syntax error.
  class Nesting {
   public:
    explicit Nesting(Parser& parser) : parser_(parser) {}
    // Gives back all levels of this construct, also when a fault unwinds the parser.
    ~Nesting() { parser_.depth_ -= levels_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    void deeper() {
      ++levels_;
      // Both counters are raised before the fault is thrown, so the destructor subtracts exactly
      // what was added.
      if (++parser_.depth_ > kMaxNesting) parser_.fault(parser_.peek().position);
    }

   private:
    Parser& parser_;
    int levels_ = 0;
  };

  // The parameter names of the blocks being parsed, innermost last, for
  // the span of one block literal.
  class BlockScope {
   public:
    BlockScope(Parser& parser, std::vector<std::string> names) : parser_(parser) {
      parser_.scopes_.push_back(std::move(names));
    }
    ~BlockScope() { parser_.scopes_.pop_back(); }
    BlockScope(const BlockScope&) = delete;
    BlockScope& operator=(const BlockScope&) = delete;

   private:
    Parser& parser_;
  };

  const Token& peek() const { return tokens_[pos_]; }
  const Token& next() {
    const Token& t = peek();
    // Never moves past the final End token, so peek() stays valid however often next() is called.
    if (pos_ < tokens_.size() - 1) ++pos_;
    return t;
  }
  bool accept(Tok kind) {
    if (peek().kind != kind) return false;
    next();
    return true;
  }
  const Token& expect(Tok kind) {
    if (peek().kind != kind) fault(peek().position);
    return next();
  }
  [[noreturn]] void fault(int position) const { throw SyntaxFault{position}; }
  // What the pure mode does not allow; what it reads cannot be known.
  void impure(int position) {
    // The second member lets a caller tell a construct the pure mode forbids from a plain syntax
    // error.
    if (pure_) throw SyntaxFault{position, true};
    reads_.everything = true;
  }

  NodePtr expression() {
    Nesting nesting(*this);
    nesting.deeper();
    NodePtr left = logicalOr();
    const auto* assignment = findOperator(kAssignments, peek().kind);
    if (!assignment) return left;
    const int position = next().position;
    impure(position);
    // The left side was parsed as an ordinary expression and is only now required to be a storage
    // place: in a + 1 := 2 it is a sum, and the operator's position is reported.
    TargetPtr target = asTarget(left);
    if (!target) fault(position);
    // The recursion makes assignment group from the right: a := b := 3 stores 3 in b and then in
    // a.
    return makeAssign(std::move(target), expression(), assignment->fn);
  }

  NodePtr logicalOr() {
    Nesting nesting(*this);
    // .AND. is parsed below this level and so binds tighter: a .OR. b .AND. c is a .OR. (b .AND.
    // c).
    NodePtr left = logicalAnd();
    while (accept(Tok::Or)) {
      // The loop does not recurse, but each round pushes the earlier tree one level down, and
      // evaluation will recurse through it.
      nesting.deeper();
      left = makeOr(std::move(left), logicalAnd());
    }
    return left;
  }

  NodePtr logicalAnd() {
    Nesting nesting(*this);
    NodePtr left = logicalNot();
    while (accept(Tok::And)) {
      nesting.deeper();
      left = makeAnd(std::move(left), logicalNot());
    }
    return left;
  }

  // .NOT. at this level takes a whole comparison: !a = b is !(a = b).
  NodePtr logicalNot() {
    Nesting nesting(*this);
    if (!accept(Tok::Not)) return relation();
    nesting.deeper();
    return makeNot(logicalNot());
  }

  NodePtr relation() {
    Nesting nesting(*this);
    // Comparisons group from the left and take whole sums as operands: a < b + 1 = c is (a < (b +
    // 1)) = c.
    NodePtr left = binaryChain(kAdditive, &Parser::term);
    while (const auto* op = findOperator(kRelations, peek().kind)) {
      next();
      nesting.deeper();
      left = makeRelation(op->fn, std::move(left), binaryChain(kAdditive, &Parser::term));
    }
    return left;
  }

  // Left-associative chains of the operators of one table.
  template <std::size_t N>
  NodePtr binaryChain(const OperatorEntry<BinaryFn> (&table)[N], NodePtr (Parser::*operand)()) {
    Nesting nesting(*this);
    NodePtr left = (this->*operand)();
    while (const auto* op = findOperator(table, peek().kind)) {
      next();
      nesting.deeper();
      // The tree so far becomes the left operand: 2 - 3 - 4 is (2 - 3) - 4, which is -5.
      left = makeArithmetic(op->fn, std::move(left), (this->*operand)());
    }
    return left;
  }
  NodePtr term() { return binaryChain(kMultiplicative, &Parser::factor); }
  // Powers group from the left too, and signs bind tighter: 2 ** 3 ** 2 is 8 ** 2 = 64, and -2 **
  // 2 is (-2) ** 2 = 4.
  NodePtr factor() { return binaryChain(kPower, &Parser::unary); }

  NodePtr unary() {
    const Tok kind = peek().kind;
    if (kind != Tok::Minus && kind != Tok::Plus && kind != Tok::Not && kind != Tok::Increment &&
        kind != Tok::Decrement)
      return postfix();
    Nesting nesting(*this);
    nesting.deeper();
    const int position = next().position;
    if (kind == Tok::Increment || kind == Tok::Decrement) impure(position);
    switch (kind) {
      case Tok::Minus: return makeNegate(unary());
      case Tok::Plus: return makeUnaryPlus(unary());
      // Reached when .NOT. stands inside an operand. Here it takes just the next unary operand: a
      // = !b = c is (a = (!b)) = c.
      case Tok::Not: return makeNot(unary());
      default: return makeIncrement(targetOf(unary(), position), kind == Tok::Increment ? 1 : -1, false);
    }
  }

  NodePtr postfix() {
    Nesting nesting(*this);
    NodePtr node = primary();
    while (accept(Tok::LBracket)) {
      // a[i, j] is a[i][j]
      do {
        nesting.deeper();
        node = makeSubscript(std::move(node), expression());
      } while (accept(Tok::Comma));
      expect(Tok::RBracket);
    }
    if (peek().kind == Tok::Increment || peek().kind == Tok::Decrement) {
      const Token& op = next();
      impure(op.position);
      const int delta = op.kind == Tok::Increment ? 1 : -1;
      // Comes after the subscripts, so a[1]++ changes the element and not a.
      return makeIncrement(targetOf(std::move(node), op.position), delta, true);
    }
    return node;
  }

  TargetPtr targetOf(NodePtr node, int position) {
    TargetPtr target = asTarget(node);
    if (!target) fault(position);
    return target;
  }

  NodePtr primary() {
    const Token& t = next();
    switch (t.kind) {
      case Tok::Number: {
        NodePtr number = makeLiteral(Value::number(t.number, 0, t.decimals));
        return peek().kind == Tok::Arrow ? aliased(std::move(number)) : std::move(number);
      }
      case Tok::String: return makeLiteral(Value(t.text));
      case Tok::True: return makeLiteral(Value(true));
      case Tok::False: return makeLiteral(Value(false));
      case Tok::Name: return named(t);
      case Tok::MacroName: return macroNamed(t);
      case Tok::MacroParen: {
        impure(t.position);
        NodePtr text = expression();
        expect(Tok::RParen);
        return makeMacro(std::move(text));
      }
      case Tok::LParen: {
        // Parentheses may hold a list, whose last value counts; an arrow after them makes that
        // value an alias.
        NodeList items = commaList(Tok::RParen);
        NodePtr list = items.size() == 1 ? std::move(items[0]) : makeList(std::move(items));
        return peek().kind == Tok::Arrow ? aliased(std::move(list)) : std::move(list);
      }
      case Tok::LBrace:
        // A "|" right after the brace is what tells a block from an array; blanks between the two
        // do not matter.
        if (peek().kind == Tok::Pipe) return block(t.position);
        return makeArray(arrayItems());
      // End lands here as well, so "1 +" is a fault at offset 3, the length of the text.
      default: fault(t.position);
    }
  }

  // One or more expressions separated by commas, then `closing`.
  NodeList commaList(Tok closing) {
    NodeList items;
    do items.push_back(expression());
    while (accept(Tok::Comma));
    expect(closing);
    return items;
  }

  NodePtr named(const Token& t) {
    std::string name = upperName(t.text);
    // Tested before block parameters are looked up, so a name followed by "(" is a call even when
    // a parameter has the same name.
    if (peek().kind == Tok::LParen) return call(std::move(name), t.position);
    if (accept(Tok::Arrow)) {
      FieldName field = fieldName();
      // No name is recorded here: macroText() has already marked the reads as unknown.
      if (field.dynamic) return makeDynamicAlias(makeLiteral(Value(name)), std::move(field.dynamic));
      // Copies both names before the next line moves them away.
      reads_.names.push_back({name, field.name});
      return makeVariable(std::move(name), std::move(field.name));
    }
    if (name == "NIL") return makeLiteral(Value());
    return variable(std::move(name));
  }

  // A name that may be a block parameter.
  NodePtr variable(std::string name) {
    // Goes from the innermost block outwards; depth is the number of Env links to follow. In {|a|
    // {|b| a + b}} b is depth 0, index 0 and a is depth 1, index 0.
    for (std::size_t depth = 0; depth < scopes_.size(); ++depth) {
      const std::vector<std::string>& scope = scopes_[scopes_.size() - 1 - depth];
      const auto it = std::find(scope.begin(), scope.end(), name);
      if (it != scope.end()) return makeLocal(static_cast<int>(depth), static_cast<int>(it - scope.begin()));
    }
    reads_.names.push_back({std::string(), name});
    return makeVariable("", std::move(name));
  }

  NodePtr macroNamed(const Token& t) {
    NodePtr name = macroText(t);
    if (accept(Tok::LParen)) return makeCall(std::move(name), arguments(Tok::RParen, true));
    if (peek().kind == Tok::Arrow) return aliased(std::move(name));
    return makeMacro(std::move(name));
  }

  NodePtr macroText(const Token& t) {
    impure(t.position);
    std::vector<MacroPart> parts;
    for (const MacroPiece& piece : t.pieces) {
      // Going through variable() lets a block parameter supply the text of a macro piece.
      if (piece.variable) parts.push_back({std::string(), variable(upperName(piece.text))});
      else parts.push_back({piece.text, nullptr});
    }
    return makeMacroName(std::move(parts));
  }

  // alias->name where the alias is computed: (expr), a number or a macro.
  NodePtr aliased(NodePtr alias) {
    expect(Tok::Arrow);
    // The area is known only at run time, so the field cannot be listed. This is not impure(): the
    // pure mode accepts a computed alias.
    reads_.everything = true;
    FieldName field = fieldName();
    NodePtr name = field.dynamic ? std::move(field.dynamic) : makeLiteral(Value(field.name));
    return makeDynamicAlias(std::move(alias), std::move(name));
  }

  // When `dynamic` is set, `name` is empty; otherwise `name` holds the upper-case field name.
  struct FieldName {
    std::string name;
    NodePtr dynamic;  // a macro name
  };
  FieldName fieldName() {
    const Token& t = next();
    if (t.kind == Tok::Name) return FieldName{upperName(t.text), nullptr};
    if (t.kind == Tok::MacroName) return FieldName{std::string(), macroText(t)};
    fault(t.position);
  }

  NodePtr call(std::string name, int position) {
    expect(Tok::LParen);
    // IIF gets its own node so that only one branch is evaluated. Returning before the function
    // check below also keeps the names its three parts read.
    if (name == "IIF" || name == "IF") {
      NodeList parts = commaList(Tok::RParen);
      if (parts.size() != 3) fault(position);
      return makeIif(std::move(parts[0]), std::move(parts[1]), std::move(parts[2]));
    }
    if (name == "EVAL") impure(position);
    if (!fromArgumentsAlone(name)) reads_.everything = true;
    CallArgs args = arguments(Tok::RParen, true);
    if (name == "EVAL") return makeEvalCall(std::move(args));
    return makeCall(std::move(name), std::move(args), pure_);
  }

  // Arguments up to `closing`; an empty one is NIL, @name (where allowed)
  // passes a variable by reference.
  CallArgs arguments(Tok closing, bool allowReferences) {
    CallArgs args;
    if (accept(closing)) return args;
    do {
      CallArg arg;
      // An empty place counts as an argument: f(,) passes two NILs and f(a,) passes a and NIL,
      // while f() passes none.
      if (peek().kind == Tok::Comma || peek().kind == closing) {
        arg.node = makeLiteral(Value());
      } else if (allowReferences && peek().kind == Tok::At) {
        const int position = next().position;
        impure(position);
        // Uses postfix() so that @a[1] works, while @a + 1 is a fault at the "+".
        arg.reference = targetOf(postfix(), position);
      } else {
        arg.node = expression();
      }
      args.push_back(std::move(arg));
    } while (accept(Tok::Comma));
    expect(closing);
    return args;
  }

  NodeList arrayItems() {
    NodeList items;
    // With references refused, each argument has a node to move. {} gives no items, and {1,,3} has
    // NIL in the middle.
    for (CallArg& arg : arguments(Tok::RBrace, false)) items.push_back(std::move(arg.node));
    return items;
  }

  // {|a, b| e1, e2}: the "{" is taken, the "|" is next.
  NodePtr block(int start) {
    expect(Tok::Pipe);
    reads_.everything = true;
    std::vector<std::string> params;
    if (!accept(Tok::Pipe)) {
      do {
        const Token& name = expect(Tok::Name);
        std::string upper = upperName(name.text);
        // Compared in upper case, so {|a, A| a} is a fault at the second name.
        if (std::find(params.begin(), params.end(), upper) != params.end()) fault(name.position);
        params.push_back(std::move(upper));
      } while (accept(Tok::Comma));
      expect(Tok::Pipe);
    }
    // Must be taken before the names are moved into the scope.
    const int paramCount = static_cast<int>(params.size());
    NodeList body;
    {
      // A block without parameters opens no scope: its calls add no locals.
      std::optional<BlockScope> scope;
      // Must match how calls build their environments: a scope too many or too few here would
      // shift the depth of every outer parameter.
      if (paramCount > 0) scope.emplace(*this, std::move(params));
      if (peek().kind == Tok::RBrace) next();
      else body = commaList(Tok::RBrace);
    }
    // The token just taken is the closing "}". For "{|x| x}" it is at 6, so the end is 7 and the
    // block's text is all seven characters.
    const int end = tokens_[pos_ - 1].position + 1;
    NodePtr node = makeBlock(std::string(text_.substr(start, end - start)), paramCount, std::move(body));
    if (start == tokens_.front().position) outermostBlock_ = node.get();
    return node;
  }

  std::string_view text_;
  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
  // Sum of the levels held by the Nesting objects now alive.
  int depth_ = 0;
  std::vector<std::vector<std::string>> scopes_;
  const Node* outermostBlock_ = nullptr;  // the block literal that starts the text
  bool pure_;
  NamesRead reads_;
};

}  // namespace

// The tree and the names own their strings, so the text need only last for this call.
ParsedExpression parse(std::string_view text, bool pure) { return Parser(text, pure).run(); }

}  // namespace gm::xbase::expr
