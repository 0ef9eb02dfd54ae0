// The per-tile noise-reduction engine.
//
// A processor is made on a worker's stack for one tile: it turns the first settings
// record and its copy of the noise profile into a parameter block and a tone table,
// converts the tile into luminance and chrominance planes, builds the coarser pyramid
// levels and runs the pyramid (or, when measuring, the noise measurement).
//
// [worker: touches only its tile's buffers and work memory, and its own copy of the
// profile]
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/KernelParams.h"
#include "engine/KernelSettings.h"
#include "engine/LevelKernels.h"
#include "engine/NoiseProfile.h"
#include "engine/TileHeader.h"
#include "engine/ToneTable.h"

class CWorkMemory;

// What the processor is given: its tile (one header) and a private copy of the profile.
struct CProcessorInput {
  int32_t headerCount = 1;
  CTileHeader header;
  CNoiseProfile profile;
};

class CGenericFilterProcessor {
 public:
  CGenericFilterProcessor(const CTileHeader& header, const CNoiseProfile& profile,
                          CWorkMemory& memory, EBitsPerPixel bitsPerPixel, bool measuring,
                          const CEngineKernels& kernels);
  CGenericFilterProcessor(const CGenericFilterProcessor&) = delete;
  CGenericFilterProcessor& operator=(const CGenericFilterProcessor&) = delete;
  virtual ~CGenericFilterProcessor();

  // The whole tile: parameter blocks, tone table, levels, pyramid. False, with the
  // tile's samples untouched, when the tile does not fit the work memory or the
  // kernels the tile needs are missing.
  virtual bool Process();
  // Walks the pyramid of an 8-bit tile, or of any tile when measuring; hands 16-bit
  // tiles to RunPyramidWide.
  virtual bool RunPyramid(CKernelParams& params, const CTileHeader& header);
  // Fills a parameter block from a settings record (or from none) and the profile.
  virtual void BuildParameterBlock(CKernelParams& params, const CKernelSettings* settings,
                                   const CNoiseProfile& profile);
  // Builds the levels, then the tone table of the working block from the first block.
  virtual void BuildToneTable(const std::vector<CKernelParams>& blocks, CKernelParams& working,
                              CTileHeader& header);
  virtual void BeforePyramid(CKernelParams& params, const CTileHeader& header);
  virtual void AfterPyramid(CKernelParams& params, const CTileHeader& header);
  // Converts the tile into level 0, then builds levels 1 and up, each from the one below.
  virtual void BuildLevels(const CTileHeader& header);
  // Fills level 0's source and working planes from the tile's samples.
  virtual void ConvertInput(const CTileHeader& header);
  // The same walk as RunPyramid with the 16-bit kernels.
  virtual bool RunPyramidWide(CKernelParams& params, const CTileHeader& header);

  // The settings records; the noise filter fills them before Process.
  std::vector<CKernelSettings>& GetSettings() { return mSettings; }
  // The processor's own copy of the profile.
  CNoiseProfile& GetNoiseProfile() { return mInput.profile; }
  const CProcessorInput& GetInput() const { return mInput; }
  CWorkMemory& GetWorkMemory() { return mMemory; }
  EBitsPerPixel GetBitsPerPixel() const { return mBitsPerPixel; }
  bool IsMeasuring() const { return mMeasuring; }

  void SetProfilerBuffers(CProfilerBuffers* buffers) { mProfilerBuffers = buffers; }
  void SetStatistics(CTileStatistics* statistics) { mStatistics = statistics; }

 private:
  bool CanRun() const;
  bool Walk(CKernelParams& params, const CTileHeader& header, const CLevelKernels* kernels);

  CProcessorInput mInput;
  CWorkMemory& mMemory;
  CProfilerBuffers* mProfilerBuffers = nullptr;
  CTileStatistics* mStatistics = nullptr;
  std::vector<CKernelSettings> mSettings;
  EBitsPerPixel mBitsPerPixel;
  bool mMeasuring;
  CEngineKernels mKernels;
  std::unique_ptr<CToneTable> mToneTable;
};
