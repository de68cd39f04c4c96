// qelImageMapDatablock.cpp -- image map fields, compiling (frame acquisition and validation), frame look-ups and locking.
#include "scene2d/imageMap/qelImageMapDatablock.h"

#include "console/console.h"
#include "console/language/consoleNamespace.h"
#include "console/objects/consoleTypes.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "core/stringTable.h"
#include "dgl/dglRenderState.h"
#include "dgl/dglTextureState.h"
#include "dgl/gBitmap.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"
#include "scene2d/qelText.h"
#include "scene2d/imageMap/qelImageMapShared.h"

// Cuts a bitmap into frames, packs them into texture pages and answers look-ups by frame number. A
// compile runs in a fixed order: clear, capture by image mode, validate against the texture size
// limit, pack, then load the textures if the map is locked. Captured frames pass between these
// steps in static lists shared by all maps, so one compile must end before another starts. LINK
// mode instead copies the pages and frames of other maps and holds a lock on each. The lock count
// decides when textures are loaded and, with allowUnload, when they are dropped.
IMPLEMENT_CO_DATABLOCK(qelImageMapDatablock);

namespace
{
   const EnumTable::Enums imageModeEnums[] = { { qelImageMapDatablock::FULL, "FULL" },
                                               { qelImageMapDatablock::KEY, "KEY" },
                                               { qelImageMapDatablock::CELL, "CELL" },
                                               { qelImageMapDatablock::LINK, "LINK" } };
   const EnumTable imageModeTable(4, imageModeEnums);
   const EnumTable::Enums filterModeEnums[] = { { qelImageMapDatablock::FilterNone, "NONE" },
                                                { qelImageMapDatablock::FilterSmooth, "SMOOTH" } };
   const EnumTable filterModeTable(2, filterModeEnums);

   // Indexed directly by error code through getErrorText, so the order must match the ErrorCode
   // values and a new code needs its text at the same position.
   const char* const errorTexts[] = {
      "OK",
      "Invalid Mode; must be FULL, KEY, CELL or LINK!",
      "Invalid Bitmap File!",
      "Frame Width Too Big; Unsupported by current hardware!",
      "Frame Height Too Big; Unsupported by current hardware!",
      "Filter-Padded Frame Width Too Big; Unsupported by current hardware!",
      "Filter-Padded Frame Height Too Big; Unsupported by current hardware!",
      "Frame Width Too Big; Larger than selected limit!",
      "Frame Height Too Big; Larger than selected limit!",
      "Filter-Padded Frame Width Too Big; Larger than selected limit!",
      "Filter-Padded Frame Height Too Big; Larger than selected limit!",
      "Reported Maximum Hardware Texture Size is invalid!",
      "Selected Maximum Texture-Size is larger than the current hardware limit!",
      "Invalid CELL Offset X!",
      "Invalid CELL Offset Y!",
      "Invalid CELL Dimension!",
      "Invalid CELL Quantity!",
      "Invalid CELL Capture!",
      "Failed to get separator color!",
      "No frames have been acquired!",
      "Number of frames acquired differs from that specified!",
      "No LINK mode image-maps selected!",
      "Not enough LINK mode image-maps selected; Must be at least two!",
      "Invalid LINK mode image-map selected!",
   };
   const char* const UndefinedLabel = "Undefined ImageMap Error; please report this problem!";

   /// The driver's limit, or NoDisplayLimit while no GL library is loaded
   /// (a game running its scene logic without a window).
   S32 queryDriverLimit()
   {
      return dglIsGLLoaded() ? dglGetMaxTextureSize() : qelImageMapDatablock::NoDisplayLimit;
   }

   /// Page size used without a display when no fixed size is chosen.
   const S32 HeadlessTextureSize = 2048;

   // Replaceable through setMaxTextureSizeQuery, where null brings back the driver query;
   // validateFrames can thus call it without a check.
   qelImageMapDatablock::MaxTextureSizeQuery gMaxTextureSizeQuery = &queryDriverLimit;

   // Does not return null: a value missing from the table gets the "Undefined" text, so the result
   // can be printed directly.
   const char* labelOf(const EnumTable& table, S32 value)
   {
      for (S32 i = 0; i < table.size; ++i)
         if (table.table[i].index == value)
            return table.table[i].label;
      return UndefinedLabel;
   }

   // A power of two has a single bit set, which value - 1 clears: 64 & 63 is 0, while 96 & 95 is
   // 64. Zero would pass the bit test, hence the first condition.
   bool isPow2(S32 value) { return value > 0 && (value & (value - 1)) == 0; }
}

// ---- Shared compile state (compiles never overlap: main thread, no script inside) ----

Vector<qelImageMapSourceFrame>& qelImageMapShared::sourceFrames()
{
   // One list for all maps, built on first use. Clearing any map empties it, so no map may be
   // cleared between another map's capture and its packing.
   static Vector<qelImageMapSourceFrame> frames;
   return frames;
}

Vector<qelImageMapSourceFrame>& qelImageMapShared::leftovers()
{
   static Vector<qelImageMapSourceFrame> frames;
   return frames;
}

