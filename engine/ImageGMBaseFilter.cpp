/*
 * Lends each tile a block of work memory and runs the subclass's engine over it. PrepareEntry, on
 * the host's thread, takes a block from mPool; the tile's record then holds the raw pointer and
 * mAttached the ownership. On the worker, FilterEntry turns the record into a request and calls
 * FilterRequest. ReleaseEntry detaches the block and gives it back to the pool, which OnIdle
 * empties. mAttached has no lock, so it belongs to the host's thread, and a block may go back only
 * after its worker was joined.
 */
#include "engine/ImageGMBaseFilter.h"

#include <algorithm>

#include "engine/FilterParameterCopy.h"
#include "engine/ImageFilterValueProvider.h"
#include "engine/NoiseProfile.h"
#include "engine/WorkMemory.h"
#include "image/Image.h"
#include "image/ImagePSTile.h"

namespace {

ESampleLayout SampleLayoutOf(ETileLayout layout) {
  switch (layout) {
    case ETileLayout::kInterleavedRGB:
      return ESampleLayout::kInterleavedRgb;
    case ETileLayout::kInterleavedBGR:
      return ESampleLayout::kInterleavedBgr;
    case ETileLayout::kPlanar:
    default:
      return ESampleLayout::kPlanar;
  }
}

// A single-channel plane of the record: its bytes when it covers the outer rectangle,
// null when the record has none. False when it is there but too small.
bool PlaneOf(const CMemoryBlock& block, uint64_t pixels, uint8_t*& plane) {
  plane = nullptr;
  if (block.IsEmpty()) return true;
  // One byte per pixel at either sample depth, so a 100 by 50 rectangle needs 5000 bytes.
  if (block.GetSize() < pixels) return false;
  plane = block.GetBytes();
  return true;
}

}  // namespace

bool MakeTileBufferView(const CImageTile& target, CImagePSTileData& data, CTileBufferView& view) {
  const CRect outer = target.GetOuterRect();
  if (outer.IsEmpty()) return false;
  const int32_t bitsPerPixel = target.GetBitsPerPixel();
  if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 48) {
    return false;
  }
  // Widened before multiplying, so that large rectangles do not overflow 32 bits. With 3 channels
  // of 2 bytes, a 100 by 50 rectangle needs 5000 * 3 * 2 = 30000 bytes of colour.
  const uint64_t pixels = static_cast<uint64_t>(outer.Width()) * static_cast<uint64_t>(outer.Height());
  const int32_t channels = GetChannelCount(bitsPerPixel);
  const int32_t sampleBytes = IsWideSamples(bitsPerPixel) ? 2 : 1;
  const CMemoryBlock& colour = data.GetColourBuffer();
  if (colour.IsEmpty() || colour.GetSize() < pixels * channels * sampleBytes) return false;

  // A plane that is too small still fails below, so after a false return the view may be half
  // filled and must not be used.
  view = CTileBufferView{};
  view.samples = colour.GetBytes();
  view.width = outer.Width();
  view.height = outer.Height();
  view.channels = channels;
  view.bitsPerSample = 8 * sampleBytes;
  // A single channel has nothing to interleave, so the tile's own layout counts only with three.
  view.layout = channels == 3 ? SampleLayoutOf(target.GetLayout()) : ESampleLayout::kPlanar;
  uint8_t* transparency = nullptr;
  if (!PlaneOf(data.GetSelectionMask(), pixels, view.selectionMask) ||
      !PlaneOf(data.GetInputTransparency(), pixels, transparency) ||
      !PlaneOf(data.GetAuxiliaryPlane(), pixels, view.auxiliaryPlane)) {
    return false;
  }
  view.transparency = transparency;
  return view.IsValid();
}

CImageGMBaseFilter::CImageGMBaseFilter(TraceSink trace, CWorkerBackend& backend)
    : CImageFilter(backend), mPool(trace) {}

// Running entries must be collected while mPool and mAttached still exist, because releasing an
// entry uses both. After a subclass's own Shutdown this one finds nothing running.
CImageGMBaseFilter::~CImageGMBaseFilter() { Shutdown(); }

void CImageGMBaseFilter::SetOption(CImageFilterValueProvider* provider) {
  mOption = provider;
  // The next tile prepared copies the definitions from the new provider.
  mDefinitionsCopied = false;
}

void CImageGMBaseFilter::CopyDefinitions() {
  // Once copied the definitions stay as they are while any tile runs: a running
  // worker may be reading them.
  if (mDefinitionsCopied || mOption == nullptr) return;
  mDefinitions = mOption->CopyParameterDefinitions();
  mDefinitionsCopied = true;
}

