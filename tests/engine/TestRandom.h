// The tests' own seeded generator: the same numbers on every compiler and library.
#pragma once

#include <cstddef>
#include <cstdint>

class CTestRandom {
 public:
  explicit CTestRandom(uint64_t seed) : mState(seed) {}

  // splitmix64
  uint64_t Next() {
    uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in 0 .. bound - 1.
  uint32_t Below(uint32_t bound) { return static_cast<uint32_t>(Next() % bound); }

 private:
  uint64_t mState;
};

// 64-bit FNV-1a over bytes.
class CTestHash {
 public:
  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      mValue ^= bytes[i];
      mValue *= 0x100000001B3ull;
    }
  }
  void AddInt(int64_t v) {
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
    Add(bytes, 8);
  }
  uint64_t Value() const { return mValue; }

 private:
  uint64_t mValue = 0xCBF29CE484222325ull;
};
