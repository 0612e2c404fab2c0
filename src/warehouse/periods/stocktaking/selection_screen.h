// The screens of the choice and the cancellation of cards for a stocktaking
// or a repricing: the frame with the function's title, the keys on row 2,
// and while the screen lasts F10 (the list of the cards chosen for the
// operation) and, where offered, F2 (the global cancel: it ends the form in
// hand as Esc does and is asked for by the caller afterwards); and one
// round of a stocktaking's choice or cancellation - whole warehouse or
// chosen indexes, the warehouse (required, known and allowed to the user),
// the index range with the product's name beside it and, for a choice, the
// kind and remarks the product must contain and the two boxes.
//
// The warehouse and index fields look up with Tab and Alt+F1 as the card
// forms do. Needs the console; one thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/screen/function_frame.h"
#include "platform/console/keyboard.h"
#include "warehouse/periods/stocktaking/card_range.h"

namespace gm::stocktaking {

class SelectionScreen {
 public:
  struct Keys {
    std::string legend;            // row 2 (UTF-8)
    std::function<void()> list;    // F10
    bool globalCancel = false;     // F2
  };
  // Draws the frame titled `utf8Title` over the menu and binds the keys;
  // the screen as it was comes back when the selection screen ends.
  SelectionScreen(const char* utf8Title, Keys keys);
  ~SelectionScreen();
  SelectionScreen(const SelectionScreen&) = delete;
  SelectionScreen& operator=(const SelectionScreen&) = delete;

  // F2 was pressed.
  bool globalCancelAsked() const { return globalCancel_; }
  // Rows 4 to 22 cleared, the round's heading centred on row 4 and the
  // operation's line on row 6 (PL852).
  void startRound(const std::string& heading, const std::string& operation) const;

 private:
  screen::FunctionFrame frame_;
  bool globalCancel_ = false;
  std::vector<std::unique_ptr<console::ScopedKeyBinding>> keys_;
};

struct StocktakingRound {
  CardRange cards;
  std::string kindContains, remarksContains;  // trimmed; empty: any
  bool nonZeroOnly = false, zeroCounts = false;
};

// One round on the screen; none after Esc. Without `withConditions` only
// the warehouse and the index range are asked.
std::optional<StocktakingRound> typedStocktakingRound(bool withConditions);

// The warehouse field's check: required, known to the warehouse register
// and allowed to the user; the code right-aligned into `code`.
bool allowedWarehouse(std::string& code);

}  // namespace gm::stocktaking
