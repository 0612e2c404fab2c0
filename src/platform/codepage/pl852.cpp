#include "platform/codepage/pl852.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/codepage/collation.h"

namespace gm::codepage {
namespace {

// Polish letters of PL852 and the base letter each follows.
struct PolishLetter {
  unsigned char code;
  char base;
};
constexpr PolishLetter kUpper[] = {{0xA4, 'A'}, {0x8F, 'C'}, {0xA8, 'E'}, {0x9D, 'L'}, {0xE3, 'N'},
                                   {0xE0, 'O'}, {0x97, 'S'}, {0x8D, 'Z'}, {0xBD, 'Z'}};
constexpr PolishLetter kLower[] = {{0xA5, 'a'}, {0x86, 'c'}, {0xA9, 'e'}, {0x88, 'l'}, {0xE4, 'n'},
                                   {0xA2, 'o'}, {0x98, 's'}, {0xAB, 'z'}, {0xBE, 'z'}};

struct Tables {
  std::array<std::uint8_t, 256> weight{};
  std::array<char, 256> upper{};
  std::array<char, 256> lower{};
  std::array<std::uint8_t, 256> letterCase{};  // 0 none, 1 upper, 2 lower
};

const PolishLetter* polish(unsigned char c) {
  for (const auto& p : kUpper)
    if (p.code == c) return &p;
  for (const auto& p : kLower)
    if (p.code == c) return &p;
  return nullptr;
}

Tables build() {
  Tables t;
  // Order of the bytes: walk 0..255, skipping Polish letters; after each base
  // letter insert the Polish letters that follow it (Ź before Ż, as listed).
  int next = 0;
  for (int c = 0; c < 256; ++c) {
    if (polish(static_cast<unsigned char>(c))) continue;
    t.weight[c] = static_cast<std::uint8_t>(next++);
    for (const auto* list : {kUpper, kLower})
      for (int i = 0; i < 9; ++i)
        if (list[i].base == c) t.weight[list[i].code] = static_cast<std::uint8_t>(next++);
  }
  for (int c = 0; c < 256; ++c) t.upper[c] = t.lower[c] = static_cast<char>(c);
  for (int c = 'a'; c <= 'z'; ++c) {
    t.upper[c] = static_cast<char>(c - 32);
    t.lower[c - 32] = static_cast<char>(c);
    t.letterCase[c] = 2;
    t.letterCase[c - 32] = 1;
  }
  for (int i = 0; i < 9; ++i) {
    t.upper[kLower[i].code] = static_cast<char>(kUpper[i].code);
    t.lower[kUpper[i].code] = static_cast<char>(kLower[i].code);
    t.letterCase[kUpper[i].code] = 1;
    t.letterCase[kLower[i].code] = 2;
  }
  return t;
}

const Tables& tables() {
  static const Tables t = build();
  return t;
}

}  // namespace

std::uint8_t weight(unsigned char c) { return tables().weight[c]; }

const std::uint8_t* collationWeights() { return tables().weight.data(); }

int compareN(const char* a, const char* b, std::size_t n) { return compareByWeights(collationWeights(), a, b, n); }

int compare(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  if (int r = compareN(a.data(), b.data(), n)) return r;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

char toUpper(char c) { return tables().upper[static_cast<unsigned char>(c)]; }
char toLower(char c) { return tables().lower[static_cast<unsigned char>(c)]; }

std::string upper(std::string_view text) {
  std::string out(text);
  upperInPlace(out.data(), out.size());
  return out;
}

// Eight bytes of plain ASCII at a time (index keys are mostly that): the
// letters a..z are the bytes that reach 0x80 when 0x1F is added and stay
// below it when 0x05 is, and lose 0x20; no byte carries into the next. A
// word with any other byte goes through the table.
void upperInPlace(char* text, std::size_t length) {
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  const auto& u = tables().upper;
  std::size_t i = 0;
  for (; i + sizeof(std::uint64_t) <= length; i += sizeof(std::uint64_t)) {
    std::uint64_t w;
    std::memcpy(&w, text + i, sizeof w);
    if ((w & kHigh) != 0) {
      for (std::size_t k = i; k < i + sizeof w; ++k) text[k] = u[static_cast<unsigned char>(text[k])];
      continue;
    }
    const std::uint64_t letters = (w + 0x1F1F1F1F1F1F1F1Fu) & ~(w + 0x0505050505050505u) & kHigh;
    w -= letters >> 2;
    std::memcpy(text + i, &w, sizeof w);
  }
  for (; i < length; ++i) text[i] = u[static_cast<unsigned char>(text[i])];
}

std::string lower(std::string_view text) {
  std::string out(text);
  const auto& l = tables().lower;
  for (char& c : out) c = l[static_cast<unsigned char>(c)];
  return out;
}

bool isAlpha(char c) { return tables().letterCase[static_cast<unsigned char>(c)] != 0; }
bool isUpperLetter(char c) { return tables().letterCase[static_cast<unsigned char>(c)] == 1; }
bool isLowerLetter(char c) { return tables().letterCase[static_cast<unsigned char>(c)] == 2; }

}  // namespace gm::codepage
