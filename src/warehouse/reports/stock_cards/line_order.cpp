#include "warehouse/reports/stock_cards/line_order.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/codepage/pl852.h"

namespace gm::reports::stock_cards {

namespace {

using Text = std::string StockLineRow::*;

// A line's place by the texts named, compared one after another.
template <std::size_t N>
struct ByTexts {
  std::array<std::string, N> texts;

  friend bool operator<(const ByTexts& a, const ByTexts& b) {
    for (std::size_t i = 0; i < N; ++i)
      if (a.texts[i] != b.texts[i]) return codepage::compare(a.texts[i], b.texts[i]) < 0;
    return false;
  }
};

// The same place as the collation weights of the texts one after another,
// when every line's text of each kind has the same length (as texts read
// from fixed fields have) and together they fit: then comparing the
// weights in turn orders the lines as comparing the texts does, and the
// key moves as a block. The weights are packed eight to a word, the first
// in the highest byte, so that comparing words compares eight at once.
struct Packed {
  static constexpr std::size_t kRoom = 48;
  std::array<std::uint64_t, kRoom / 8> words{};

  void put(std::size_t at, unsigned char weight) {
    words[at / 8] |= std::uint64_t{weight} << (56 - 8 * (at % 8));
  }
  friend bool operator<(const Packed& a, const Packed& b) { return a.words < b.words; }
};

template <std::size_t N>
bool packable(const std::vector<StockLineRow>& rows, const std::array<Text, N>& texts) {
  if (rows.empty()) return false;
  std::size_t length = 0;
  for (const Text text : texts) {
    const std::size_t size = (rows.front().*text).size();
    if (std::any_of(rows.begin(), rows.end(), [&](const StockLineRow& r) { return (r.*text).size() != size; }))
      return false;
    length += size;
  }
  return length <= Packed::kRoom;
}

// The lines sorted (stably or not) by their keys (`keyOf` a line), as
// std::sort or std::stable_sort sorts them: the keys, small beside the
// lines, are sorted with each line's place, so the sort reads them close
// together; then each line is moved once into its place. Lines already in
// order (cards read in their order mostly are) are not moved.
template <class KeyOf>
void sortLines(std::vector<StockLineRow>& rows, KeyOf keyOf, bool stable) {
  struct Keyed {
    decltype(keyOf(std::declval<const StockLineRow&>())) key;
    std::uint32_t place;
  };
  std::vector<std::uint32_t> order(rows.size());
  {
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (std::uint32_t place = 0; place < rows.size(); ++place) keyed.push_back({keyOf(rows[place]), place});
    const auto byKey = [](const Keyed& a, const Keyed& b) { return a.key < b.key; };
    if (std::is_sorted(keyed.begin(), keyed.end(), byKey)) return;
    if (stable) std::stable_sort(keyed.begin(), keyed.end(), byKey);
    else std::sort(keyed.begin(), keyed.end(), byKey);
    for (std::size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].place;
  }
  // order[i] is the line that goes to place i: each cycle of places is
  // followed once, a followed place marked as its own
  for (std::uint32_t start = 0; start < order.size(); ++start) {
    if (order[start] == start) continue;
    StockLineRow first = std::move(rows[start]);
    std::uint32_t place = start;
    while (order[place] != start) {
      const std::uint32_t from = order[place];
      rows[place] = std::move(rows[from]);
      order[place] = place;
      place = from;
    }
    rows[place] = std::move(first);
    order[place] = place;
  }
}

template <std::size_t N>
void sortByTexts(std::vector<StockLineRow>& rows, const std::array<Text, N>& texts, bool stable) {
  if (packable(rows, texts)) {
    return sortLines(rows, [&](const StockLineRow& line) {
      Packed key;
      std::size_t at = 0;
      for (const Text text : texts)
        for (const char c : line.*text) key.put(at++, codepage::weight(static_cast<unsigned char>(c)));
      return key;
    }, stable);
  }
  sortLines(rows, [&](const StockLineRow& line) {
    ByTexts<N> key;
    for (std::size_t i = 0; i < N; ++i) key.texts[i] = line.*texts[i];
    return key;
  }, stable);
}

}  // namespace

void sortByWarehouseAndIndex(std::vector<StockLineRow>& rows) {
  sortByTexts<2>(rows, {&StockLineRow::warehouse, &StockLineRow::index}, false);
}

void sortByName(std::vector<StockLineRow>& rows) { sortByTexts<1>(rows, {&StockLineRow::name}, true); }

}  // namespace gm::reports::stock_cards
