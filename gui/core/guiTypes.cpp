// guiTypes.cpp -- profiles, software cursors and the GuiProfile field type.
#include "gui/core/guiTypes.h"

#include "audio/audioDataBlock.h"
#include "console/consoleOutput.h"
#include "console/consoleVariables.h"
#include "console/objects/simGroup.h"
#include "console/objects/simManager.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "dgl/gBitmap.h"
#include "bindings/math/mathTypes.h"

#include <cstdio>

// Replaced by an interned string each time a profile goes from no references to one.
StringTableEntry gFontCacheDirectory = "";

namespace
{
   const EnumTable::Enums gCharsetEnums[] = {
      {0, "ANSI"},       {1, "SYMBOL"},      {2, "SHIFTJIS"}, {3, "HANGEUL"},    {4, "HANGUL"},
      {5, "GB2312"},     {6, "CHINESEBIG5"}, {7, "OEM"},      {8, "JOHAB"},      {9, "HEBREW"},
      {10, "ARABIC"},    {11, "GREEK"},      {12, "TURKISH"}, {13, "VIETNAMESE"}, {14, "THAI"},
      {15, "EASTEUROPE"}, {16, "RUSSIAN"},   {17, "MAC"},     {18, "BALTIC"},
   };
   // The row count is given by hand, so adding a charset means raising it too; values 0 to 18 make
   // 19 rows.
   const EnumTable gCharsetTable(19, gCharsetEnums);

   // The rows are not in numeric order (right is 1, center is 2), so each name is tied to its
   // value by the enumerator, not by its position.
   const EnumTable::Enums gJustifyEnums[] = {
      {GuiControlProfile::LeftJustify, "left"},
      {GuiControlProfile::CenterJustify, "center"},
      {GuiControlProfile::RightJustify, "right"},
   };
   const EnumTable gJustifyTable(3, gJustifyEnums);
}

namespace Sim
{
   // A null name is turned into an empty one before the lookup.
   bool findGuiProfile(const char* name, GuiControlProfile*& profile)
   {
      return Sim::findObject(name ? name : "", profile);
   }

   bool findGuiCursor(const char* name, GuiCursor*& cursor)
   {
      return Sim::findObject(name ? name : "", cursor);
   }
}

// ---- GuiControlProfile ----------------------------------------------------------------

IMPLEMENT_CONOBJECT(GuiControlProfile);

// The strings are interned first so that they are valid even when no default profile is found. The
// lookup waits for Sim to be initialized, since a profile may be constructed before that.
GuiControlProfile::GuiControlProfile()
{
   mFontType = StringTable::insert("");
   mBitmapName = StringTable::insert("");
   GuiControlProfile* def = nullptr;
   if (Sim::isInitialized() && Sim::findGuiProfile("GuiDefaultProfile", def) && def != this)
      copyLookFrom(def);
}

GuiControlProfile::~GuiControlProfile()
{
   mFont.clear();
   mTextureHandle.release();
}

// Copies settings only. The reference count, font, texture and cut rectangles stay per profile, so
// the copy loads its own on its first reference. A new look field needs a line here, otherwise new
// profiles start from its member default.
void GuiControlProfile::copyLookFrom(const GuiControlProfile* def)
{
   mTabable = def->mTabable;
   mCanKeyFocus = def->mCanKeyFocus;
   mOpaque = def->mOpaque;
   mFillColor = def->mFillColor;
   mFillColorHL = def->mFillColorHL;
   mFillColorNA = def->mFillColorNA;
   mBorder = def->mBorder;
   mBorderThickness = def->mBorderThickness;
   mBorderColor = def->mBorderColor;
   mBorderColorHL = def->mBorderColorHL;
   mBorderColorNA = def->mBorderColorNA;
   mBevelColorHL = def->mBevelColorHL;
   mBevelColorLL = def->mBevelColorLL;
   mFontType = def->mFontType;
   mFontSize = def->mFontSize;
   mFontCharset = def->mFontCharset;
   for (U32 i = 0; i < 10; i++)
      mFontColors[i] = def->mFontColors[i];
   mBitmapName = def->mBitmapName;
   mTextOffset = def->mTextOffset;
   mSoundButtonDown = def->mSoundButtonDown;
   mSoundButtonOver = def->mSoundButtonOver;
   mModal = def->mModal;
   mAlignment = def->mAlignment;
   mAutoSizeWidth = def->mAutoSizeWidth;
   mAutoSizeHeight = def->mAutoSizeHeight;
   mReturnTab = def->mReturnTab;
   mNumbersOnly = def->mNumbersOnly;
   mCursorColor = def->mCursorColor;
   mProfileForChildren = def->mProfileForChildren;
}