qelPackTree& qelImageMapShared::packTree()
{
   static qelPackTree tree;
   return tree;
}

// ---- Names ---------------------------------------------------------------------------

const char* qelImageMapDatablock::getErrorText(S32 code)
{
   // Null for a code outside the table; the callers here put UndefinedLabel in its place.
   if (code < 0 || code >= S32(sizeof(errorTexts) / sizeof(errorTexts[0])))
      return nullptr;
   return errorTexts[code];
}

const char* qelImageMapDatablock::getImageModeName(S32 mode)
{
   return labelOf(imageModeTable, mode);
}

const char* qelImageMapDatablock::getFilterModeName(S32 mode)
{
   return labelOf(filterModeTable, mode);
}

S32 qelImageMapDatablock::getFilterModeFromName(const char* name)
{
   // Compares without regard to case; a null or unknown name gives -1.
   for (S32 i = 0; i < filterModeTable.size; ++i)
      if (name && Platform::stricmp(name, filterModeTable.table[i].label) == 0)
         return filterModeTable.table[i].index;
   return -1;
}

void qelImageMapDatablock::warnInvalidFilterMode(const char* given)
{
   Con::warnUnknownEnumValue(given, filterModeTable);
}

void qelImageMapDatablock::setMaxTextureSizeQuery(MaxTextureSizeQuery query)
{
   gMaxTextureSizeQuery = query ? query : &queryDriverLimit;
}

// ---- Construction and registration ---------------------------------------------------------

qelImageMapDatablock::qelImageMapDatablock()
   : mImageName(StringTable::insert("")), mLinkImageMaps(StringTable::insert(""))
{
   // The preferences are read at construction, so changing them affects maps created later and not
   // existing ones.
   mPreload = Con::getBoolVariable("$pref::QEL::imageMapPreloadDefault", true);
   mAllowUnload = Con::getBoolVariable("$pref::QEL::imageMapAllowUnloadDefault", false);
   // Follows the default filter mode just once: setting the filterMode field afterwards does not
   // change filterPad.
   mFilterPad = mFilterMode == FilterSmooth;
}

qelImageMapDatablock::~qelImageMapDatablock()
{
   clearImageMap();
}

void qelImageMapDatablock::initPersistFields()
{
   Parent::initPersistFields();
   addField("imageName", TypeFilename, Offset(mImageName, qelImageMapDatablock));
   addField("imageMode", TypeEnum, Offset(mImageMode, qelImageMapDatablock), 1, &imageModeTable);
   addField("frameCount", TypeS32, Offset(mFrameCountField, qelImageMapDatablock));
   addField("filterMode", TypeEnum, Offset(mFilterMode, qelImageMapDatablock), 1, &filterModeTable);
   addField("filterPad", TypeBool, Offset(mFilterPad, qelImageMapDatablock));
   addField("preferPerf", TypeBool, Offset(mPreferPerf, qelImageMapDatablock));
   addField("cellRowOrder", TypeBool, Offset(mCellRowOrder, qelImageMapDatablock));
   addField("cellOffsetX", TypeS32, Offset(mCellOffsetX, qelImageMapDatablock));
   addField("cellOffsetY", TypeS32, Offset(mCellOffsetY, qelImageMapDatablock));
   addField("cellStrideX", TypeS32, Offset(mCellStrideX, qelImageMapDatablock));
   addField("cellStrideY", TypeS32, Offset(mCellStrideY, qelImageMapDatablock));
   addField("cellCountX", TypeS32, Offset(mCellCountX, qelImageMapDatablock));
   addField("cellCountY", TypeS32, Offset(mCellCountY, qelImageMapDatablock));
   addField("cellWidth", TypeS32, Offset(mCellWidth, qelImageMapDatablock));
   addField("cellHeight", TypeS32, Offset(mCellHeight, qelImageMapDatablock));
   addField("preload", TypeBool, Offset(mPreload, qelImageMapDatablock));
   addField("allowUnload", TypeBool, Offset(mAllowUnload, qelImageMapDatablock));
   addField("linkImageMaps", TypeString, Offset(mLinkImageMaps, qelImageMapDatablock));
}

bool qelImageMapDatablock::onAdd()
{
   // A preloaded map holds a lock of its own for its whole life.
   if (mPreload)
      mLockCount = 1;
   bool compiled = false;
   if (mImageName && mImageName[0])
      compiled = compileAndReport();
   if (!Parent::onAdd())
      return false;
   // A failed compile does not refuse registration: the map is registered but invalid, and can be
   // compiled again once its fields are corrected.
   setIsValid(compiled);
   mTextureEventKey = TextureManager::registerEventCallback(&qelImageMapDatablock::textureEvent, this);
   mTextureEventRegistered = true;
   return true;
}

