// CApplication: the final render of a start call into the host's image.
#include "app/Application.h"

#include "app/FilterAreaImage.h"
#include "engine/ImageFilter.h"
#include "host/HostInterface.h"
#include "host/Platform.h"
#include "image/Image.h"
#include "image/ImageDataProvider.h"

bool CApplication::Render() {
  if (HasCallEnded() || !IsOutputToCurrentLayer()) return false;
  if (mImageFilter == nullptr || mDataProvider == nullptr) {
    DebugTrace("Grainmend: no noise filter, the image is left as it is\r\n");
    return false;
  }
  return RenderImage(*mImageFilter, *mDataProvider);
}

namespace {

// Leaves nothing of an image queued in the filter once the image goes, however the
// render ends; on the way out of a finished run this is the filter's idle step.
class CFilterQueueScope {
 public:
  explicit CFilterQueueScope(CImageFilter& filter) : mFilter(filter) {}
  ~CFilterQueueScope() {
    try {
      mFilter.Clear();
    } catch (...) {
      // Nothing more is asked of the host.
    }
  }
  CFilterQueueScope(const CFilterQueueScope&) = delete;
  CFilterQueueScope& operator=(const CFilterQueueScope&) = delete;

 private:
  CImageFilter& mFilter;
};

}  // namespace

bool CApplication::RenderImage(CImageFilter& filter, CImageDataProvider& provider) {
  filter.Clear();
  std::unique_ptr<CImage> image = MakeFilterAreaImage(provider, kRenderTileMargin);
  const CFilterQueueScope queue(filter);
  // The render reads the host's pixels again at full depth; the cached copies are no
  // longer needed.
  provider.ReleaseAllTiles();
  filter.SetParameters(MakeRenderParameters());
  EnqueueAllTiles(filter, *image, true);
  OnBeforeRender();
  const CFilterRunResult result = filter.Run(true, image.get());
  if (!result.IsDone() && !HasCallEnded()) {
    // Not the host's doing (that is kept already): the image is not fully rendered.
    const bool cancelled = result.end == EFilterRunEnd::kCancelled;
    KeepOwnFailure(result.code != 0 ? result.code
                   : cancelled      ? gm::host::kUserCanceledErr
                                    : gm::host::kMemFullErr);
  }
  return result.IsDone() && !HasCallEnded();
}

CValueDataList CApplication::MakeRenderParameters() const {
  CValueDataList parameters;
  CopyValueDataFromValues(parameters, mSession.GetValues());
  for (CValueData& value : parameters) {
    const CValue* definition = FindValueById(mSession.GetValues(), value.GetId());
    if (definition != nullptr && (definition->GetFlags() & CValueFlags::kFinalRenderUsesDefault)) {
      value.SetCurrentValue(definition->GetDefault());
    }
  }
  return parameters;
}