CWorkMemoryRequest CImageGMBaseFilter::MakeMemoryRequest(const CImageTile& target,
                                                         const CImagePSTileData& data) const {
  CWorkMemoryRequest request;
  const CImage* image = target.GetImage();
  if (image != nullptr) {
    request.width = image->GetMaxTileWidth();
    request.height = image->GetMaxTileHeight();
  }
  request.width = std::max(request.width, target.GetOuterRect().Width());
  request.height = std::max(request.height, target.GetOuterRect().Height());
  request.allocationWidth = request.width;
  request.allocationHeight = request.height;
  // The request's size is what this tile needs, the allocation size what a new block should hold.
  // If the tile's image allows 256 wide tiles and another image 512, width is 256 and
  // allocationWidth 512.
  for (int32_t i = 0; i < GetImageCount(); ++i) {
    if (const CImage* other = GetImage(i)) {
      request.allocationWidth = std::max(request.allocationWidth, other->GetMaxTileWidth());
      request.allocationHeight = std::max(request.allocationHeight, other->GetMaxTileHeight());
    }
  }
  request.transparency = data.HasBuffer(ETileBuffer::kInputTransparency);
  return request;
}

bool CImageGMBaseFilter::PrepareEntry(CImageFilterEntry& entry) {
  CImageTile* target = entry.GetTarget();
  CImagePSTileData* data = target != nullptr ? GetPSTileData(*target) : nullptr;
  if (data == nullptr) return false;
  CopyDefinitions();
  // A record still holding a block (an entry that was never released) gives it back
  // first, so no block is lost or attached twice.
  if (std::unique_ptr<CWorkMemory> stale = Detach(*data)) mPool.Give(std::move(stale));
  std::unique_ptr<CWorkMemory> block = mPool.Take(MakeMemoryRequest(*target, *data));
  if (block == nullptr) return false;
  // Growing the vector is the step that can throw, so it comes before the record gets its pointer.
  // The push_back then cannot fail, and no record points at a block that mAttached does not own.
  mAttached.reserve(mAttached.size() + 1);
  data->SetWorkMemory(block.get());
  mAttached.push_back(std::move(block));
  // Drops a pointer left from an earlier run; the profiler attaches its own set after this call.
  data->SetProfilerBuffers(nullptr);
  return true;
}

std::unique_ptr<CWorkMemory> CImageGMBaseFilter::Detach(CImagePSTileData& data) {
  CWorkMemory* memory = data.GetWorkMemory();
  if (memory == nullptr) return nullptr;
  data.SetWorkMemory(nullptr);
  const auto it = std::find_if(mAttached.begin(), mAttached.end(),
                               [memory](const auto& block) { return block.get() == memory; });
  if (it == mAttached.end()) return nullptr;  // not ours
  std::unique_ptr<CWorkMemory> block = std::move(*it);
  mAttached.erase(it);
  return block;
}

void CImageGMBaseFilter::ReleaseEntry(CImageFilterEntry& entry) {
  CImageTile* target = entry.GetTarget();
  CImagePSTileData* data = target != nullptr ? GetPSTileData(*target) : nullptr;
  if (data == nullptr) return;
  if (std::unique_ptr<CWorkMemory> block = Detach(*data)) mPool.Give(std::move(block));
}

// Unlike ReleaseEntry, this discards what Detach returns, so the block is destroyed instead of
// pooled. After a ReleaseEntry it finds nothing attached.
void CImageGMBaseFilter::FreeEntryMemory(CImageFilterEntry& entry) {
  CImageTile* target = entry.GetTarget();
  CImagePSTileData* data = target != nullptr ? GetPSTileData(*target) : nullptr;
  if (data != nullptr) Detach(*data);
}

// May run while tiles of another image are still being filtered: their blocks are owned by
// mAttached, not by the pool, and stay alive.
void CImageGMBaseFilter::OnIdle() { mPool.Clear(); }

bool CImageGMBaseFilter::FilterEntry(CImageTile& target, const CValueDataList& parameters,
                                     bool handResult) {
  CImagePSTileData* data = GetPSTileData(target);
  // Returning false marks the entry as failed, and collecting a failed entry that was not
  // cancelled abandons the whole run.
  if (data == nullptr || data->GetWorkMemory() == nullptr || mNoiseProfile == nullptr) return false;
  CTileFilterRequest request;
  if (!MakeTileBufferView(target, *data, request.pixels)) return false;
  request.cellInImage = target.GetCellRect();
  request.outerInImage = target.GetOuterRect();
  if (const CImage* image = target.GetImage()) request.imageScalePercent = image->GetScalePercent();
  request.measuring = mProfileMode;
  request.profilerBuffers = data->GetProfilerBuffers();
  const CParameterList values = CopyParameterValues(parameters);
  const bool filtered = FilterRequest(request, target, *data->GetWorkMemory(), values);
  // The auxiliary plane would carry a transparency back to the host; it is kept only
  // for a result that is handed back and whose filter asks for it.
  if (!(handResult && PrepareMask(target, values))) data->ReplaceAuxiliaryPlane();
  return filtered;
}