void qelImageMapDatablock::describeLackingFields(std::string& why) const
{
   // Every mode compiles from imageName: without one nothing is even tried.
   if (!mImageName || !mImageName[0])
      addReason(why, "imageName is empty");
   else if (mErrorCode != OK)
   {
      // The null check matters because a std::string cannot be built up from a null text.
      const char* text = getErrorText(mErrorCode);
      addReason(why, std::string("imageName \"") + mImageName + "\" did not compile: " + (text ? text : UndefinedLabel));
   }
}

void qelImageMapDatablock::onRemove()
{
   // The callback holds a plain pointer to this map, so it has to be gone before the map is. The
   // flag covers a map whose onAdd failed before registering it.
   if (mTextureEventRegistered)
      TextureManager::unregisterEventCallback(mTextureEventKey);
   mTextureEventRegistered = false;
   clearImageMap();
   Parent::onRemove();
}

void qelImageMapDatablock::textureEvent(U32 eventCode, void* userData)
{
   qelImageMapDatablock* map = static_cast<qelImageMapDatablock*>(userData);
   // A LINK map draws with its linked maps' live textures, which they rebuild themselves.
   if (eventCode != TextureManager::CacheResurrected || !map->mLoaded || map->mImageMode == LINK)
      return;
   // The packing still stands, so only the textures are dropped and loaded again, not the whole
   // map compiled.
   map->unloadTextures();
   map->loadTextures();
}

// ---- Compiling -------------------------------------------------------------------------

bool qelImageMapDatablock::fail(ErrorCode code)
{
   // Stores the code and returns false, so that a failing step can leave with a single return
   // statement.
   mErrorCode = code;
   return false;
}

void qelImageMapDatablock::clearImageMap()
{
   unloadTextures();
   qelImageMapShared::sourceFrames().clear();
   qelImageMapShared::leftovers().clear();
   qelImageMapShared::packTree().clear();
   mFrames.clear();
   mPages.clear();
   mLinkedMaps.clear();
   // The holders were made with new in calculateLinkImageMap and belong to this map. Pages refer
   // to them by index, so both lists are emptied together.
   for (U32 i = 0; i < mLinkLocks.size(); ++i)
      delete mLinkLocks[i];
   mLinkLocks.clear();
   mSourceWidth = mSourceHeight = 0;
   mPackIterations = mUnusedTexels = mTotalTexels = mFrameCount = 0;
}

bool qelImageMapDatablock::compileImageMap()
{
   clearImageMap();
   mErrorCode = OK;
   // The range test relies on FULL being the lowest and LINK the highest mode value.
   if (mImageMode < FULL || mImageMode > LINK)
      return fail(InvalidMode);
   // LINK branches off here because it has no bitmap of its own and nothing to pack.
   if (mImageMode == LINK)
      return calculateLinkImageMap();

   const U32 start = Platform::systemMilliseconds();
   if (!acquireFrames())
      return false;
   // Printed before validation, so the captured frames can still be seen when the map is then
   // rejected.
   if (Con::getBoolVariable("$pref::QEL::imageMapShowPacking", false))
      printInputReport();
   // Packing has to wait for this: it rejects frames too large for a page and settles
   // mMaxTextureSize.
   if (!validateFrames())
      return false;
   packFrames();
   // Pages and frames are complete; the source bitmap waits for the textures.
   if (mLockCount > 0)
   {
      if (mLoaded)
         unloadTextures();
      if (!loadTextures())
         return false;
   }
   else
      freeSourceBitmap();
   mCompileSeconds = F32(Platform::systemMilliseconds() - start) / 1000.0f;
   if (Con::getBoolVariable("$pref::QEL::imageMapShowPacking", false))
      printOutputReport();
   return true;
}

bool qelImageMapDatablock::compileAndReport()
{
   // Down before the script callbacks run, so that a script asking about the map during the
   // compile does not find it valid.
   setIsValid(false);
   const char* name = getName() ? getName() : "";
   if (Con::isFunction("onImageMapPackStart"))
      Con::executef(2, "onImageMapPackStart", name);
   // The result is read from mErrorCode below, not from the return value, so a failing step must
   // record its code through fail.
   compileImageMap();
   if (Con::isFunction("onImageMapPackEnd"))
      Con::executef(2, "onImageMapPackEnd", name);
   if (mErrorCode == OK)
   {
      setIsValid(true);
      return true;
   }
   const S32 code = mErrorCode;
   // Drops whatever the failed compile had built before scripts hear of the error, so they do not
   // meet half a map.
   clearImageMap();
   const char* text = getErrorText(code);
   if (!text)
      text = UndefinedLabel;
   if (Con::isFunction("onImageMapError"))
   {
      char codeText[16];
      Platform::sprintf(codeText, sizeof(codeText), "%d", code);
      Con::executef(4, "onImageMapError", name, codeText, text);
   }
   if (Con::getBoolVariable("$pref::QEL::imageMapEchoErrors", true))
      Con::errorf("ImageMap(%s)SrcBitmap(%s) Error: '%s' (%d)", name, mImageName ? mImageName : "", text, code);
   return false;
}

// ---- Acquisition -------------------------------------------------------------------------

