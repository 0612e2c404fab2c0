// The fixture of the catalogue tests: a session context of its own, a
// temporary directory that stands for the root of Windows-form paths (so
// "\DATA\" is <temp>/DATA/), and a dialog port that records every message
// and answers from a queue (1 when the queue is empty).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "library/catalogue/catalogue_state.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "support/temp_dir.h"
#include "support/scripted_dialogs.h"

namespace gm::catalogue::testing {

using AnsweringDialogs = gm::testing::ScriptedDialogs;

class CatalogueTest : public ::testing::Test {
 protected:
  CatalogueTest() {
    context_.setDialogPort(&dialogs_);
    catalogueState().pathRoot = root_.path();
    std::filesystem::create_directory(root_.file("DATA"));
  }

  table::WorkAreas& areas() { return context_.extension<table::WorkAreas>(); }
  std::string dataFile(const std::string& name) const { return root_.file("DATA/" + name); }

  gm::testing::TempDir root_;
  xbase::Context context_;
  xbase::ContextScope scope_{context_};
  AnsweringDialogs dialogs_;
};

}  // namespace gm::catalogue::testing
