// A parameter store test fixture: a fresh installation directory and
// settings store (GM_SETTINGS_DIR inside the test's temporary directory), a
// context whose dialog port records the messages shown, and helpers to put
// and read the store's INI files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "library/session/parameter_store.h"
#include "platform/native/registry_fixture.h"
#include "support/file_contents.h"

namespace gm::session {

class ParameterStoreTest : public ::testing::Test {
 protected:
  ParameterStoreTest() {
    context_.setDialogPort(&dialogs_);
    std::filesystem::create_directory(install_);
    store().site.installDirectory = install_;
  }
  ParameterStore& store() { return ParameterStore::current(); }
  std::string file(const std::string& name) const { return install_ + "/" + name; }
  void put(const std::string& name, const std::string& text) { gm::testing::writeFile(file(name), text); }
  std::string content(const std::string& name) const { return gm::testing::readFile(file(name)); }
  bool contains(const std::string& name, const std::string& text) const {
    return content(name).find(text) != std::string::npos;
  }

  gm::testing::TempDir dir_;
  std::string install_ = dir_.file("instal");
  native::SettingsDirScope settings_{dir_.file("registry")};
  native::RecordingDialogs dialogs_;
  xbase::Context context_;
  xbase::ContextScope scope_{context_};
};

}  // namespace gm::session
