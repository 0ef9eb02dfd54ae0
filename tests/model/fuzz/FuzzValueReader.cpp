// libFuzzer entry: the XML/RDF value reader on arbitrary bytes. Built and run with
// clang from the top of the tree:
//
//   cmake -S . -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
//         -DGM_FUZZ=ON -DGM_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
//   cmake --build build/fuzz --target fuzz_value_reader
//   mkdir -p build/fuzz/corpus
//   build/fuzz/tests/model/fuzz/fuzz_value_reader -dict=tests/model/fuzz/value_reader.dict
//         -max_len=65536 -timeout=5 build/fuzz/corpus tests/model/fuzz/corpus
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ValueReaderCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string failure =
      CheckValueReader(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!failure.empty()) {
    std::fprintf(stderr, "value reader: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
