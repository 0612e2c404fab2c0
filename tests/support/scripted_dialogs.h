// A dialog port for tests: records every text shown and the options offered,
// and answers from a queue (`whenEmpty` once the queue is used up: 1 takes
// the first option, 0 stands for Esc).
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/context.h"

namespace gm::testing {

class ScriptedDialogs : public xbase::DialogPort {
 public:
  int alert(std::string_view text, const std::vector<std::string>& options) override {
    shown.emplace_back(text);
    offered.push_back(options);
    if (answers.empty()) return whenEmpty;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::vector<std::string> shown;
  std::vector<std::vector<std::string>> offered;
  std::deque<int> answers;
  int whenEmpty = 1;
};

}  // namespace gm::testing
