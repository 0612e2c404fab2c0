// The mail of the highlighted document to its customer (Alt+F10 and the
// item "Mail...............................ALT+F10" of the header register's
// special functions): the sending dialog opened with the customer's e-mail
// address as recipient and the kind, a blank and the number as subject.
// Needs the register's tables; one thread.
#pragma once

#include <string>

#include "warehouse/documents/document_records.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// The subject of a document's mail.
std::string documentMailSubject(const DocumentKey& key);

// MAILDOK.
void registerDocumentMail(xbase::FunctionTable& table);

}  // namespace gm::documents
