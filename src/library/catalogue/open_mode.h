// The mode letters of DBFOPEN, read once into switches. Letters may come in
// any case and any order; unknown letters are ignored. R and I imply X.
#pragma once

#include <string_view>

namespace gm::catalogue {

struct OpenMode {
  bool reuse = false;         // O: nothing more when the area already holds this checked table
  bool create = false;        // A: create a missing table from the field list
  bool noQuestions = false;   // P: create and upgrade without asking
  bool noMessages = false;    // E: no alerts at all
  bool skipDirectoryCheck = false;  // L
  bool exclusive = false;     // X
  bool shared = false;        // H
  bool rebuild = false;       // R: check and rebuild by copying even when nothing changed
  bool reindex = false;       // I: rebuild all indexes
  bool skipCheck = false;     // S: no structure check
  bool strict = false;        // T: widths and decimals exactly as the pattern
  bool noIndexes = false;     // N
  bool closeAfter = false;    // C: close after creating, checking or re-indexing

  static OpenMode parse(std::string_view letters);
  // Upgrades without asking (E, R or P).
  bool silentUpgrade() const { return noMessages || rebuild || noQuestions; }
};

inline OpenMode OpenMode::parse(std::string_view letters) {
  OpenMode m;
  for (char c : letters) {
    switch (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) {
      case 'O': m.reuse = true; break;
      case 'A': m.create = true; break;
      case 'P': m.noQuestions = true; break;
      case 'E': m.noMessages = true; break;
      case 'L': m.skipDirectoryCheck = true; break;
      case 'X': m.exclusive = true; break;
      case 'H': m.shared = true; break;
      case 'R': m.rebuild = true; break;
      case 'I': m.reindex = true; break;
      case 'S': m.skipCheck = true; break;
      case 'T': m.strict = true; break;
      case 'N': m.noIndexes = true; break;
      case 'C': m.closeAfter = true; break;
      default: break;
    }
  }
  if (m.rebuild || m.reindex) m.exclusive = true;
  return m;
}

}  // namespace gm::catalogue
