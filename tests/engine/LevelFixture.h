// A small pyramid of hand-filled levels for the tests of the per-level kernels: the
// level contexts point into a work memory, read a parameter block and a tone table
// the test fills directly, and their planes and maps are written and read as pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/KernelParams.h"
#include "engine/LevelBuilding.h"
#include "engine/LevelContext.h"
#include "engine/ToneTable.h"
#include "engine/WorkMemory.h"

class CLevelFixture {
 public:
  // Level 0 of width x height and `levels` levels in all, each linked to the next; the
  // last one is the coarsest. Every plane starts at 0, every window covers its level,
  // and every tone-table threshold and reduction is 0.
  CLevelFixture(int32_t width, int32_t height, int levels = 1, bool transparent = false)
      : memory(CWorkMemory::Create(width, height, transparent)), contexts(levels) {
    params.workMemory = memory.get();
    params.toneTable = &table;
    params.coarsestLevel = levels - 1;
    CLevelSize size{width, height};
    for (int L = 0; L < levels; ++L) {
      CLevelContext& c = contexts[L];
      const CLevelBuffers& b = memory->Level(L);
      c.level = L;
      c.params = &params;
      c.finer = L > 0 ? &contexts[L - 1] : nullptr;
      c.coarser = L + 1 < levels ? &contexts[L + 1] : nullptr;
      c.coarsest = L + 1 == levels;
      c.width = size.width;
      c.height = size.height;
      c.window = {0, 0, size.width, size.height};
      c.sourceY = b.sourceY;
      c.sourceCr = b.sourceCr;
      c.sourceCb = b.sourceCb;
      c.workingY = b.workingY;
      c.workingCr = b.workingCr;
      c.workingCb = b.workingCb;
      c.scratch = b.scratch;
      c.classY = b.classY;
      c.classCr = b.classCr;
      c.classCb = b.classCb;
      c.directions1 = b.directions1;
      c.directions2 = b.directions2;
      c.transparency = b.transparency;
      size = CoarserLevelSize(size);
    }
  }

  CLevelFixture(const CLevelFixture&) = delete;
  CLevelFixture& operator=(const CLevelFixture&) = delete;

  CLevelContext& Level(int L = 0) { return contexts[L]; }

  // The same value for every segment of a level and channel.
  void SetThreshold(int channel, int level, int32_t value) {
    for (int s = 0; s < kSegmentCount; ++s) {
      table.thresholds[channel][kSegmentCount * level + s] = static_cast<uint16_t>(value);
    }
  }
  void SetReduction(int channel, int level, int32_t value) {
    for (int s = 0; s < kSegmentCount; ++s) {
      table.reductions[channel][kSegmentCount * level + s] = static_cast<uint8_t>(value);
    }
  }
  void SetGray(bool gray) {
    for (CLevelContext& c : contexts) c.gray = gray;
  }
  void SetEdgeMode(int32_t mode) {
    for (CLevelContext& c : contexts) c.edgeMode = mode;
  }

  // Fills a plane (source and working alike when both are given) from value(x, y).
  static void Fill(const CLevelContext& c, std::initializer_list<int32_t*> planes,
                   const std::function<int32_t(int32_t, int32_t)>& value) {
    for (int32_t y = 0; y < c.height; ++y) {
      for (int32_t x = 0; x < c.width; ++x) {
        for (int32_t* plane : planes) plane[Index(c, x, y)] = value(x, y);
      }
    }
  }
  static void FillMap(const CLevelContext& c, uint8_t* map,
                      const std::function<int32_t(int32_t, int32_t)>& value) {
    for (int32_t y = 0; y < c.height; ++y) {
      for (int32_t x = 0; x < c.width; ++x) map[Index(c, x, y)] = static_cast<uint8_t>(value(x, y));
    }
  }
  // Writes a picture of digits (one string per row) into a map.
  static void SetMap(const CLevelContext& c, uint8_t* map, const std::vector<std::string>& rows) {
    for (int32_t y = 0; y < c.height; ++y) {
      for (int32_t x = 0; x < c.width; ++x) {
        map[Index(c, x, y)] = static_cast<uint8_t>(rows.at(y).at(x) - '0');
      }
    }
  }
  // A map as a picture of digits, one string per row.
  static std::vector<std::string> Picture(const CLevelContext& c, const uint8_t* map) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < c.height; ++y) {
      std::string row;
      for (int32_t x = 0; x < c.width; ++x) row += static_cast<char>('0' + map[Index(c, x, y)]);
      rows.push_back(row);
    }
    return rows;
  }

  static std::size_t Index(const CLevelContext& c, int32_t x, int32_t y) {
    return static_cast<std::size_t>(y) * c.width + x;
  }

  std::unique_ptr<CWorkMemory> memory;
  std::vector<CLevelContext> contexts;
  CKernelParams params;
  CToneTable table;
};

// Rows of one repeated digit string, for pictures with many equal rows.
inline std::vector<std::string> Rows(int count, const std::string& row) {
  return std::vector<std::string>(count, row);
}
