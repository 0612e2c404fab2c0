#include "library/customers/amount_words.h"

#include <array>
#include <cmath>
#include <string_view>

#include "platform/codepage/unicode.h"

namespace gm::customers {
namespace {

enum Form { One = 0, Few = 1, Many = 2 };

// The words, in PL852, made once from the source's UTF-8.
struct Words {
  std::array<std::string, 10> units, teens, tens, hundreds;
  std::array<std::array<std::string, 3>, 4> groups;  // none, thousands, millions, milliards
  std::array<std::string, 3> zloty, grosze;
  std::string minus, zero;

  Words() {
    const auto fill = [](auto& target, std::initializer_list<std::string_view> utf8) {
      std::size_t i = 0;
      for (std::string_view word : utf8) target[i++] = codepage::pl852(word);
    };
    fill(units, {"", "jeden", "dwa", "trzy", "cztery", "pięć", "sześć", "siedem", "osiem", "dziewięć"});
    fill(teens, {"dziesięć ", "jedenaście ", "dwanaście ", "trzynaście ", "czternaście ", "piętnaście ",
                 "szesnaście ", "siedemnaście ", "osiemnaście ", "dziewiętnaście "});
    fill(tens, {"", "", "dwadzieścia ", "trzydzieści ", "czterdzieści ", "pięćdziesiąt ", "sześćdziesiąt ",
                "siedemdziesiąt ", "osiemdziesiąt ", "dziewięćdziesiąt "});
    fill(hundreds, {"", "sto ", "dwieście ", "trzysta ", "czterysta ", "pięćset ", "sześćset ", "siedemset ",
                    "osiemset ", "dziewięćset "});
    fill(groups[1], {"tysiąc", "tysiące", "tysięcy"});
    fill(groups[2], {"milion", "miliony", "milionów"});
    fill(groups[3], {"miliard", "miliardy", "miliardów"});
    fill(zloty, {" złoty", " złote", " złotych"});
    fill(grosze, {" grosz", " grosze", " groszy"});
    minus = "minus ";
    zero = "zero";
  }
};

const Words& words() {
  static const Words table;
  return table;
}

// The amount in grosze, rounded half away from zero with the tolerance of
// stored amounts (2.675 held as 2.67499... is 268); none when too large.
std::optional<long long> grosze(double amount) {
  const double scaled = std::fabs(amount) * 100.0;
  if (!(scaled < 1e13)) return std::nullopt;  // NaN too
  const long long rounded = static_cast<long long>(std::floor(scaled + 0.5 + 5e-6));
  if (rounded > 999'999'999'999LL) return std::nullopt;
  return rounded;
}

// The words of one three-digit group, with its form.
Form appendGroup(std::string& out, int group) {
  const Words& w = words();
  const int h = group / 100, t = group / 10 % 10, u = group % 10;
  if (group == 1) {
    out += w.units[1];
    out += ' ';
    return One;
  }
  out += w.hundreds[h];
  if (t == 1) {
    out += w.teens[u];
    return Many;
  }
  out += w.tens[t];
  if (u == 0) return Many;
  out += w.units[u];
  out += ' ';
  return u >= 2 && u <= 4 ? Few : Many;
}

// The words of a whole number above zero as the number line builds them:
// each group's words, its group word and a blank, highest group first.
void appendNumber(std::string& out, long long number) {
  std::array<int, 4> groups{};
  int count = 0;
  for (long long rest = number; rest > 0; rest /= 1000) groups[static_cast<std::size_t>(count++)] = static_cast<int>(rest % 1000);
  for (int g = count - 1; g >= 0; --g) {
    const std::size_t before = out.size();
    const Form form = appendGroup(out, groups[static_cast<std::size_t>(g)]);
    if (g > 0 && out.size() != before) out += words().groups[static_cast<std::size_t>(g)][form];
    out += ' ';
  }
}

void appendHundredths(std::string& out, long long hundredths) {
  out += static_cast<char>('0' + hundredths / 10);
  out += static_cast<char>('0' + hundredths % 10);
  out += "/100";
}

// The trimmed words of a number ("zero" for nothing) and the form a
// currency word takes after them: one after "jeden" alone, few after a
// last word "dwa", "trzy" or "cztery", many otherwise.
Form appendTrimmedWords(std::string& out, long long number) {
  const Words& w = words();
  if (number == 0) {
    out += w.zero;
    return Many;
  }
  const std::size_t start = out.size();
  appendNumber(out, number);
  out.erase(out.find_last_not_of(' ') + 1);
  const std::string_view text(out.data() + start, out.size() - start);
  if (text == w.units[1]) return One;
  const std::string_view last = text.substr(text.find_last_of(' ') + 1);
  return last == w.units[2] || last == w.units[3] || last == w.units[4] ? Few : Many;
}

}  // namespace

std::optional<std::string> amountInWords(double amount) {
  const std::optional<long long> total = grosze(amount);
  if (!total) return std::nullopt;
  std::string out;
  out.reserve(160);
  if (amount < 0 && *total > 0) out += words().minus;
  const long long integer = *total / 100;
  if (integer == 0) out += words().zero;
  else appendNumber(out, integer);
  out += "  ";
  appendHundredths(out, *total % 100);
  return out;
}

std::optional<std::string> amountInZloty(double amount) {
  const std::optional<long long> total = grosze(amount);
  if (!total) return std::nullopt;
  const Words& w = words();
  std::string out;
  out.reserve(200);
  if (amount < 0 && *total > 0) out += w.minus;
  const Form zloty = appendTrimmedWords(out, *total / 100);
  out += w.zloty[zloty];
  out += ' ';
  const Form grosze = appendTrimmedWords(out, *total % 100);
  out += w.grosze[grosze];
  return out;
}

}  // namespace gm::customers
