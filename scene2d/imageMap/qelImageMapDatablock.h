// qelImageMapDatablock.h -- an image cut into numbered frames, packed onto power-of-two texture pages.
#pragma once

#include "console/objects/simObjectPtr.h"
#include "core/vector.h"
#include "dgl/textureManager.h"
#include "scene2d/qelBaseDatablock.h"

class GBitmap;

/// Texture coordinates of a frame on its page; the top of the page is 0.
struct qelImageMapFrameArea
{
   F32 left = 0.0f;
   F32 top = 0.0f;
   F32 right = 0.0f;
   F32 bottom = 0.0f;
   F32 width = 0.0f;
   F32 height = 0.0f;
};

/// Texels of a frame on its page (inside the border when filter-padded).
struct qelImageMapFramePixelArea
{
   S32 x = 0;
   S32 y = 0;
   S32 width = 0;
   S32 height = 0;
};

/// One frame as placed on a page.  pageWidth/pageHeight equal the source size.
struct qelImageMapFrame
{
   S32 index = 0;
   S32 page = 0;
   S32 sourceX = 0;
   S32 sourceY = 0;
   S32 sourceWidth = 0;
   S32 sourceHeight = 0;
   S32 pageX = 0;
   S32 pageY = 0;
   S32 pageWidth = 0;
   S32 pageHeight = 0;
   qelImageMapFrameArea area;
};

/// One texture page.  The texture is empty until the textures are built (and
/// may stay empty without a texture manager).  A LINK map's pages hold no
/// texture of their own: they name the linked map (its position in the list
/// of held maps) and its page, whose live texture is used.
struct qelImageMapTexturePage
{
   TextureHandle texture;
   GBitmap* bitmap = nullptr;   ///< only while the page is being filled
   S32 index = 0;
   S32 frameCount = 0;
   S32 width = 0;
   S32 height = 0;
   S32 linkedMap = -1;
   S32 linkedPage = -1;
};

/// A frame found in the source bitmap, during a compile only.
struct qelImageMapSourceFrame
{
   S32 index;
   S32 x;
   S32 y;
   S32 width;
   S32 height;
   S32 paddedWidth;
   S32 paddedHeight;
};

/// Frames are found in the source bitmap by the image mode, validated against
/// the texture size limit and packed onto pages; the source bitmap lives only
/// while frames are acquired and pages built.
///
/// Invariants: the map is valid exactly when its last compile ended with code
/// 0; frames are sorted by number and every frame's page exists; the page
/// textures exist while the map is loaded, which it is from the first lock
/// (or from the compile of a preloaded map) until the last unlock of an
/// allowUnload map.  A LINK map borrows its linked maps' pages and keeps each
/// of them locked until it is cleared, so the borrowed textures are built and
/// stay alive while it can draw.
class qelImageMapDatablock : public qelBaseDatablock
{
   typedef qelBaseDatablock Parent;

public:
   DECLARE_CONOBJECT(qelImageMapDatablock);
   static void initPersistFields();

   enum ImageMode : S32
   {
      FULL = 0,
      KEY = 1,
      CELL = 2,
      LINK = 3,
   };
   enum FilterMode : S32
   {
      FilterNone = 0,
      FilterSmooth = 1,
   };
   /// The compile's outcome; getErrorText gives the message of each.
   enum ErrorCode : S32
   {
      OK = 0,
      InvalidMode = 1,
      InvalidBitmap = 2,
      FrameWidthHardware = 3,
      FrameHeightHardware = 4,
      PaddedWidthHardware = 5,
      PaddedHeightHardware = 6,
      FrameWidthLimit = 7,
      FrameHeightLimit = 8,
      PaddedWidthLimit = 9,
      PaddedHeightLimit = 10,
      InvalidHardwareLimit = 11,
      FixedLimitTooLarge = 12,
      InvalidCellOffsetX = 13,
      InvalidCellOffsetY = 14,
      InvalidCellDimension = 15,
      InvalidCellQuantity = 16,
      InvalidCellCapture = 17,
      NoSeparatorColor = 18,
      NoFrames = 19,
      FrameCountMismatch = 20,
      NoLinkMaps = 21,
      TooFewLinkMaps = 22,
      InvalidLinkMap = 23,
   };
   /// The text of a code; null outside the table.
   static const char* getErrorText(S32 code);
   static const char* getImageModeName(S32 mode);
   static const char* getFilterModeName(S32 mode);
   /// The mode of a label (ignoring case); -1 when unknown.
   static S32 getFilterModeFromName(const char* name);
   /// Warns that `given` is none of the filter modes, listing them.
   static void warnInvalidFilterMode(const char* given);

   /// Keeps a map locked while it holds it.  Holding the map it already holds
   /// does nothing; holding another unlocks the old one first.  The pointer is
   /// cleared (without an unlock) when the map is deleted.
   class lockPointer
   {
   public:
      lockPointer() {}
      lockPointer(const lockPointer&) = delete;
      lockPointer& operator=(const lockPointer&) = delete;
      ~lockPointer() { release(); }
      void set(qelImageMapDatablock* map);
      void release();
      qelImageMapDatablock* get() const { return mMap.get(); }
      qelImageMapDatablock* operator->() const { return mMap.get(); }
      operator qelImageMapDatablock*() const { return mMap.get(); }

   private:
      SimObjectPtr<qelImageMapDatablock> mMap;
   };

   qelImageMapDatablock();
   ~qelImageMapDatablock() override;

