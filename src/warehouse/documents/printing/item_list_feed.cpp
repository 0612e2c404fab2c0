/*
 * Hands out the item list one form field at a time. Counters must come in ascending order, since
 * the fit decided at the first body field holds for later ones.
 */
#include "warehouse/documents/printing/item_list_feed.h"

namespace gm::documents {

std::string ItemListFeed::text(int counter) {
  bodyLine_.reset();
  const int header = static_cast<int>(texts_.header.size());
  if (counter <= header) return texts_.header[static_cast<std::size_t>(counter - 1)];
  if (counter == header + 1) return std::string(static_cast<std::size_t>(texts_.formWidth), '=');
  const int first = header + 2;
  // With 3 header lines and 20 fields, first is 5: 15 body lines stay, 16 go to the attachment.
  if (counter == first) attachment_ = static_cast<int>(texts_.body.size()) > fields_ - first;
  if (attachment_) {
    if (counter == first) return texts_.attachmentNotice;
    return counter == first + 1 ? texts_.totalLine : std::string();
  }
  const std::size_t line = static_cast<std::size_t>(counter - first);
  if (line >= texts_.body.size()) return std::string(static_cast<std::size_t>(texts_.formWidth), ' ');
  bodyLine_ = line;
  return texts_.body[line];
}

}  // namespace gm::documents