void GuiControlProfile::initPersistFields()
{
   Parent::initPersistFields();
   typedef GuiControlProfile P;
   addField("tab", TypeBool, Offset(mTabable, P));
   addField("canKeyFocus", TypeBool, Offset(mCanKeyFocus, P));
   addField("mouseOverSelected", TypeBool, Offset(mMouseOverSelected, P));
   addField("modal", TypeBool, Offset(mModal, P));
   addField("opaque", TypeBool, Offset(mOpaque, P));
   addField("fillColor", TypeColorI, Offset(mFillColor, P));
   addField("fillColorHL", TypeColorI, Offset(mFillColorHL, P));
   addField("fillColorNA", TypeColorI, Offset(mFillColorNA, P));
   addField("border", TypeS32, Offset(mBorder, P));
   addField("borderThickness", TypeS32, Offset(mBorderThickness, P));
   addField("borderColor", TypeColorI, Offset(mBorderColor, P));
   addField("borderColorHL", TypeColorI, Offset(mBorderColorHL, P));
   addField("borderColorNA", TypeColorI, Offset(mBorderColorNA, P));
   addField("bevelColorHL", TypeColorI, Offset(mBevelColorHL, P));
   addField("bevelColorLL", TypeColorI, Offset(mBevelColorLL, P));
   addField("fontType", TypeString, Offset(mFontType, P));
   addField("fontSize", TypeS32, Offset(mFontSize, P));
   addField("fontCharset", TypeEnum, Offset(mFontCharset, P), 1, &gCharsetTable);
   addField("fontColors", TypeColorI, Offset(mFontColors, P), 10);
   static const char* const colorNames[6] = {"fontColor",    "fontColorHL",   "fontColorNA",
                                             "fontColorSEL", "fontColorLink", "fontColorLinkHL"};
   // The six names are aliases into the mFontColors array: "fontColorSEL" has i = 3 and so
   // addresses mFontColors[3], the same storage as element 3 of "fontColors". Whichever is set
   // last wins.
   for (U32 i = 0; i < 6; i++)
      addField(colorNames[i], TypeColorI, Offset(mFontColors, P) + U32(i * sizeof(ColorI)));
   addField("justify", TypeEnum, Offset(mAlignment, P), 1, &gJustifyTable);
   addField("textOffset", TypePoint2I, Offset(mTextOffset, P));
   addField("autoSizeWidth", TypeBool, Offset(mAutoSizeWidth, P));
   addField("autoSizeHeight", TypeBool, Offset(mAutoSizeHeight, P));
   addField("returnTab", TypeBool, Offset(mReturnTab, P));
   addField("numbersOnly", TypeBool, Offset(mNumbersOnly, P));
   addField("cursorColor", TypeColorI, Offset(mCursorColor, P));
   addField("bitmap", TypeFilename, Offset(mBitmapName, P));
   addField("soundButtonDown", TypeAudioProfilePtr, Offset(mSoundButtonDown, P));
   addField("soundButtonOver", TypeAudioProfilePtr, Offset(mSoundButtonOver, P));
   addField("profileForChildren", TypeSimObjectPtr, Offset(mProfileForChildren, P));
}

// The parent must accept the object before it joins the group; if the group does not exist, the
// profile is still added.
bool GuiControlProfile::onAdd()
{
   if (!Parent::onAdd())
      return false;
   if (SimGroup* group = Sim::getGuiDataGroup())
      group->addObject(this);
   return true;
}