bool qelImageMapDatablock::loadSourceBitmap()
{
   if (mSourceBitmap)
      return true;
   char path[1024];
   Con::resolveScriptPath(path, sizeof(path), mImageName ? mImageName : "");
   if (!path[0])
      return false;
   mSourceBitmap = TextureManager::loadBitmapInstance(StringTable::insert(path));
   if (!mSourceBitmap)
   {
      // The error code covers both cases; say which one it is.
      if (!TextureManager::bitmapFileExists(path))
         Con::warnf("ImageMap(%s)SrcBitmap(%s) File not found: '%s'", getName() ? getName() : "", mImageName, path);
      return false;
   }
   mSourceWidth = getMax(S32(mSourceBitmap->getWidth()), 1);
   mSourceHeight = getMax(S32(mSourceBitmap->getHeight()), 1);
   return true;
}

void qelImageMapDatablock::freeSourceBitmap()
{
   delete mSourceBitmap;
   // Null again, so that loadSourceBitmap reads the file next time instead of returning early.
   mSourceBitmap = nullptr;
}

void qelImageMapDatablock::addSourceFrame(S32 x, S32 y, S32 width, S32 height)
{
   // Padding adds two texels to each dimension: a 32 x 16 frame takes up 34 x 18 on its page.
   const S32 pad = mFilterPad ? 2 : 0;
   // The index is the position in the list, so the order of capture decides the frame numbers.
   qelImageMapSourceFrame frame{ S32(qelImageMapShared::sourceFrames().size()), x, y, width, height, width + pad, height + pad };
   qelImageMapShared::sourceFrames().pushBack(frame);
}

bool qelImageMapDatablock::acquireFrames()
{
   if (!loadSourceBitmap())
      return fail(InvalidBitmap);
   bool captured = false;
   switch (mImageMode)
   {
   case FULL:
      captured = calculateFullImageMap();
      break;
   case KEY:
      captured = calculateKeyImageMap();
      break;
   // Stands for CELL: compileImageMap has already turned away values out of range and sent LINK
   // elsewhere.
   default:
      captured = calculateCellImageMap();
      break;
   }
   if (!captured)
      return false;
   // The padding follows filterPad as it stands after the capture (FULL may clear it).
   Vector<qelImageMapSourceFrame>& frames = qelImageMapShared::sourceFrames();
   const S32 pad = mFilterPad ? 2 : 0;
   for (U32 i = 0; i < frames.size(); ++i)
   {
      frames[i].paddedWidth = frames[i].width + pad;
      frames[i].paddedHeight = frames[i].height + pad;
   }
   mFrameCount = S32(frames.size());
   return true;
}

// With filterPad on, a 256 x 128 image clears it, while a 200 x 128 image keeps its border. The
// field itself is changed, so it stays off for later compiles until set again.
bool qelImageMapDatablock::calculateFullImageMap()
{
   // A power-of-two image fills its page exactly and needs no border.
   if (mFilterPad && isPow2(mSourceWidth) && isPow2(mSourceHeight))
      mFilterPad = false;
   addSourceFrame(0, 0, mSourceWidth, mSourceHeight);
   return true;
}

// Finds frames divided by the colour of the top-left texel. Column 0 tells where a band of frames
// starts; along the band's first row, each run of other colours gives a frame's left edge and
// width. Frames are numbered left to right, then band by band downwards. A band's first frame has
// to touch the left edge, or the band is not seen.
bool qelImageMapDatablock::calculateKeyImageMap()
{
   ColorI separator;
   if (!mSourceBitmap->getColor(0, 0, separator))
      return fail(NoSeparatorColor);
   const S32 width = S32(mSourceBitmap->getWidth());
   const S32 height = S32(mSourceBitmap->getHeight());
   auto isSeparator = [&](S32 x, S32 y) {
      ColorI c;
      // A texel that cannot be read counts as separator, so it ends a run instead of widening a
      // frame.
      return !mSourceBitmap->getColor(U32(x), U32(y), c) || c == separator;
   };

   S32 y = 0;
   while (y < height)
   {
      if (isSeparator(0, y))
      {
         ++y;
         continue;
      }
      S32 x = 0;
      while (x < width)
      {
         if (isSeparator(x, y))
         {
            ++x;
            continue;
         }
         // Ten texels, one separator and ten more give frames at x 0 and x 11, both 10 wide.
         const S32 x0 = x;
         while (x < width && !isSeparator(x, y))
            ++x;
         // The height is measured down the frame's left column alone, so frames in one band may
         // differ in height.
         S32 k = y;
         while (k < height && !isSeparator(x0, k))
            ++k;
         addSourceFrame(x0, y, x - x0, k - y);
      }
      // Skips the rest of the band along column 0, so the height of its first frame decides where
      // the search for the next band begins.
      while (y < height && !isSeparator(0, y))
         ++y;
   }
   // Finding nothing is not an error yet; validateFrames reports the empty list as NoFrames.
   return true;
}

