// The figures of one pass-timer line ("passes ms: a 1.000 b - frame 2.000"), by
// name and in order; a "-" (the pass did not run) reads as -1.
#pragma once

#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace vextest {

inline std::vector<std::pair<std::string, double>> TimerFigures(const std::string& line) {
  std::vector<std::pair<std::string, double>> figures;
  const std::regex pair(R"( ([a-z]+) (-|\d+\.\d{3}))");
  const std::string rest = line.substr(line.find(':') + 1);
  for (auto it = std::sregex_iterator(rest.begin(), rest.end(), pair); it != std::sregex_iterator(); ++it)
    figures.emplace_back((*it)[1], (*it)[2] == "-" ? -1.0 : std::stod((*it)[2]));
  return figures;
}

}  // namespace vextest