void GuiControlProfile::incRefCount()
{
   // The old count is tested, so only the step from 0 to 1 loads anything. The count rises before
   // loading, so a reference whose font or bitmap failed still needs its decRefCount.
   if (mRefCount++ > 0)
      return;

   gFontCacheDirectory = StringTable::insert(Con::getVariable("$GUI::fontCacheDirectory"));
   GFont::Requester requester("profile", getName());
   // Only the value passed on is clamped; mFontSize keeps what the script set, and the error below
   // prints that.
   mFont = GFont::create(mFontType ? mFontType : "", GFont::clampFontSize(mFontSize, "GuiControlProfile::incRefCount"),
                         gFontCacheDirectory, 0);
   if (mFont.isNull())
      Con::errorf("Failed to load/create profile font (%s/%d)", mFontType ? mFontType : "", mFontSize);

   // A profile without a bitmap is the common case: nothing to load, nothing to report.
   if (mBitmapName && mBitmapName[0])
   {
      // The keep variant is used because buildBitmapArray later reads pixels through the handle's
      // bitmap; the cursor, which is only drawn, loads with BitmapTexture.
      mTextureHandle = TextureHandle(mBitmapName, BitmapKeepTexture, false);
      if (mTextureHandle.isNull())
         Con::errorf("Failed to load profile bitmap (%s)", mBitmapName);
   }
   // Must follow the texture load, because the cutting reads its bitmap.
   if (mBorder == -1 || mBorder == -2)
      buildBitmapArray();
}

void GuiControlProfile::decRefCount()
{
   // Surplus calls are ignored, so the count never drops below 0 and the next incRefCount still
   // loads.
   if (mRefCount <= 0)
      return;
   if (--mRefCount > 0)
      return;
   // The cut rectangles are kept, so after a later reload buildBitmapArray returns at once with
   // the earlier pieces.
   mFont.clear();
   mTextureHandle.release();
}

// Example: a 7 by 5 bitmap with separators in rows 0 and 4 and in column 3. Row 0 is skipped, row
// 1 starts a band, and the pieces are (0, 1) and (4, 1), each 3 by 3; the scan then moves to row
// 4, skips it and ends with a count of 2.
S32 GuiControlProfile::buildBitmapArray()
{
   if (!mBitmapArrayRects.empty())
      return S32(mBitmapArrayRects.size());
   GBitmap* bitmap = mTextureHandle.getBitmap();
   if (!bitmap)
      return 0;

   S32 width = S32(bitmap->getWidth());
   S32 height = S32(bitmap->getHeight());
   if (width <= 0)
      width = 1;
   if (height <= 0)
      height = 1;

   ColorI separator;
   if (!bitmap->getColor(0, 0, separator))
   {
      Con::errorf("Failed to create bitmap array from %s for profile %s - couldn't ascertain seperator color!",
                  mBitmapName, getName() ? getName() : "");
      return 0;
   }
   // A pixel that cannot be read counts as part of a piece; the scans still end, because each is
   // also bounded by the width or height.
   auto isSeparator = [&](S32 x, S32 y) {
      ColorI c;
      return bitmap->getColor(U32(x), U32(y), c) && c == separator;
   };

   mBitmapArrayRects.clear();
   S32 y = 0;
   while (y < height)
   {
      // Bands are detected in column 0 alone, so the leftmost piece of a band must start there. A
      // bitmap whose whole first column has the separator colour yields no pieces.
      if (isSeparator(0, y))
      {
         y++;
         continue;
      }
      // Row y begins a band of pieces.
      S32 x = 0;
      while (x < width)
      {
         if (isSeparator(x, y))
         {
            x++;
            continue;
         }
         S32 x0 = x;
         while (x < width && !isSeparator(x, y))
            x++;
         // Each piece measures its own height, so pieces in one band may differ in height although
         // they share a top row.
         S32 y1 = y;
         while (y1 < height && !isSeparator(x0, y1))
            y1++;
         mBitmapArrayRects.pushBack(RectI(x0, y, x - x0, y1 - y));
      }
      // The band ends where column 0 meets a separator, so its leftmost piece decides where the
      // search for the next band resumes.
      while (y < height && !isSeparator(0, y))
         y++;
   }
   return S32(mBitmapArrayRects.size());
}

