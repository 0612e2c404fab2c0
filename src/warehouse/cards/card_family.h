// The card family's global hooks (the "_K" members the module routes to
// in the session modes "B", "K" and "P"): STARTEWI_K (which register
// menu entries a card-family register offers, by kind, mode and rights),
// STARTFUN_K, ENDFUN_K, PGDN_UP_K (the next or previous stock card under a
// sub-register such as its lots), FUNSPEC_K (the special functions),
// SET_TK / UNSET_TK (the register keys while the menu waits) and
// GMSTART_K (the family's public work variables); KCF6 (page 2 of a
// product card) and KCAF6 (the price per reference unit of every product).
//
// Keys and special functions are one table each: a key or an entry is
// offered only when its function is in this version (the lots,
// reservations, history and views of the cards come with their parts).
// Needs the console for the keys and dialogs; one thread.
#pragma once

#include <cstddef>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// GMSTART_K: the family's public work variables, declared once (kept
// when they exist).
void declareCardWorkVariables();

// SET_TK: the keys of the register in hand (its kind A_ZB and table AKC)
// bound as its own set, replacing the set it had.
void bindCardKeys();
// UNSET_TK: the set of the register in hand taken off; false when it had
// none on (its menu was not waiting).
bool unbindCardKeys();

// The register keys SET_TK binds during a scope (a card register's run)
// given back when it ends, also those a register left bound when Esc
// ended it, so that no binding outlives the console it was made on.
class CardKeysKept {
 public:
  CardKeysKept();
  ~CardKeysKept();
  CardKeysKept(const CardKeysKept&) = delete;
  CardKeysKept& operator=(const CardKeysKept&) = delete;

 private:
  std::size_t sets_;
};

void registerCardFamilyFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
