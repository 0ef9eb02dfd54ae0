// Runs the fuzz target's checks once over its seed corpus.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ValueReaderCheck.h"

// Each regular file in the corpus folder is checked twice: directly, so that a failure's text
// reaches the test report, and through this fuzz entry point, which aborts the process on failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(ValueReaderCorpusTest, EverySeedKeepsTheReadersProperties) {
  const std::filesystem::path corpus(GM_VALUE_READER_CORPUS);
  size_t seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string input((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    EXPECT_EQ(CheckValueReader(input), "") << entry.path().filename().string();
    EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size()),
              0);
    ++seeds;
  }
  // A corpus folder with no files would pass the loop unchecked; this floor makes that fail.
  EXPECT_GE(seeds, 8u);
}

}  // namespace
