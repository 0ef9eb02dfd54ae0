/*
 * Copies the editing state between the live values and history and the list of previews, which are
 * looked up by id with a linear scan. Adding and storing copy the live state into a preview,
 * restoring copies it back, and a preset goes into the values alone. An unknown id returns before
 * anything is changed.
 */
#include "app/Session.h"

#include <utility>

CPreview* CSession::FindPreview(int32_t id) {
  // as_const selects the const overload; without it this function would call itself forever.
  // Casting const away is sound because the session is not const here.
  return const_cast<CPreview*>(std::as_const(*this).FindPreview(id));
}

const CPreview* CSession::FindPreview(int32_t id) const {
  for (const CPreview& preview : mPreviews) {
    if (preview.GetId() == id) return &preview;
  }
  return nullptr;
}

int32_t CSession::DrawPreviewId() const {
  CPreviewIdGenerator& generator = GetPreviewIdGenerator();
  int32_t id = generator.Next();
  // Two tabs with one id would store into one preview. With every id taken no draw
  // can succeed, and the first is kept; the window holds far fewer tabs.
  while (FindPreview(id) != nullptr && mPreviews.size() < kPreviewIdCount) id = generator.Next();
  return id;
}

CPreview& CSession::AddPreview() {
  // Drawn before the new preview joins the list, so the search does not meet it.
  const int32_t id = DrawPreviewId();
  CPreview& preview = mPreviews.emplace_back();
  preview.SetId(id);
  CopyValueDataFromValues(preview, mValues);
  preview.GetHistory().CopyStepsFrom(mHistory);
  return preview;
}

bool CSession::StorePreview(int32_t id) {
  CPreview* preview = FindPreview(id);
  if (preview == nullptr) return false;
  CopyValueDataFromValues(*preview, mValues);
  preview->GetHistory().CopyStepsFrom(mHistory);
  return true;
}

bool CSession::RestorePreview(int32_t id) {
  const CPreview* preview = FindPreview(id);
  if (preview == nullptr) return false;
  mValues.SetFromDataList(*preview);
  mHistory.CopyStepsFrom(preview->GetHistory());
  return true;
}

bool CSession::RemovePreview(int32_t id) {
  for (auto preview = mPreviews.begin(); preview != mPreviews.end(); ++preview) {
    if (preview->GetId() == id) {
      // Erasing invalidates the iterator, so the loop must not go on.
      mPreviews.erase(preview);
      return true;
    }
  }
  return false;
}

bool CSession::ApplyPreset(int32_t id) {
  if (mApplication == nullptr) return false;
  const CValueDataList* preset = mApplication->FindPreset(id);
  if (preset == nullptr) return false;
  mValues.SetFromDataList(*preset);
  mApplication->OnPresetApplied(*preset);
  return true;
}
