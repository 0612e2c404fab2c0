// RODZOPER: the operation kinds on a document's positions - the check,
// which lists each combination of operation kind, counter account and
// class-4 account met in position order (again whenever it differs from
// the previous position's), and the insert, which gives every position the
// same three values. The insert is offered to a user of level 2 where the
// register offers the update; it locks the positions first and writes
// them together (a position held by another workstation is skipped
// silently and keeps its values); in the approved set positions already
// passed to accounting keep theirs.
//
// Acts on the register's document; the dialogs need the console. One
// thread.
#pragma once

#include <string>
#include <vector>

#include "warehouse/documents/document_records.h"
#include "warehouse/documents/document_sets.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// The lines of the check.
std::vector<std::string> operationKindRuns(const std::vector<DocumentPosition>& positions);

struct OperationKindValues {
  std::string code, counterAccount, classFourAccount;
};

struct OperationKindsOutcome {
  bool changed = false;
  int positions = 0;   // positions given the values
  int accounted = 0;   // approved positions left as they were
  std::string message;  // PL852; empty when nothing is to be said
};

OperationKindsOutcome setOperationKinds(DocumentSet set, const DocumentKey& document, const OperationKindValues& values);

// RODZOPER.
void registerOperationKindsTool(xbase::FunctionTable& table);

}  // namespace gm::documents