namespace
{
   /// One direction of a CELL layout.
   struct CellAxis
   {
      // Signed step from one cell's start to the next; a negative one lays the cells out towards
      // the origin.
      S32 stride;
      S32 count;
      // Where the layout ends, counted in whole strides. This and the two extents are 64-bit
      // because stride times count comes from free script values and may not fit in 32 bits.
      S64 farEdge;
      S64 low;    ///< lowest texel any cell covers
      S64 high;   ///< one past the highest texel any cell covers
   };

   // Resolves the defaults of one direction and works out the texels it covers. Offset 0, size 32,
   // stride 0 and count -1 on 128 texels give stride 32, count 4, far edge 128 and extent 0 to
   // 128. The size must be above zero, as it becomes the divisor when no stride is given.
   CellAxis cellAxis(S32 offset, S32 size, S32 stride, S32 count, S32 sourceSize)
   {
      CellAxis axis;
      axis.stride = stride ? stride : size;
      // -1 asks for as many cells as fit. Going down from offset 96 with stride -32 gives 96 / 32
      // + 1 = 4 cells, at 96, 64, 32 and 0.
      if (count == -1)
         count = axis.stride > 0 ? (sourceSize - offset) / axis.stride : offset / -axis.stride + 1;
      axis.count = count;
      const S64 lastStart = S64(offset) + S64(axis.stride) * (count - 1);
      if (axis.stride > 0)
      {
         // Includes the gap after the last cell. Four cells of size 30 at stride 32 have their far
         // edge at 128 although their texels end at 126, so a 126-texel bitmap is refused.
         axis.farEdge = S64(offset) + S64(axis.stride) * count;
         axis.low = offset;
         axis.high = lastStart + size;
      }
      else
      {
         // With a negative stride the last cell is the lowest, and the first one, at the offset,
         // reaches highest.
         axis.farEdge = lastStart;
         axis.low = lastStart;
         axis.high = S64(offset) + size;
      }
      return axis;
   }
}

bool qelImageMapDatablock::calculateCellImageMap()
{
   const char* where = "qelImageMapDatablock::calculateCellImageMap()";
   // Sizes and offsets are checked before cellAxis runs, because it divides by the stride, which
   // may be the size.
   if (mCellWidth <= 0 || mCellWidth > mSourceWidth)
   {
      Con::warnf("%s - Invalid Cell Width of %d.", where, mCellWidth);
      return fail(InvalidCellDimension);
   }
   if (mCellHeight <= 0 || mCellHeight > mSourceHeight)
   {
      Con::warnf("%s - Invalid Cell Height of %d.", where, mCellHeight);
      return fail(InvalidCellDimension);
   }
   if (mCellOffsetX < 0 || mCellOffsetX >= mSourceWidth)
   {
      Con::warnf("%s - Invalid Cell OffsetX of %d.", where, mCellOffsetX);
      return fail(InvalidCellOffsetX);
   }
   if (mCellOffsetY < 0 || mCellOffsetY >= mSourceHeight)
   {
      Con::warnf("%s - Invalid Cell OffsetY of %d.", where, mCellOffsetY);
      return fail(InvalidCellOffsetY);
   }
   const CellAxis across = cellAxis(mCellOffsetX, mCellWidth, mCellStrideX, mCellCountX, mSourceWidth);
   const CellAxis down = cellAxis(mCellOffsetY, mCellHeight, mCellStrideY, mCellCountY, mSourceHeight);
   // Tests the resolved counts: an automatic count can come out as 0, as with offset 100 and
   // stride 64 on 128 texels, where 28 / 64 rounds down to none.
   if (across.count <= 0 || down.count <= 0)
   {
      Con::warnf("%s - Invalid Cell CountX/Y of (%d,%d).", where, across.count, down.count);
      return fail(InvalidCellQuantity);
   }
   // The far edges first, then every cell's own extent: no frame is ever
   // captured outside the bitmap.
   if (across.farEdge < 0 || across.low < 0)
   {
      Con::warnf("%s - Invalid Cell OffsetX(%d)/Width(%d)/CountX(%d); off bitmap left-hand-side.", where, mCellOffsetX,
                 mCellWidth, across.count);
      return fail(InvalidCellCapture);
   }
   // Both tests are needed, as cells larger than their stride overlap. Eight cells of size 32 at
   // stride 16 on 128 texels have their far edge at 128, which passes, but the last one covers 112
   // to 144, which does not.
   if (across.farEdge > mSourceWidth || across.high > mSourceWidth)
   {
      Con::warnf("%s - Invalid Cell OffsetX(%d)/Width(%d)/CountX(%d); off bitmap right-hand-side.", where, mCellOffsetX,
                 mCellWidth, across.count);
      return fail(InvalidCellCapture);
   }
   if (down.farEdge < 0 || down.low < 0)
   {
      Con::warnf("%s - Invalid Cell OffsetY(%d)/Height(%d)/CountY(%d); off bitmap top-side.", where, mCellOffsetY,
                 mCellHeight, down.count);
      return fail(InvalidCellCapture);
   }
   if (down.farEdge > mSourceHeight || down.high > mSourceHeight)
   {
      Con::warnf("%s - Invalid Cell OffsetY(%d)/Height(%d)/CountY(%d); off bitmap bottom-side.", where, mCellOffsetY,
                 mCellHeight, down.count);
      return fail(InvalidCellCapture);
   }

   // Chooses which direction counts fastest. For 3 columns and 2 rows, row order numbers the top
   // row 0 1 2 and the next 3 4 5; otherwise the top row is 0 2 4 and the next 1 3 5.
   const S32 outer = mCellRowOrder ? down.count : across.count;
   const S32 inner = mCellRowOrder ? across.count : down.count;
   for (S32 o = 0; o < outer; ++o)
      for (S32 i = 0; i < inner; ++i)
      {
         const S32 column = mCellRowOrder ? i : o;
         const S32 row = mCellRowOrder ? o : i;
         addSourceFrame(mCellOffsetX + column * across.stride, mCellOffsetY + row * down.stride, mCellWidth,
                        mCellHeight);
      }
   return true;
}

