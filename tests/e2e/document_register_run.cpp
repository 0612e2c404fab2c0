/*
 * Scripts a whole console session as keystrokes first, then plays it in one run and returns the
 * screens captured.
 */
#include "document_register_run.h"

#include <gtest/gtest.h>

namespace gm::e2e {

std::vector<std::string> inDocumentRegister(const Installation& installation, const char* set, const char* kindLine,
                                            const char* warehouse, int hotKey, const std::vector<int>& keys,
                                            const std::string& user) {
  ProgramRun run(installation);
  run.login(user, installation.password(user));
  for (const char* choice : {"3", set, kindLine, warehouse}) {
    run.type(choice);
    run.key(console::key::Enter);
  }
  run.key(hotKey);
  run.key(kSnapshot);
  for (int key : keys) run.key(key);
  // The caller's keys must end back in the register, since each window left open uses up one Esc.
  for (int i = 0; i < 4; ++i) run.key(console::key::Esc);
  run.key(console::key::Enter);
  // A failed expectation does not return early, so the caller still gets the snapshots.
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  return run.snapshots();
}

}  // namespace gm::e2e
