/*
 * Runs one tile through the noise-reduction pyramid, or only measures it. Process stops at a tile
 * that CanRun refuses, turns the settings into parameter blocks, builds the levels and the tone
 * table, then walks the pyramid between two hooks. Walk lays out the level contexts on the stack
 * and starts the finest, which is linked to the coarser ones. One working copy of the first block
 * passes through these steps, so a change made by one is seen by the next.
 */
#include "engine/FilterProcessor.h"

#include <algorithm>
#include <array>

#include "engine/LevelContext.h"
#include "engine/WorkMemory.h"

CGenericFilterProcessor::CGenericFilterProcessor(const CTileHeader& header,
                                                 const CNoiseProfile& profile,
                                                 CWorkMemory& memory, EBitsPerPixel bitsPerPixel,
                                                 bool measuring, const CEngineKernels& kernels)
    : mInput{1, header, profile},
      mMemory(memory),
      mBitsPerPixel(bitsPerPixel),
      mMeasuring(measuring),
      mKernels(kernels) {}

CGenericFilterProcessor::~CGenericFilterProcessor() = default;

bool CGenericFilterProcessor::CanRun() const {
  const CTileHeader& header = mInput.header;
  const int32_t width = header.outer.Width();
  const int32_t height = header.outer.Height();
  if (width <= 0 || height <= 0 || !header.colourBuffer || !mMemory.Fits(width, height)) {
    return false;
  }
  if (header.transparency && !mMemory.HasTransparency()) return false;
  if (mMeasuring) return mKernels.meter != nullptr;
  return (IsWide(mBitsPerPixel) ? mKernels.wide : mKernels.narrow) != nullptr;
}

bool CGenericFilterProcessor::Process() {
  if (!CanRun()) return false;
  // An empty settings list still yields one block, built from a null setting and the profile.
  const std::size_t count = std::max<std::size_t>(1, mSettings.size());
  std::vector<CKernelParams> blocks(count);
  for (std::size_t i = 0; i < count; ++i) {
    BuildParameterBlock(blocks[i], mSettings.empty() ? nullptr : &mSettings[i], mInput.profile);
    blocks[i].tileIndex = 0;
  }
  // Only the first block is used; the others are built as the settings list asks.
  CKernelParams working = blocks[0];
  // Stays null when measuring, since BuildToneTable then makes no table.
  working.toneTable = nullptr;

  CTileHeader& header = mInput.header;
  BuildToneTable(blocks, working, header);
  BeforePyramid(working, header);
  const bool done = RunPyramid(working, header);
  AfterPyramid(working, header);
  // The working block holds a bare pointer to this table, so it is freed only after the last hook
  // has run.
  mToneTable.reset();
  return done;
}

void CGenericFilterProcessor::BuildToneTable(const std::vector<CKernelParams>& blocks,
                                             CKernelParams& working, CTileHeader& header) {
  BuildLevels(header);
  if (!mMeasuring) {
    mToneTable = std::make_unique<CToneTable>();
    mToneTable->Fill(blocks[0]);
    working.toneTable = mToneTable.get();
  }
  header.auxiliaryPlane = nullptr;
}

void CGenericFilterProcessor::BeforePyramid(CKernelParams&, const CTileHeader&) {}

void CGenericFilterProcessor::AfterPyramid(CKernelParams&, const CTileHeader&) {}

bool CGenericFilterProcessor::RunPyramid(CKernelParams& params, const CTileHeader& header) {
  // A 16-bit tile being measured takes the narrow path; Walk then asks only for a meter, so the
  // narrow kernels may be null.
  if (IsWide(mBitsPerPixel) && !mMeasuring) return RunPyramidWide(params, header);
  return Walk(params, header, mKernels.narrow);
}

bool CGenericFilterProcessor::RunPyramidWide(CKernelParams& params, const CTileHeader& header) {
  return Walk(params, header, mKernels.wide);
}

bool CGenericFilterProcessor::Walk(CKernelParams& params, const CTileHeader& header,
                                   const CLevelKernels* kernels) {
  if (mMeasuring ? !mKernels.meter : !kernels) return false;
  // At most 5, so that contexts[i + 1] below stays inside the six contexts.
  params.coarsestLevel = std::clamp(params.coarsestLevel, 0, kMaxPyramidLevels - 1);

  std::array<CLevelContext, kMaxPyramidLevels> contexts{};
  // A coarsest level of 2 links 0 to 1 and 1 to 2; level 2 is given no link here.
  for (int32_t i = 0; i < params.coarsestLevel; ++i) contexts[i].coarser = &contexts[i + 1];

  CLevelContext& top = contexts[0];
  top.kernels = kernels;
  top.meter = mKernels.meter;
  top.width = header.outer.Width();
  top.height = header.outer.Height();
  top.colourBuffer = header.colourBuffer;
  top.selectionMask = header.selectionMask;
  top.transparency = header.transparency;
  top.layout = header.layout;
  top.bytesPerPixel = BytesPerPixel(mBitsPerPixel);
  top.window = ProcessingWindow(header.cell, top.width, top.height);
  top.RunLevel(params, 0, mMeasuring, mStatistics);
  return true;
}