// Works in two passes: the names are first resolved into a list of distinct object ids, then the
// pages and frames of those maps are copied one after the other. The pixels stay with the linked
// maps; a page here merely records which map and page to ask.
bool qelImageMapDatablock::calculateLinkImageMap()
{
   if (!mLinkImageMaps || !mLinkImageMaps[0])
      return fail(NoLinkMaps);
   const U32 words = qelGetWordCount(mLinkImageMaps);
   if (words < 2)
      return fail(TooFewLinkMaps);
   for (U32 w = 0; w < words; ++w)
   {
      char word[256];
      Platform::strncpy(word, qelGetWord(mLinkImageMaps, S32(w)), sizeof(word));
      // Ends the string even when a long word fills the whole buffer.
      word[sizeof(word) - 1] = 0;
      qelImageMapDatablock* map = nullptr;
      if (!Sim::findObject(word, map))
         return fail(InvalidLinkMap);
      // Drops ids that no longer belong to an image map before looking for duplicates. The index
      // stays put after an erase, because another id may have moved into that slot.
      for (U32 i = 0; i < mLinkedMaps.size();)
      {
         if (!dynamic_cast<qelImageMapDatablock*>(Sim::findObjectById(SimObjectId(mLinkedMaps[i]))))
            mLinkedMaps.eraseUnordered(i);
         else
            ++i;
      }
      if (mLinkedMaps.contains(S32(map->getId())))
      {
         Con::warnf("qelImageMapDatablock::calculateLinkImageMap() - Duplicate Linked ImageMap '%s' (index %d) in "
                    "imageMap '%s'.",
                    word, S32(w), getName() ? getName() : "");
         continue;
      }
      mLinkedMaps.pushBack(S32(map->getId()));
   }
   // Checked again because duplicates do not count: "a a" has two words but gives one map.
   if (mLinkedMaps.size() < 2)
      return fail(TooFewLinkMaps);

   S32 pageOffset = 0;
   for (U32 i = 0; i < mLinkedMaps.size(); ++i)
   {
      qelImageMapDatablock* map = dynamic_cast<qelImageMapDatablock*>(Sim::findObjectById(SimObjectId(mLinkedMaps[i])));
      // A map that lists itself is passed over: the loop below would add to the very page list it
      // is walking and not come to an end.
      if (!map || map == this)
         continue;
      // Borrowed textures exist only while their map is locked: hold a lock
      // for as long as this map refers to them (it builds them now if needed).
      lockPointer* holder = new lockPointer;
      holder->set(map);
      mLinkLocks.pushBack(holder);
      for (U32 p = 0; p < map->mPages.size(); ++p)
      {
         qelImageMapTexturePage page;
         // Index of the holder just added. getPageTexture takes a negative value here to mean that
         // the page has its own texture.
         page.linkedMap = S32(mLinkLocks.size()) - 1;
         page.linkedPage = S32(p);
         page.index = map->mPages[p].index + pageOffset;
         page.frameCount = map->mPages[p].frameCount;
         page.width = map->mPages[p].width;
         page.height = map->mPages[p].height;
         mPages.pushBack(page);
      }
      for (U32 f = 0; f < map->mFrames.size(); ++f)
      {
         qelImageMapFrame frame = map->mFrames[f];
         // Shifts the frame to its page in the joined list: after a first map with 2 pages, page 1
         // of the second map becomes page 3.
         frame.page += pageOffset;
         mFrames.pushBack(frame);
      }
      pageOffset += S32(map->mPages.size());
   }
   mFrameCount = S32(mFrames.size());
   // -1 accepts any number of frames; another value is a check on the result, not a limit.
   if (mFrameCountField != -1 && mFrameCountField != mFrameCount)
   {
      Con::warnf("qelImageMapDatablock::calculateLinkImageMap() - Failed to find the specified number of imageMap "
                 "frames in LINK mode imageMap! (Expected:%d / Found:%d / ImageMaps:%d",
                 mFrameCountField, mFrameCount, S32(mLinkedMaps.size()));
      return fail(FrameCountMismatch);
   }
   // Linked maps that were never compiled contribute nothing; a map that
   // gathered nothing at all has nothing to draw.
   if (mFrameCount == 0)
      return fail(NoFrames);
   // There are no textures to load for a LINK map, so being locked is enough to count as loaded.
   mLoaded = mLockCount > 0;
   return true;
}

