// guiTypes.h -- the GUI's shared types: the control event record, profiles, software cursors and the GuiProfile field type.
#pragma once

#include "console/objects/consoleTypes.h"
#include "console/objects/simObject.h"
#include "console/objects/simObjectPtr.h"
#include "core/resourceManager.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "math/color.h"
#include "math/point.h"
#include "math/rect.h"

class AudioProfile;

/// What the canvas hands to a control's mouse and key handlers.
struct GuiEvent
{
   U16 ascii = 0;            ///< the character of a key, 0 when none
   U8 modifier = 0;          ///< modifier bits (left/right Shift 1/2, Ctrl 4/8, Alt 16/32)
   U8 keyCode = 0;           ///< engine key code (low 8 bits of the object code)
   Point2I mousePoint;       ///< canvas coordinates
   U8 mouseClickCount = 0;   ///< 1 for a single click, 2 for a double click, ...
};

/// The shared, script-defined look of controls.  Many controls hold one
/// profile; the font and the bitmap are loaded from the first reference to
/// the last (`incRefCount` / `decRefCount`), the bitmap-array rectangles are
/// cut once and kept.  Lives in "GuiDataGroup".
///
/// A new profile copies the look of "GuiDefaultProfile" when that exists;
/// field values of the script definition are applied afterwards.
class GuiControlProfile : public SimObject
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(GuiControlProfile);
   GuiControlProfile();
   ~GuiControlProfile() override;
   static void initPersistFields();
   bool onAdd() override;

   /// The first reference loads the font (from "$GUI::fontCacheDirectory"),
   /// the bitmap and, for the bitmap borders (-1, -2), the bitmap array.
   /// Failures print an error; the profile stays usable without them.
   void incRefCount();
   /// Nothing at 0; the last reference releases font and texture.
   void decRefCount();
   S32 getRefCount() const { return mRefCount; }

   /// Cuts the bitmap into pieces separated by lines of the colour of pixel
   /// (0, 0): bands from the top, pieces left to right within a band; a
   /// piece's width runs along its band's top row, its height down its own
   /// left column.  Keeps rectangles already cut.  Returns the piece count
   /// (0 without a bitmap).
   S32 buildBitmapArray();

   GFont* getFont() const { return mFont.getPointer(); }
   const ColorI& fontColor() const { return mFontColors[0]; }
   const ColorI& fontColorHL() const { return mFontColors[1]; }
   const ColorI& fontColorNA() const { return mFontColors[2]; }
   const ColorI& fontColorSEL() const { return mFontColors[3]; }

   enum Justify
   {
      LeftJustify = 0,
      RightJustify = 1,
      CenterJustify = 2,
   };

   /// What a colour holds until a script or GuiDefaultProfile gives it one:
   /// clear, alpha included (a plain ColorI would be opaque black).
   static constexpr ColorI NoColor = ColorI(0, 0, 0, 0);

   S32 mRefCount = 0;
   bool mTabable = false;
   bool mCanKeyFocus = false;
   bool mModal = false;
   bool mOpaque = false;
   ColorI mFillColor = NoColor, mFillColorHL = NoColor, mFillColorNA = NoColor;
   S32 mBorder = 0;
   S32 mBorderThickness = 1;
   ColorI mBorderColor = NoColor, mBorderColorHL = NoColor, mBorderColorNA = NoColor;
   ColorI mBevelColorHL = NoColor, mBevelColorLL = NoColor;
   StringTableEntry mFontType;
   S32 mFontSize = 0;
   ColorI mFontColors[10] = {NoColor, NoColor, NoColor, NoColor, NoColor,
                            NoColor, NoColor, NoColor, NoColor, NoColor};
   S32 mFontCharset = 0;
   Resource<GFont> mFont;
   S32 mAlignment = LeftJustify;
   bool mAutoSizeWidth = false;
   bool mAutoSizeHeight = false;
   bool mReturnTab = false;
   bool mNumbersOnly = false;
   bool mMouseOverSelected = false;
   ColorI mCursorColor = NoColor;
   Point2I mTextOffset;
   StringTableEntry mBitmapName;
   TextureHandle mTextureHandle;
   Vector<RectI> mBitmapArrayRects;
   AudioProfile* mSoundButtonDown = nullptr;
   AudioProfile* mSoundButtonOver = nullptr;
   SimObject* mProfileForChildren = nullptr;   ///< a GuiControlProfile (object pointer field)

private:
   void copyLookFrom(const GuiControlProfile* other);
};

/// A script-defined software mouse cursor drawn by the canvas.  Lives in
/// "GuiDataGroup".
class GuiCursor : public SimObject
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(GuiCursor);
   GuiCursor();
   ~GuiCursor() override;
   static void initPersistFields();
   bool onAdd() override;

   /// Loads the bitmap on first use (nothing drawn when it cannot be loaded)
   /// and draws it unscaled at position - renderOffset x bitmap size.  The
   /// caller passes the cursor point minus hotSpot.
   void render(const Point2I& position);

   StringTableEntry mBitmapName;
   Point2I mHotSpot;
   Point2F mRenderOffset;
   Point2I mExtent;
   TextureHandle mTextureHandle;
};

/// Fields of type GuiProfile hold a `SimObjectPtr<GuiControlProfile>` (a
/// pointer that becomes null when the profile is deleted, so a script that
/// deletes a profile in use leaves its controls without one rather than with
/// a dangling pointer).  Setting takes one reference on the new profile and
/// drops one on the old; an unknown name selects "GuiDefaultProfile".
DefineConsoleType(TypeGuiProfile)

typedef SimObjectPtr<GuiControlProfile> GuiProfilePtr;

/// The font cache folder read from "$GUI::fontCacheDirectory" when a profile
/// first loads its font.
extern StringTableEntry gFontCacheDirectory;

namespace Sim
{
   /// By name or id; false when absent or of another class.
   bool findGuiProfile(const char* name, GuiControlProfile*& profile);
   bool findGuiCursor(const char* name, GuiCursor*& cursor);
}
