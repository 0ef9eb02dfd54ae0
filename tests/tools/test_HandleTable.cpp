// The emulated host's handle table: live handles, and the serial that tells a handle
// apart from a later one the allocator placed at the same address.
#include <gtest/gtest.h>

#include "tools/host/HandleTable.h"

namespace gm::filterhost {
namespace {

TEST(HandleTable, ASerialBelongsToOneHandleOnly) {
  CHandleTable table;
  const gm::host::Handle first = table.New(16);
  const uint64_t firstSerial = table.Serial(first);
  ASSERT_NE(firstSerial, 0u);
  ASSERT_TRUE(table.Dispose(first));
  EXPECT_EQ(table.Serial(first), 0u);

  // Whether or not the new handle reuses the address, it is not the old one.
  const gm::host::Handle second = table.New(16);
  EXPECT_NE(table.Serial(second), 0u);
  EXPECT_NE(table.Serial(second), firstSerial);
  EXPECT_EQ(table.Serial(nullptr), 0u);
}

TEST(HandleTable, DisposingTwiceIsCountedNotFreed) {
  CHandleTable table;
  const gm::host::Handle handle = table.New(4);
  EXPECT_TRUE(table.Dispose(handle));
  EXPECT_FALSE(table.Dispose(handle));
  EXPECT_EQ(table.BadDisposes(), 1);
  EXPECT_EQ(table.Made(), 1);
  EXPECT_EQ(table.Disposed(), 1);
}

}  // namespace
}  // namespace gm::filterhost