bool qelImageMapDatablock::validateFrames()
{
   const Vector<qelImageMapSourceFrame>& frames = qelImageMapShared::sourceFrames();
   if (frames.empty())
      return fail(NoFrames);
   if (mFrameCountField != -1 && mFrameCountField != S32(frames.size()))
   {
      Con::warnf("qelImageMapDatablock::validateFrames() - Failed to find the specified number of imageMap frames! "
                 "(Expected:%d / Found:%d)",
                 mFrameCountField, S32(frames.size()));
      return fail(FrameCountMismatch);
   }

   // A fixed size of 0 means the driver's limit. With a driver limit of 4096, a fixed 1024 is used
   // as it is, while a fixed 8192 fails the compile or, if imageMapFixedMaxTextureError is 0,
   // falls back to 4096 with a warning.
   const S32 fixed = Con::getIntVariable("$pref::QEL::imageMapFixedMaxTextureSize", 0);
   const S32 hardware = gMaxTextureSizeQuery();
   S32 limit = fixed;
   // Remembers where the limit came from, so that the errors below can blame the hardware or the
   // chosen size.
   bool hardwareLimit = false;
   // NoDisplayLimit is a marker and not a size, so it is sorted out before the value is compared
   // as one.
   if (hardware == NoDisplayLimit)
   {
      // Without a display there is no driver to ask: frames are packed
      // against the chosen size and the textures follow once GL is there.
      if (fixed == 0)
         limit = HeadlessTextureSize;
   }
   else if (fixed == 0)
   {
      if (hardware < 1)
         return fail(InvalidHardwareLimit);
      limit = hardware;
      hardwareLimit = true;
   }
   else if (fixed > hardware)
   {
      if (Con::getIntVariable("$pref::QEL::imageMapFixedMaxTextureError", 1) != 0)
         return fail(FixedLimitTooLarge);
      Con::warnf("qelImageMapDatablock::validateFrames() - Maximum Fixed Texture Size is greater than current hardware "
                 "limit! (%s)",
                 getName() ? getName() : "");
      Con::warnf("Using Hardware Size Limit of %d instead of specified size: %d", hardware, fixed);
      // An unusable driver answer such as 0 also ends up in this branch, because a positive fixed
      // size is larger than it.
      if (hardware < 1)
         return fail(InvalidHardwareLimit);
      limit = hardware;
      hardwareLimit = true;
   }

   for (U32 i = 0; i < frames.size(); ++i)
   {
      const qelImageMapSourceFrame& f = frames[i];
      // The plain size is tested before the padded one, so the error tells whether the border is
      // to blame: with a limit of 256, a frame 255 wide passes here and fails as 257 when padded.
      if (f.width > limit)
         return fail(hardwareLimit ? FrameWidthHardware : FrameWidthLimit);
      if (f.height > limit)
         return fail(hardwareLimit ? FrameHeightHardware : FrameHeightLimit);
      if (f.paddedWidth > limit)
         return fail(hardwareLimit ? PaddedWidthHardware : PaddedWidthLimit);
      if (f.paddedHeight > limit)
         return fail(hardwareLimit ? PaddedHeightHardware : PaddedHeightLimit);
   }
   mMaxTextureSize = limit;
   return true;
}

void qelImageMapDatablock::printInputReport() const
{
   Con::printf("\n********* Packing ImageMap: '%s' *********", getName() ? getName() : "");
   const Vector<qelImageMapSourceFrame>& frames = qelImageMapShared::sourceFrames();
   for (U32 i = 0; i < frames.size(); ++i)
   {
      const qelImageMapSourceFrame& f = frames[i];
      if (mFilterPad)
         Con::printf("Frame Input: %.4d at (%.4d,%.4d) sized %.4d(w) x %.4d(h) padded to size %.4d(w) x %.4d(h)",
                     f.index, f.x, f.y, f.width, f.height, f.paddedWidth, f.paddedHeight);
      else
         Con::printf("Frame Input: %.4d is %.4d(w) x %.4d(h)", f.index, f.width, f.height);
   }
}

