// An approval port for tests: records every question, notice, position line
// and report, answers questions from a queue (`whenEmpty` once it is used
// up: 0 stands for Esc) and asks a run to stop when told.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "warehouse/documents/approval_port.h"

namespace gm::testing {

class ScriptedApprovalPort : public documents::ApprovalPort {
 public:
  int ask(std::string_view text, const std::vector<std::string>& buttons, int) override {
    asked.emplace_back(text);
    offered.push_back(buttons);
    if (answers.empty()) return whenEmpty;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void notice(std::string_view text, double) override { notices.emplace_back(text); }
  void openBox(std::string_view title) override { boxes.emplace_back(title); }
  void showPosition(std::string_view document, std::string_view position) override {
    positions.push_back(std::string(document) + "|" + std::string(position));
  }
  void closeBox() override {}
  bool stopRequested() override { return ++positionsSeen == stopAfter; }
  bool report(std::string_view text, bool offerErrorList) override {
    reports.emplace_back(text);
    listOffered = offerErrorList;
    return wantErrorList;
  }
  void errorList(std::string_view heading, const std::vector<std::string>& rows) override {
    errorHeading = std::string(heading);
    errorRows = rows;
  }

  std::deque<int> answers;
  int whenEmpty = 0;
  int stopAfter = -1;  // Esc is "pressed" after that many positions
  int positionsSeen = 0;
  bool wantErrorList = false;
  std::vector<std::string> asked, notices, boxes, positions, reports;
  std::vector<std::vector<std::string>> offered;
  bool listOffered = false;
  std::string errorHeading;
  std::vector<std::string> errorRows;
};

}  // namespace gm::testing
