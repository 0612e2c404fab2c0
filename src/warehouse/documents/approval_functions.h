// The approval functions called by name from the document register, the
// approval menus and stored expressions: KSIE (mode, ask) on the register's
// current position, document or warehouse, TABKS (keys), DAJ_BLADY
// (letter), DAJ_C_KM (warehouse) and DAJ_C_KC () for the position being
// approved (A_SWW), KONT_UPR, FDATINW, DAJDATINW, STARY_NOWY, and
// KASUJ_DP and KASUJ_DN on the approved set's current position or
// document (the change menu's deletions, approved_changes.h). Runs
// started by name ask through the screen when there is a console and
// answer by rule otherwise.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

void registerApprovalFunctions(xbase::FunctionTable& table);

}  // namespace gm::documents
