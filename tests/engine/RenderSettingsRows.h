// The settings rows of the whole-pipeline tests: the defaults, each group of sliders at
// its extremes, the edge modes, detail protection, sharpening and contrast, and the
// colour ranges.
#pragma once

#include <vector>

#include "engine/ParameterFixture.h"

// Pairs a label with a parameter list, so that a test can walk one table and name the settings it
// is running. SettingsRows builds that table: the first row holds the defaults alone, and each
// later row hands one related group of id and value pairs to ParametersWith, so a failing row
// points at its group.
struct CSettingsRow {
  const char* name;
  CParameterList parameters;
};

// The table is built anew on each call and returned by value, so a caller may change its rows
// without affecting another test. The ids are four-character literals, whose integer value the
// language leaves to the compiler, so compare them with the same literals and not with stored
// numbers.
inline std::vector<CSettingsRow> SettingsRows() {
  return {
      {"default", DefaultParameters()},
      {"noise levels high", ParametersWith({{'stvB', 20}, {'stvC', 20}})},
      {"noise levels low", ParametersWith({{'stvB', -20}, {'stvC', -20}})},
      {"half reductions", ParametersWith({{'stvK', 50}, {'stvL', 30}})},
      {"frequency extremes", ParametersWith({{'stvD', 20},
                                             {'stvE', -20},
                                             {'stvF', 20},
                                             {'stvG', -20},
                                             {'stvM', 0},
                                             {'stvN', 100},
                                             {'stvO', 0},
                                             {'stvP', 100}})},
      {"tone extremes",
       ParametersWith(
           {{'stvQ', 20}, {'stvR', -20}, {'stvT', 20}, {'st4B', 0}, {'st4C', 100}, {'st4E', 50}})},
      {"edge smoothing high", ParametersWith({{'stvA', 1}})},
      {"edge smoothing normal", ParametersWith({{'stvA', 2}})},
      {"edge smoothing low", ParametersWith({{'stvA', 3}})},
      {"detail protection", ParametersWith({{'st4S', 20}, {'st4T', 20}})},
      {"sharpening and contrast", ParametersWith({{'stvH', 20}, {'stvU', 20}})},
      {"colour ranges", ParametersWith({{'st4F', 20},
                                        {'st4H', -20},
                                        {'st4J', 20},
                                        {'st4L', -20},
                                        {'st4N', 20},
                                        {'st41', 0},
                                        {'st43', 50},
                                        {'st47', 0},
                                        {'st49', 20}})},
  };
}
