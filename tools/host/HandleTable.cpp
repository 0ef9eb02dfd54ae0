/*
 * Keeps every live handle as a key in a map whose block owns the bytes, so a handle is looked up,
 * not dereferenced, before use. The handle is the address of the block's master field, which stays
 * put because each block is allocated on its own. Whatever may move the bytes must therefore
 * refresh master. Handles made equal those disposed plus those live.
 */
#include "tools/host/HandleTable.h"

namespace gm::filterhost {

using gm::host::Handle;

namespace {
// An empty handle still has a master pointer that points somewhere valid.
uint8_t gEmptyBytes[1];
}  // namespace

Handle CHandleTable::New(int32_t size) {
  if (size < 0 || size > kMaxHandleSize) return nullptr;
  return NewFrom(std::vector<uint8_t>(size_t(size), 0));
}

Handle CHandleTable::NewFrom(const std::vector<uint8_t>& bytes) {
  if (bytes.size() > size_t(kMaxHandleSize)) return nullptr;
  auto block = std::make_unique<CBlock>();
  block->bytes = bytes;
  // Taken after the copy, so it points at the block's own bytes and not the caller's.
  block->master = block->bytes.empty() ? gEmptyBytes : block->bytes.data();
  Handle handle = reinterpret_cast<Handle>(&block->master);
  ++mMade;
  // mMade is already incremented, so serials start at 1 and 0 is left to mean not live.
  block->serial = uint64_t(mMade);
  mHandles.emplace(handle, std::move(block));
  return handle;
}

CHandleTable::CBlock* CHandleTable::Find(Handle handle) const {
  auto it = mHandles.find(handle);
  return it == mHandles.end() ? nullptr : it->second.get();
}

// Locks do not hold a handle back: its bytes go even while it is locked.
bool CHandleTable::Dispose(Handle handle) {
  auto it = mHandles.find(handle);
  if (it == mHandles.end()) {
    ++mBadDisposes;
    return false;
  }
  mHandles.erase(it);
  ++mDisposed;
  return true;
}

bool CHandleTable::IsLive(Handle handle) const { return Find(handle) != nullptr; }

uint64_t CHandleTable::Serial(Handle handle) const {
  const CBlock* block = Find(handle);
  return block == nullptr ? 0 : block->serial;
}

int32_t CHandleTable::Size(Handle handle) const {
  const CBlock* block = Find(handle);
  return block == nullptr ? -1 : int32_t(block->bytes.size());
}

bool CHandleTable::Resize(Handle handle, int32_t size) {
  CBlock* block = Find(handle);
  // A locked handle's bytes must stay where the module was told they are.
  if (block == nullptr || size < 0 || size > kMaxHandleSize || block->locks != 0) return false;
  block->bytes.resize(size_t(size), 0);
  // Resizing may move the bytes; the handle itself keeps its value.
  block->master = block->bytes.empty() ? gEmptyBytes : block->bytes.data();
  return true;
}

// Locks are counted, so two calls need two Unlocks before Resize works again.
uint8_t* CHandleTable::Lock(Handle handle) {
  CBlock* block = Find(handle);
  if (block == nullptr) return nullptr;
  ++block->locks;
  return block->master;
}

bool CHandleTable::Unlock(Handle handle) {
  CBlock* block = Find(handle);
  if (block == nullptr || block->locks == 0) return false;
  --block->locks;
  return true;
}

const std::vector<uint8_t>* CHandleTable::Bytes(Handle handle) const {
  const CBlock* block = Find(handle);
  return block == nullptr ? nullptr : &block->bytes;
}

int64_t CHandleTable::LockCount(Handle handle) const {
  const CBlock* block = Find(handle);
  return block == nullptr ? 0 : block->locks;
}

int64_t CHandleTable::DisposeAll() {
  const int64_t count = Live();
  mDisposed += count;
  mHandles.clear();
  return count;
}

}  // namespace gm::filterhost
