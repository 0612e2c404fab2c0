// The customer card: one whole customer per screen, in the frame
// "EWIDENCJA KLIENTÓW" - symbol, flags, NIP, branch and head office, three
// name lines, address, telephones and addresses (rows 4 to 13), the mark of
// a separate delivery address (row 14) and one of two lower pages (rows 15
// to 22): bank and identifiers (page 0) or the other data (page 1). The
// page is a switch of the session, reset when the register starts and
// before every add.
//
// The layout is one table of labels and fields, shared by the painter
// (NAGKL, DS_KL) and the card form (customer_form.h), so what is shown and
// what is edited stand at the same places. Needs the current console.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "library/customers/customer_buffer.h"
#include "platform/console/console.h"

namespace gm::customers {

inline constexpr int kCardTop = 4;
inline constexpr int kLowerPageTop = 15;
inline constexpr int kLowerPageBottom = 22;

enum class CardPage { Top = -1, Bank = 0, Other = 1 };

struct CardField {
  Slot slot;
  int row, col, width;
  char type;  // C, N, D, L (a box "[X]"/"[ ]")
  CardPage page;
};

struct CardLabel {
  int row, col;
  std::string_view utf8;
  CardPage page;
};

const std::vector<CardField>& cardFields();
const std::vector<CardLabel>& cardLabels();
// The field of a slot on the card, or nullptr.
const CardField* cardField(Slot slot);

// The description (field `field`) of a code in a dictionary table of the
// catalogue number, when the table is open and has it; blank otherwise. Cut
// or padded to the width.
std::string codeDescription(int number, std::string_view code, std::string_view field, std::size_t width);

// The lower page the card shows (a session value).
CardPage shownPage();
void showPage(CardPage page);

// The frame, its title and every label of the top and of the shown page.
void paintCardFrame(console::Console& console);
// The buffer's values with every label of the card (the top and the shown
// lower page); `symbolColour` is the colour of the symbol (the highlight
// while the record is current).
void paintCard(console::Console& console, const xbase::Value& buffer, console::Attr symbolColour);
// A value of the card as it is shown: boxes "[X]"/"[ ]", dates in the
// session's format, texts cut to the shown width.
std::string shownValue(const CardField& field, const xbase::Value& value);

}  // namespace gm::customers
