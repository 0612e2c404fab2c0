/*
 * Works out which entries the header and position menus show and under which labels, and which
 * document actions are permitted. Both builders start from the labels in AM_K, name entries first
 * and switch them off last, because naming a hidden entry shows it again. `applyMenuState` writes
 * the result back to AM_K, where the next builder finds it. `actionAllowed` decides from the
 * rights and switches themselves, not from the labels.
 */
#include "warehouse/documents/menu_state.h"

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/register_protocol.h"
#include "library/session/session_user.h"
#include "platform/xbase/context.h"
#include "warehouse/documents/header_buffers.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;
namespace entry = screen::entry;

// Entries are numbered from 1 and the labels from 0, so entry 1 is labels[0].
void off(MenuLabels& labels, std::initializer_list<int> entries) {
  for (int e : entries) labels[static_cast<std::size_t>(e - 1)].reset();
}

void name(MenuLabels& labels, int e, std::string_view utf8) { labels[static_cast<std::size_t>(e - 1)] = polish(utf8); }

// The labels as the engine made them (its defaults, with the entries it
// hides for the user's rights).
MenuLabels currentLabels() {
  // Text in AM_K becomes the label, and any other value leaves the entry hidden. Where AM_K is no
  // array or is too short, the default label is taken.
  MenuLabels labels;
  const xbase::Value* shown = xbase::context().memvars.find("AM_K");
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (shown && shown->isArray() && i < shown->array().size()) {
      const xbase::Value& v = shown->array()[i];
      if (v.isText()) labels[i] = v.str();
    } else {
      labels[i] = polish(screen::kMenuLabels[i]);
    }
  }
  return labels;
}

bool archiveShown() { return switchOn("ARCH") && approvedSetShown(); }
bool noChanges() { return switchOn("MKLNIC"); }
bool mayPrint() { return session::UserSession::current().mayPrint(); }
bool mayBlock() { return switchOn("MEMKSIE") && userHasRight(3); }

}  // namespace

MenuLabels headerMenuState(bool start) {
  MenuLabels labels = currentLabels();
  if (start) {
    name(labels, entry::Group, "F-spec");
    name(labels, entry::Print, "Wydruki");
  }
  // An earlier state may have hidden these entries in AM_K, so they are named again before the
  // rules below decide which of them stay.
  if (!archiveShown() && userHasRight(4)) {
    name(labels, entry::Add, "Dopisz");
    name(labels, entry::Update, "Aktualizuj");
    name(labels, entry::Delete, "Kasuj");
  }
  if (approvedSetShown()) {
    if (!userHasRight(1) || noChanges()) off(labels, {entry::Update, entry::Delete});
    off(labels, {entry::Add, entry::Special});
  } else {
    name(labels, entry::Delete, "Usuń");
    if (mayBlock()) name(labels, entry::Special, "Blokuj");
    else off(labels, {entry::Special});
  }
  if (allKindsShown()) off(labels, {entry::Add, entry::Update, entry::Delete, entry::Special});
  if (archiveShown() || !userHasRight(4)) off(labels, {entry::Add, entry::Delete, entry::Special});
  if (!mayPrint()) off(labels, {entry::Print});
  return labels;
}

MenuLabels positionMenuState(bool start) {
  MenuLabels labels = currentLabels();
  if (start) {
    name(labels, entry::Next, "Nast.dok");
    name(labels, entry::Previous, "Poprz.dok");
    name(labels, entry::Group, "F-spec");
    name(labels, entry::Print, "Wydruki");
  }
  if (userHasRight(4)) {
    name(labels, entry::Add, "Dopisz");
    name(labels, entry::Update, "Aktualizuj");
    name(labels, entry::Delete, "Kasuj");
  }
  if (approvedSetShown()) {
    // In the approved set adding and deleting positions needs right 1 but changing one needs right
    // 2, the same split as at the end of `actionAllowed`.
    if (!userHasRight(1) || noChanges()) off(labels, {entry::Add, entry::Delete});
    if (!userHasRight(2) || noChanges()) off(labels, {entry::Update});
    off(labels, {entry::Special});
  } else {
    // Replaces the "Kasuj" set above, which thus remains only for the approved set.
    if (userHasRight(4)) name(labels, entry::Delete, "Usuń");
    if (mayBlock()) name(labels, entry::Special, "Blokuj");
    else off(labels, {entry::Special});
  }
  if (allKindsShown() || archiveShown()) off(labels, {entry::Add, entry::Delete, entry::Special});
  if (allKindsShown()) off(labels, {entry::Update});
  if (!userHasRight(4)) off(labels, {entry::Add, entry::Update, entry::Delete});
  if (!mayPrint()) off(labels, {entry::Print});
  return labels;
}

void applyMenuState(const MenuLabels& labels) {
  xbase::ValueList values;
  // A hidden entry is stored as the number 0; being no text, it is read back as hidden by
  // `currentLabels`.
  for (const std::optional<std::string>& label : labels) values.push_back(label ? xbase::Value(*label) : xbase::Value(0));
  xbase::context().memvars.assign("AM_K", xbase::Value::makeArray(std::move(values)));
}

// The tests run from the widest refusal to the narrowest: the archive and the view of all kinds
// refuse everything, and approval needs an unapproved set, MEMKSIE and right 3. Other actions need
// right 4 in the unapproved set; in the approved one MKLNIC refuses them, and headers are never
// added.
bool actionAllowed(DocumentAction action) {
  if (archiveShown() || allKindsShown()) return false;
  if (action == DocumentAction::Approve) return !approvedSetShown() && mayBlock();
  if (!approvedSetShown()) return userHasRight(4);
  if (noChanges() || action == DocumentAction::AddHeader) return false;
  return userHasRight(action == DocumentAction::UpdatePosition ? 2 : 1);
}

bool actionAllowedOrRefused(DocumentAction action) {
  if (actionAllowed(action)) return true;
  catalogue::ask(catalogue::polish("Próba wejścia do funkcji przez osobę nieupoważnioną!!!"), {});
  return false;
}

}  // namespace gm::documents
