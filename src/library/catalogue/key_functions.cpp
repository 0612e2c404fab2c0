/*
 * Gives index expressions the functions they call and keeps the session's payment kinds for the
 * list functions. setPaymentKinds puts the kinds into the current context, and kindList walks them
 * at each call, so a replaced list shows in the next result. The text functions need no context
 * and work from their arguments alone.
 */
#include "library/catalogue/key_functions.h"

#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"

namespace gm::catalogue {
namespace {

using xbase::Args;
using xbase::Value;

struct PaymentKinds {
  explicit PaymentKinds(xbase::Context&) {}
  std::vector<PaymentKind> kinds;
};

// The codes of the kinds the test admits, each followed by a point.
template <class Test>
std::string kindList(Test admits) {
  std::string list;
  for (const PaymentKind& kind : xbase::context().extension<PaymentKinds>().kinds)
    if (admits(kind)) list += kind.code + ".";
  return list;
}

// Letters (PL852 included), digits, blanks, '_' and '-': nothing that ends
// the quoted text, separates codes or asks for a macro.
bool safeCode(std::string_view code) {
  // The size is counted in bytes, one for each PL852 letter. A code of nothing but blanks is
  // refused as well.
  if (code.empty() || code.size() > 2 || code.find_first_not_of(' ') == std::string_view::npos) return false;
  for (unsigned char c : code) {
    const bool letterOrDigit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
    if (!letterOrDigit && c != ' ' && c != '_' && c != '-') return false;
  }
  return true;
}

// The parts stand at fixed columns: a 2024 date, "AB" and "15" give "2024AB 15". Without a date
// four blanks hold the year's place, and a longer second part is cut, "ABCD" to "ABC".
Value reportKey(Args& args) {
  const std::string year =
      args[0].isDate() && !args[0].date().empty() ? std::to_string(args[0].date().year()) : std::string(4, ' ');
  std::string ident(args[1].strOr(""));
  ident.resize(3, ' ');
  return Value(year + ident + std::string(args[2].strOr("")));
}

}  // namespace

void setPaymentKinds(std::vector<PaymentKind> kinds) {
  xbase::context().extension<PaymentKinds>().kinds = std::move(kinds);
}

std::string checkedKindCodes(std::string_view list) {
  std::string checked;
  // Each round takes the text before the next point. "X1.ABC.Y2.Z" gives "X1.Y2.": ABC is too
  // long, and Z has no point after it, so the loop ends before reaching it.
  for (std::size_t point = list.find('.'); point != std::string_view::npos; point = list.find('.')) {
    const std::string_view code = list.substr(0, point);
    if (safeCode(code)) checked.append(code).push_back('.');
    list.remove_prefix(point + 1);
  }
  return checked;
}

std::string digitsOf(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits.push_back(c);
  // Padding keeps the result as long as the input, whatever was dropped: "A1-2" gives "12" and two
  // blanks. An index key needs such a steady width.
  digits.resize(text.size(), ' ');
  return digits;
}

void registerKeyFunctions(xbase::FunctionTable& table) {
  // Keys read from index files call them: they have no effect besides their value.
  constexpr auto pure = xbase::Reach::Pure;
  table.add(
      "CYFRY", [](Args& args) { return Value(digitsOf(args[0].strOr(""))); }, pure);
  table.add("RK1DOBR", reportKey, pure);
  // The three list functions read the context's kinds, so their value can change between calls
  // with the same arguments; that is why they are not registered as pure.
  table.add(
      "GETDRDMALIST", [](Args&) { return Value(kindList([](const PaymentKind& k) { return k.expense; })); },
      xbase::Reach::Program);
  table.add(
      "GETDRDWNLIST", [](Args&) { return Value(kindList([](const PaymentKind& k) { return !k.expense; })); },
      xbase::Reach::Program);
  table.add(
      "GETDRDLIST", [](Args&) { return Value(kindList([](const PaymentKind&) { return true; })); },
      xbase::Reach::Program);
}

}  // namespace gm::catalogue
