// The close of a stocktaking (IWKON after its questions): every counted
// card of the stocktaking (of one warehouse, or all) posted into approved
// IW documents - "+" for surpluses, "-" for shortages, one document per
// warehouse and sign - and taken out of the stocktaking, with the protocol
// lines of the run.
//
// Recovery: each card is one unit of work (closing_unit.h) holding its
// positions, the header of a document it opens, its cards and lots, and
// the removal of its count rows and mark. A failure or a killed process
// leaves every card either closed whole or still in the stocktaking, so a
// second run closes the rest and never posts a card twice. A card that
// cannot be closed (missing, locked, a value too large, a service the user
// keeps out, no document number) stays in the stocktaking and makes the
// close partial. Numbers drawn for documents that got no position are
// given back.
//
// Questions go through the dialog port. Acts on the current context's
// tables; one thread.
#pragma once

#include <string>
#include <vector>

#include "platform/xbase/date.h"

namespace gm::stocktaking {

struct CloseRequest {
  std::string number;     // the stocktaking, five places
  std::string warehouse;  // padded; empty: every warehouse of the stocktaking
  xbase::Date date;       // of the documents
};

struct CloseResult {
  bool started = false;      // the tables and settings could be had
  bool noRows = false;       // the number (in the warehouse asked) has no rows: nothing was done
  std::vector<std::string> zeroPriced;  // surpluses without a price, when they are refused
  int positions = 0;
  int documents = 0;
  bool partial = false;
  std::vector<std::string> protocol;  // the lines after the protocol's heading
};

CloseResult closeStocktaking(const CloseRequest& request);

// The protocol's heading lines (an empty line first).
std::vector<std::string> protocolHeading(const CloseRequest& request, xbase::Date today);

// Appends the lines and an empty line to the protocol file, PL852 text;
// false when it cannot be written.
bool appendProtocol(const std::string& path, const std::vector<std::string>& lines);

}  // namespace gm::stocktaking
