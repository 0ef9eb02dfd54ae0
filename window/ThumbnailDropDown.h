// The component shared by the filter window's list drop-downs (presets, open previews,
// undo and redo steps). Each of those drop-downs lists things the filter could show as
// small filtered pictures; the component ties three pieces to the owning drop-down:
//
//   CThumbnailDropDownDataProvider  what the owner answers about each list item (its
//                                   values, its render job's id and name, ...)
//   CThumbnailDropDownItemDrawer    measures and draws the popup's rows (a name of one
//                                   line, the description wrapped below it) and carries
//                                   a thumbnail render queue attached to the noise filter
//   CThumbnailDropDown              the plain base that owns the drawer and links it to
//                                   the owner and the provider
//
// The rows are text rows: the thumbnail switch stays off, so the queue never receives a
// job. It is still a handler of the noise filter, so that every scheduler tick that
// collected finished entries redraws the owner's popup, and closing the popup empties
// it. The main window detaches the queue from the filter when it ends.
// [host thread: construction, painting, the popup hook and the filter notifications,
// which the scheduler delivers from its thread timer]
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/MultiFilter.h"
#include "toolkit/TreeItem.h"

class CGenericDropDown;
class CImageDataProvider;
class CImageLoader;
class CThumbnailDropDown;
class CTreeControl;
class CValueDataList;

// What the owning drop-down tells about its list items; the item's user value
// identifies the thing listed.
class CThumbnailDropDownDataProvider {
 public:
  virtual ~CThumbnailDropDownDataProvider() = default;
  // Whether the item stands for something that has a thumbnail.
  virtual bool HasThumbnail(const CTreeItem& item) = 0;
  // The values the item's thumbnail would be rendered with, or null.
  virtual const CValueDataList* GetItemValues(const CTreeItem& item) = 0;
  // The id of the item's render job.
  virtual int32_t GetItemId(const CTreeItem& item) = 0;
  // A name for the render job; empty for none.
  virtual std::string GetItemName(const CTreeItem& item) = 0;
  // The image the thumbnails are reduced from: the application's data provider (of the
  // item's tree), for every item.
  virtual CImageDataProvider* GetSourceProvider(const CTreeItem& item);
  virtual bool IsFilteredThumbnail(const CTreeItem& /*item*/) { return true; }
  // No item needs a loader before it can be rendered.
  virtual CImageLoader* GetItemLoader(const CTreeItem& /*item*/) { return nullptr; }
};

// Measures and draws the rows of the owner's popup list, and carries the thumbnail
// render queue. Rows: the name (font 3, one line, 20 pixels), and when the item has a
// description, the description (font 7, wrapped at the row's width) below it plus 4
// pixels; the block is centred vertically in the row. Header items (group rows) draw
// their name with a shadow while the list is enabled.
class CThumbnailDropDownItemDrawer : public CTreeItemDrawer, public CMultiFilter {
 public:
  static constexpr int32_t kNameFont = 3;
  static constexpr int32_t kDescriptionFont = 7;
  static constexpr int32_t kNameHeight = 20;
  static constexpr int32_t kDescriptionGap = 4;

  explicit CThumbnailDropDownItemDrawer(CThumbnailDropDown* dropDown);

  CThumbnailDropDown* GetDropDown() const { return fDropDown; }
  // 0: rows without pictures. Nothing in the filter window switches it on.
  int32_t GetThumbnailSwitch() const { return fThumbnailSwitch; }
  int32_t GetPaintedThumbnailCount() const { return fPaintedThumbnails; }
  const std::vector<CTreeItem*>& GetRequestedItems() const { return fRequestedItems; }

  void Measure(CTreeControl& tree, CTreeItem& item, int32_t wrapWidth, int32_t& width,
               int32_t& height) override;
  void Draw(CTreeControl& tree, CTreeItem& item, ControlDraw& painter, const CRect& row,
            ColorRef textColour, ColorRef shadowColour, ColorRef descriptionColour) override;
  // Resets the paint's counter and forgets the items requested during it.
  void EndPaint() override;
  // The queue's hook after each filter notification: redraws the owner's popup at once,
  // without erasing (nothing while the popup has no window or is not drawn).
  void OnJobsUpdated() override;

 private:
  // The description's block height at the width: its wrapped height plus 4, or 0
  // without a description.
  static int32_t DescriptionBlockHeight(ControlDraw& painter, const CTreeItem& item, int32_t width);

  int32_t fThumbnailSwitch = 0;
  CThumbnailDropDown* fDropDown;  // not owned: owns this drawer
  int32_t fPaintedThumbnails = 0;
  std::vector<CTreeItem*> fRequestedItems;         // not owned; rows of the popup's tree
  std::vector<CMultiFilterImage*> fWaitingForLoader;  // not owned; jobs of the queue
  // The grid layout's text-block heights; the lists are plain, so never measured.
  int32_t fGridNameHeight = -1;
  int32_t fGridDescriptionHeight = -1;
};

// The base that a list drop-down derives from (after its drop-down base, so the owner
// exists when this part is built) or embeds.
class CThumbnailDropDown {
 public:
  // The drawer's queue joins the handlers of the application's noise filter (when the
  // owner's application has one), its sizes become (120, 'prTs' or 0) and its cell 120.
  CThumbnailDropDown(CGenericDropDown* owner, CThumbnailDropDownDataProvider* provider);
  // The drawer points back at this object.
  CThumbnailDropDown(const CThumbnailDropDown&) = delete;
  CThumbnailDropDown& operator=(const CThumbnailDropDown&) = delete;
  ~CThumbnailDropDown() = default;

  CGenericDropDown* GetOwner() const { return fOwner; }
  CThumbnailDropDownDataProvider* GetProvider() const { return fProvider; }
  CThumbnailDropDownItemDrawer& GetDrawer() { return fDrawer; }

  // At the end of each refill of the owner's list: every item of the popup's tree (the
  // root and all descendants) takes the drawer, and the tree's rows are marked stale.
  void AttachDrawer();
  // From the owner's ShowPopup, before the base behaviour: closing the popup empties the
  // render queue when asked.
  void OnPopupShown(bool opened, bool emptyQueue);
  // The queue leaves the noise filter: no filter notification reaches the owner after
  // this. The main window calls it when it ends, with OK or Cancel.
  void DetachFilter();

 private:
  CGenericDropDown* fOwner;                  // not owned: owns this part
  CThumbnailDropDownDataProvider* fProvider;  // not owned: part of the owner
  CThumbnailDropDownItemDrawer fDrawer;
};