   bool onAdd() override;
   void onRemove() override;

protected:
   void describeLackingFields(std::string& why) const override;

public:
   // ---- Compiling -------------------------------------------------------------------
   /// Clears the map and finds, validates and packs its frames; false with the
   /// error code set.  Textures are rebuilt when the map is locked.
   bool compileImageMap();
   /// compileImageMap with the script callbacks and the console report; the
   /// valid flag follows the error code.
   bool compileAndReport();
   /// Textures, frames, pages, linked maps and counters back to empty.
   void clearImageMap();
   S32 getErrorCode() const { return mErrorCode; }

   // ---- Frames (numbers at or past the end, negative ones too, read the last frame) ----
   S32 getFrameCount() const { return mFrameCount; }
   const Vector<qelImageMapFrame>& getFrames() const { return mFrames; }
   const Vector<qelImageMapTexturePage>& getPages() const { return mPages; }
   /// The page texture of the frame (for a LINK map, the linked map's); an
   /// empty handle when there is none.
   const TextureHandle& getFrameTexture(S32 frame) const;
   /// All zero for a map without frames.
   qelImageMapFrameArea getFrameArea(S32 frame) const;
   qelImageMapFramePixelArea getFramePixelArea(S32 frame) const;
   /// Binds the frame's page texture (nothing without one).
   void bindFrameTexture(S32 frame) const;
   qelImageMapFrameArea bindFrameTextureArea(S32 frame) const;
   void setWrap(bool clampS, bool clampT);
   void setFilter(S32 mode);

   // ---- Locking and textures ------------------------------------------------------
   void lock();
   void unlock();
   S32 getLockCount() const { return mLockCount; }
   bool isLoaded() const { return mLoaded; }
   /// Builds every page texture from the source bitmap; false (code 2) when it
   /// cannot be loaded.  A LINK map has nothing of its own to build.
   bool loadTextures();
   void unloadTextures();

   // ---- Fields and results ------------------------------------------------------------
   S32 getImageMode() const { return mImageMode; }
   S32 getFilterMode() const { return mFilterMode; }
   const char* getImageName() const { return mImageName; }
   S32 getSourceWidth() const { return mSourceWidth; }
   S32 getSourceHeight() const { return mSourceHeight; }
   bool getFilterPad() const { return mFilterPad; }
   S32 getPackIterations() const { return mPackIterations; }
   S32 getUnusedTexels() const { return mUnusedTexels; }
   S32 getTotalTexels() const { return mTotalTexels; }
   /// Maps gathered by the last LINK compile, in order.
   const Vector<S32>& getLinkedMaps() const { return mLinkedMaps; }

   /// The hardware texture limit the maps pack against; GL_MAX_TEXTURE_SIZE by
   /// default.  Tools and tests without a display install their own.  A query
   /// giving NoDisplayLimit means no GL is loaded: maps pack against the fixed
   /// size preference, or 2048 when it is 0.
   typedef S32 (*MaxTextureSizeQuery)();
   static const S32 NoDisplayLimit = -1;
   static void setMaxTextureSizeQuery(MaxTextureSizeQuery query);

private:
   static void textureEvent(U32 eventCode, void* userData);
   const TextureHandle& getPageTexture(S32 page) const;
   bool loadSourceBitmap();
   void freeSourceBitmap();

   // Acquisition (qelImageMapDatablock.cpp).
   bool acquireFrames();
   bool calculateFullImageMap();
   bool calculateKeyImageMap();
   bool calculateCellImageMap();
   bool calculateLinkImageMap();
   bool validateFrames();
   void addSourceFrame(S32 x, S32 y, S32 width, S32 height);
   bool fail(ErrorCode code);
   void printInputReport() const;
   void printOutputReport() const;

   // Packing (qelImageMapPacking.cpp).
   void packFrames();
   void packPage(qelImageMapTexturePage& page);
   S32 minPageWidth(S32 height) const;
   S32 testPack(S32 width, S32 height, S32& placed) const;
   S32 placeFrames(qelImageMapTexturePage& page);

   // Textures (qelImageMapTextures.cpp).
   void copyFramePixels(const qelImageMapFrame& frame, GBitmap& page) const;
   void dumpPage(const qelImageMapTexturePage& page) const;

   // Fields.
   GBitmap* mSourceBitmap = nullptr;
   StringTableEntry mImageName;
   S32 mSourceWidth = 0;
   S32 mSourceHeight = 0;
   U32 mTextureEventKey = 0;
   bool mTextureEventRegistered = false;
   S32 mImageMode = CELL;
   S32 mFrameCountField = -1;
   S32 mMaxTextureSize = 0;
   S32 mFilterMode = FilterSmooth;
   bool mPreferPerf = true;
   bool mFilterPad = true;
   bool mCellRowOrder = true;
   S32 mCellOffsetX = 0;
   S32 mCellOffsetY = 0;
   S32 mCellStrideX = 0;
   S32 mCellStrideY = 0;
   S32 mCellWidth = 0;
   S32 mCellHeight = 0;
   S32 mCellCountX = -1;
   S32 mCellCountY = -1;
   StringTableEntry mLinkImageMaps;
   Vector<S32> mLinkedMaps;
   bool mPreload = true;
   bool mAllowUnload = false;

   // Run-time state.
   bool mLoaded = false;
   S32 mLockCount = 0;
   S32 mErrorCode = OK;
   Vector<qelImageMapFrame> mFrames;
   Vector<qelImageMapTexturePage> mPages;
   /// LINK maps: one lock on each linked map while its pages are borrowed.
   Vector<lockPointer*> mLinkLocks;
   S32 mFrameCount = 0;
   S32 mUnusedTexels = 0;
   S32 mTotalTexels = 0;
   F32 mCompileSeconds = 0.0f;
   S32 mPackIterations = 0;
};