// ---- GuiCursor ------------------------------------------------------------------------

IMPLEMENT_CONOBJECT(GuiCursor);

// The extent is a 1 by 1 placeholder until render loads the bitmap.
GuiCursor::GuiCursor() : mHotSpot(0, 0), mRenderOffset(0.0f, 0.0f), mExtent(1, 1)
{
   mBitmapName = StringTable::insert("");
}

GuiCursor::~GuiCursor()
{
   mTextureHandle.release();
}

void GuiCursor::initPersistFields()
{
   Parent::initPersistFields();
   addField("hotSpot", TypePoint2I, Offset(mHotSpot, GuiCursor));
   addField("renderOffset", TypePoint2F, Offset(mRenderOffset, GuiCursor));
   addField("bitmapName", TypeFilename, Offset(mBitmapName, GuiCursor));
}

bool GuiCursor::onAdd()
{
   if (!Parent::onAdd())
      return false;
   if (SimGroup* group = Sim::getGuiDataGroup())
      group->addObject(this);
   return true;
}

void GuiCursor::render(const Point2I& position)
{
   // A failed load leaves the handle null, so the next call tries again; a cursor without a bitmap
   // name draws nothing.
   if (mTextureHandle.isNull() && mBitmapName && mBitmapName[0])
   {
      mTextureHandle = TextureHandle(mBitmapName, BitmapTexture, false);
      if (mTextureHandle.isNull())
         return;
      // Must be set before the offset below, which is a fraction of the bitmap size.
      mExtent.set(S32(mTextureHandle.getWidth()), S32(mTextureHandle.getHeight()));
   }
   if (mTextureHandle.isNull())
      return;

   // An offset of 0.5, 0.5 on a 32 by 32 bitmap shifts it by 16, so position 100, 100 draws at 84,
   // 84. The casts drop any fraction of a pixel.
   Point2I at(position.x - S32(mRenderOffset.x * F32(mExtent.x)), position.y - S32(mRenderOffset.y * F32(mExtent.y)));
   dglClearBitmapModulation();
   dglDrawBitmap(mTextureHandle.getTextureObject(), at);
}

// ---- The GuiProfile field type -------------------------------------------------------------

ConsoleType(GuiProfile, TypeGuiProfile, sizeof(GuiProfilePtr))

ConsoleSetType(TypeGuiProfile)
{
   GuiProfilePtr& slot = *static_cast<GuiProfilePtr*>(dptr);
   GuiControlProfile* profile = nullptr;
   // Anything but exactly one argument skips the lookup and selects the default profile, as an
   // unknown name does. If the default is absent too, the slot ends up null.
   if (argc == 1)
      Sim::findGuiProfile(argv[0], profile);
   if (!profile)
      Sim::findGuiProfile("GuiDefaultProfile", profile);
   // Without this return, setting the same profile again while it has a single reference would
   // release its font and texture, only to load them again.
   if (profile == slot.get())
      return;
   // The old reference is dropped before the slot is overwritten, since the slot is the only
   // pointer to the old profile here.
   if (slot)
      slot->decRefCount();
   slot = profile;
   if (profile)
      profile->incRefCount();
}

// An unnamed profile is written as its id, which findGuiProfile also accepts. The buffer is static
// and shared by all calls, so the text lasts only until the next one; longer names are cut to 255
// characters.
ConsoleGetType(TypeGuiProfile)
{
   static char buffer[256];
   GuiControlProfile* profile = static_cast<GuiProfilePtr*>(dptr)->get();
   const char* text = "";
   if (profile)
      text = profile->getName() ? profile->getName() : profile->getIdString();
   std::snprintf(buffer, sizeof(buffer), "%s", text);
   return buffer;
}
