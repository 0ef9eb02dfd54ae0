// The handles the emulated host lends through its handle procedures: every live handle
// is known, so a handle the host never made, or one disposed twice, is caught instead
// of freed.
//
// A handle points at a master pointer that points at the handle's bytes, as the
// editor's handles do, so modules that dereference a handle without locking it work.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "host/HostInterface.h"

namespace gm::filterhost {

// The largest handle the host hands out.
constexpr int32_t kMaxHandleSize = 1 << 30;

class CHandleTable {
 public:
  CHandleTable() = default;
  CHandleTable(const CHandleTable&) = delete;
  CHandleTable& operator=(const CHandleTable&) = delete;

  // A new zero-filled handle, or null for a negative or oversized request.
  gm::host::Handle New(int32_t size);
  gm::host::Handle NewFrom(const std::vector<uint8_t>& bytes);
  // False for a handle that is not live (never made here, or already disposed).
  bool Dispose(gm::host::Handle handle);
  bool IsLive(gm::host::Handle handle) const;
  // A number no other handle of this table ever had, 0 for a handle that is not live.
  // A module may dispose a handle and be given a new one at the same address: the
  // serial tells the two apart where the pointers cannot.
  uint64_t Serial(gm::host::Handle handle) const;
  // -1 for a handle that is not live.
  int32_t Size(gm::host::Handle handle) const;
  bool Resize(gm::host::Handle handle, int32_t size);
  // The handle's bytes, or null for one that is not live.
  uint8_t* Lock(gm::host::Handle handle);
  bool Unlock(gm::host::Handle handle);
  const std::vector<uint8_t>* Bytes(gm::host::Handle handle) const;

  int64_t Made() const { return mMade; }
  int64_t Disposed() const { return mDisposed; }
  int64_t Live() const { return int64_t(mHandles.size()); }
  int64_t BadDisposes() const { return mBadDisposes; }
  int64_t LockCount(gm::host::Handle handle) const;
  // Disposes every live handle; returns how many there were.
  int64_t DisposeAll();

 private:
  struct CBlock {
    uint8_t* master = nullptr;  // first member: the handle points here
    std::vector<uint8_t> bytes;
    int32_t locks = 0;
    uint64_t serial = 0;
  };
  CBlock* Find(gm::host::Handle handle) const;

  std::map<gm::host::Handle, std::unique_ptr<CBlock>> mHandles;
  int64_t mMade = 0;
  int64_t mDisposed = 0;
  int64_t mBadDisposes = 0;
};

}  // namespace gm::filterhost
