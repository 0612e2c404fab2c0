// The session parameters an approval run reads, taken once when the run
// starts: the card side of posting (cards/posting_settings.h) and the
// switches of the runs, the checks and the posting of documents.
//
// Reads the current context's memory variables; one thread.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "warehouse/cards/posting_settings.h"

namespace gm::documents {

struct ApprovalSettings {
  cards::PostingSettings posting;
  bool report = false;               // MEMRAP: the text report
  bool askPurchasePrice = false;     // MEMNCENK: ask whether product purchase prices follow
  std::string purchaseKinds;         // MEMCENAZKP
  char purchaseMethod = 'N';         // MKCCZAK
  bool shopLots = false;             // MEMKSCENA "R"
  bool invoiceOnIssues = false;      // MEMDBEZFA: a WZ needs its invoice number
  bool approveReceivingSide = true;  // MEMMMKS "T"
  bool stockCardsKept = true;        // MEMKM "T"
  bool zeroReceiptPrice = false;     // MEMCEN0P "T": receipts at price 0 pass under "R" and "E"
  bool negativeStock = false;        // MEMSTUJ "T"
  bool stocktakingDates = false;     // MEMINW
  bool laterMonths = true;           // MEMNASTM
  bool earlierMonths = true;         // MEMPOPM
  bool closedMonths = false;         // MEMDOPMC
  bool zeroPricedPackaging = false;  // MKCOPAK0
  std::string returnPriceLevel;      // MEMC0WZK: the level symbol a zero-priced return takes
  std::array<std::string, 5> levelSymbols;  // MKCSC1 ... MKCSC6 in level order 1, 2, 3, 4, 6
  std::string purchaseCurrency;      // MKCWAL1
  bool purchaseGross = false;        // MKCPOBC1 "T"
  char currencyPriceLevel = '0';     // MKCCENW: "1".."4", "6" the level a PZ's currency price goes to
  std::string pricePicture;          // MEMGR
  std::string quantityPicture;       // MEMIL
  bool reservationsOnDocuments = false;  // MEMREZDOK
};

// None when the valuation method or the warehouse month cannot be read.
std::optional<ApprovalSettings> approvalSettingsFromSession();

}  // namespace gm::documents
