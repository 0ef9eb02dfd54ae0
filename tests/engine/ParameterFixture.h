// The filter's parameter definitions as the application defines them, and value lists
// built from them, for the engine's tests. (The application copies its own list into
// the engine; the tests fill the copy by hand.)
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "engine/FilterParameters.h"

// id, minimum, maximum, default, step, scale of every parameter the filter maps.
inline const CParameterDefinitions& FilterDefinitions() {
  static const CParameterDefinitions definitions({
      {'stvB', -20, 20, 0, 1, 500},  {'stvC', -20, 20, 0, 1, 500},
      {'stvK', 0, 100, 100, 1, 128}, {'stvL', 0, 100, 100, 1, 128},
      {'st4S', 0, 20, 0, 1, 100},    {'st4T', 0, 20, 0, 1, 100},
      {'stvH', 0, 20, 0, 1, 100},    {'stvU', 0, 20, 0, 1, 100},
      {'stvA', 0, 4, 0, 1, 100},     {'stvD', -20, 20, 0, 1, 500},
      {'stvE', -20, 20, 0, 1, 500},  {'stvF', -20, 20, 0, 1, 500},
      {'stvG', -20, 20, 0, 1, 500},  {'stvM', 0, 100, 100, 1, 128},
      {'stvN', 0, 100, 100, 1, 128}, {'stvO', 0, 100, 100, 1, 128},
      {'stvP', 0, 100, 100, 1, 128}, {'stvQ', -20, 20, 0, 1, 200},
      {'stvR', -20, 20, 0, 1, 200},  {'stvT', -20, 20, 0, 1, 200},
      {'st4B', 0, 100, 100, 1, 128}, {'st4C', 0, 100, 100, 1, 128},
      {'st4E', 0, 100, 100, 1, 128}, {'st4F', -20, 20, 0, 1, 200},
      {'st4H', -20, 20, 0, 1, 200},  {'st4J', -20, 20, 0, 1, 200},
      {'st4K', -20, 20, 0, 1, 200},  {'st4L', -20, 20, 0, 1, 200},
      {'st4M', -20, 20, 0, 1, 200},  {'st4N', -20, 20, 0, 1, 200},
      {'st41', 0, 100, 100, 1, 128}, {'st43', 0, 100, 100, 1, 128},
      {'st45', 0, 100, 100, 1, 128}, {'st46', 0, 100, 100, 1, 128},
      {'st47', 0, 100, 100, 1, 128}, {'st48', 0, 100, 100, 1, 128},
      {'st49', 0, 100, 100, 1, 128},
      // The output options: defined, but no settings field takes them.
      {'pdOu', 0, 2, 0, 1, 100},     {'pdNo', 0, 100, 100, 1, 100},
      {'pdOt', 0, 1, 0, 1, 100},
  });
  return definitions;
}

// Every parameter at its default, in definition order.
inline CParameterList DefaultParameters() {
  CParameterList list;
  const CParameterDefinitions& definitions = FilterDefinitions();
  for (int32_t id : {'stvB', 'stvC', 'stvK', 'stvL', 'st4S', 'st4T', 'stvH', 'stvU', 'stvA',
                     'stvD', 'stvE', 'stvF', 'stvG', 'stvM', 'stvN', 'stvO', 'stvP', 'stvQ',
                     'stvR', 'stvT', 'st4B', 'st4C', 'st4E', 'st4F', 'st4H', 'st4J', 'st4K',
                     'st4L', 'st4M', 'st4N', 'st41', 'st43', 'st45', 'st46', 'st47', 'st48',
                     'st49', 'pdOu', 'pdNo', 'pdOt'}) {
    list.emplace_back(id, definitions.Find(id).defaultValue);
  }
  return list;
}

// The defaults with some plain values replaced.
inline CParameterList ParametersWith(std::initializer_list<std::pair<int32_t, int32_t>> changes) {
  CParameterList list = DefaultParameters();
  for (const auto& [id, value] : changes) {
    for (CParameterValue& entry : list) {
      if (entry.GetId() == id) entry.SetValueAt(CParameterValue::kNoIndex, value);
    }
  }
  return list;
}
