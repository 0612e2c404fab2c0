// The product lookup of document entry in its list form (TAB_SWWJ1): the
// stock-card list of the warehouse being entered, or the product list, the
// source asked first ("Wybierz rodzaj podpowiedzi", the last answer
// preselected) and again on Shift+Tab.
//
// The stock-card list shows the cards of R_MAGAZYN whose index begins with
// the typed prefix, all or only those with stock to issue (Tab switches);
// with no warehouse given it lists the cards of every warehouse the user
// may work in - never one outside the user's access list. The product list
// runs in index (prefix-limited), name or producer's index order (Tab
// cycles). Both page through the tables' orders, so a list of any size
// opens at once.
//
// Needs the console and the card tables; one thread.
#pragma once

#include <optional>
#include <string>

namespace gm::documents {

struct ProductListCall {
  std::string warehouse;  // R_MAGAZYN, "" for every admitted warehouse
  std::string prefix;     // the typed index, trimmed
};

struct ProductChoice {
  std::string index;
  std::string name, secondName;
  std::string warehouse;  // the chosen card's, from the stock-card list
};

// The card or product chosen; none after Esc.
std::optional<ProductChoice> chooseProduct(const ProductListCall& call);

// The stock-card list alone, started as `chooseProduct` would (for the
// benchmark and the tests): the chosen card, none after Esc.
std::optional<ProductChoice> chooseStockCard(const ProductListCall& call, bool availableOnly);

}  // namespace gm::documents