void qelImageMapDatablock::printOutputReport() const
{
   for (U32 i = 0; i < mFrames.size(); ++i)
   {
      const qelImageMapFrame& f = mFrames[i];
      Con::printf("Frame Output: %.4d is %.4d(w) x %.4d(h) - Relocated Src:(%.4d,%.4d) to Dst:(%.4d,%.4d) on "
                  "Page %.4d)",
                  f.index, f.pageWidth, f.pageHeight, f.sourceX, f.sourceY, f.pageX, f.pageY, f.page);
   }
   for (U32 i = 0; i < mPages.size(); ++i)
      Con::printf("Texture Page: %.4d is %.4d(w) x %.4d(h) and contains %.4d frames", mPages[i].index,
                  mPages[i].width, mPages[i].height, mPages[i].frameCount);
   Con::printf("Fitted in %.4d texture(s) in %.4d iteration(s) occupying %d texel(s) with %d unused texel(s).",
               S32(mPages.size()), mPackIterations, mTotalTexels, mUnusedTexels);
   const F32 total = F32(mTotalTexels);
   // The share of page texels in use: 65536 texels with 16384 unused give 100 - 25 = 75%.
   Con::printf("Fit Percentage is therefore %0.2f%%", F64(100.0f - 100.0f / total * F32(mUnusedTexels)));
   // Compares with one texture holding the whole source, its sides rounded up to powers of two:
   // 300 x 200 counts as 512 x 256. The product is taken in floating point, so large sides do not
   // overflow an integer.
   const F32 original = F32(TextureManager::nextPow2(U32(mSourceHeight))) * F32(TextureManager::nextPow2(U32(mSourceWidth)));
   Con::printf("Percentage change from original is %0.2f%%", F64(100.0f / original * total));
   Con::printf("Total Time Taken: %0.3f sec(s)\n", F64(mCompileSeconds));
}

// ---- Frames ------------------------------------------------------------------------------

namespace
{
   /// The frame a number reads: the last one at or past the end (and for a
   /// negative number, compared unsigned); null without frames.
   const qelImageMapFrame* clampedFrame(const Vector<qelImageMapFrame>& frames, S32 frame)
   {
      // Must come first: with no frames, size - 1 would wrap round to a huge index.
      if (frames.empty())
         return nullptr;
      // With 8 frames, both 12 and -1 read frame 7, as -1 turns into 4294967295 when unsigned.
      return &frames[U32(frame) >= frames.size() ? frames.size() - 1 : U32(frame)];
   }
}

const TextureHandle& qelImageMapDatablock::getPageTexture(S32 index) const
{
   // Static, because the function returns a reference that has to outlive the call.
   static const TextureHandle none;
   if (index < 0 || U32(index) >= mPages.size())
      return none;
   const qelImageMapTexturePage& page = mPages[U32(index)];
   if (page.linkedMap < 0)
      return page.texture;
   // A linked map recompiled since may have fewer pages, or be gone.
   const qelImageMapDatablock* linked =
      U32(page.linkedMap) < mLinkLocks.size() ? mLinkLocks[U32(page.linkedMap)]->get() : nullptr;
   // Asks the linked map again instead of keeping its handle, so its range check applies to the
   // pages it has now. If that map is a LINK map too, the call goes on to the one that owns the
   // texture.
   return linked ? linked->getPageTexture(page.linkedPage) : none;
}

const TextureHandle& qelImageMapDatablock::getFrameTexture(S32 frame) const
{
   static const TextureHandle none;
   const qelImageMapFrame* f = clampedFrame(mFrames, frame);
   return f ? getPageTexture(f->page) : none;
}

qelImageMapFrameArea qelImageMapDatablock::getFrameArea(S32 frame) const
{
   const qelImageMapFrame* f = clampedFrame(mFrames, frame);
   // Without frames the caller gets a default area, so the result needs no null check.
   return f ? f->area : qelImageMapFrameArea();
}

qelImageMapFramePixelArea qelImageMapDatablock::getFramePixelArea(S32 frame) const
{
   qelImageMapFramePixelArea area;
   if (const qelImageMapFrame* f = clampedFrame(mFrames, frame))
   {
      area.x = f->pageX;
      area.y = f->pageY;
      area.width = f->pageWidth;
      area.height = f->pageHeight;
   }
   return area;
}

// ---- Locking -----------------------------------------------------------------------------

void qelImageMapDatablock::lock()
{
   ++mLockCount;
   // Just the first lock loads. Before a compile there are no pages and nothing happens here;
   // compileImageMap then sees the count and loads the textures itself.
   if (!mLoaded && mLockCount == 1 && !mPages.empty())
      loadTextures();
}

void qelImageMapDatablock::unlock()
{
   // A surplus unlock is ignored, so the count cannot go negative and swallow a later lock.
   if (mLockCount <= 0)
      return;
   --mLockCount;
   // Without allowUnload the textures stay after the last unlock, and the next lock finds them
   // still loaded.
   if (mLockCount == 0 && mAllowUnload)
      unloadTextures();
}

void qelImageMapDatablock::lockPointer::set(qelImageMapDatablock* map)
{
   // Setting the same map again must not release it first: if this were the sole lock, the
   // textures could be dropped and built again for nothing.
   if (map == mMap.get())
      return;
   release();
   mMap = map;
   if (map)
      map->lock();
}

void qelImageMapDatablock::lockPointer::release()
{
   // Copied before the member is cleared, so that the holder is already empty when unlock runs. A
   // map deleted meanwhile reads as null and is not unlocked.
   qelImageMapDatablock* map = mMap.get();
   mMap = nullptr;
   if (map)
      map->unlock();
}
