// guiMLTextCtrl.h -- the read-only rich text control: tagged text laid out in lines of atoms and placed bitmaps, drawn, selected, copied and followed as links.
#pragma once

#include "core/blockAllocator.h"
#include "core/resourceManager.h"
#include "core/stringBuffer.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "gui/core/guiControl.h"

class AudioProfile;
class GuiScrollCtrl;

/// Holds a text in the tag language (see gui/text/mlTextTags.h) and lays it
/// out (`reflow`, gui/text/mlTextLayout.cpp) whenever the text, the width or
/// the wake state changes.  The control's height follows its content, so it
/// normally lives in a GuiScrollCtrl.
///
/// Text positions are UTF-16 unit indexes of the text.  Every layout record
/// comes from the layout allocator and is freed at the start of each
/// reflow; font and bitmap cache entries come from the resource allocator
/// and live until the control sleeps.  A selection runs from selection start
/// through selection end, both included.
///
/// Script callbacks: "onResize"(width, height) after every layout and
/// "onURL"(target) when a link is clicked.
class GuiMLTextCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   enum Justify
   {
      LeftJustify = 0,
      RightJustify = 1,
      CenterJustify = 2,
   };
   enum
   {
      BlockSize = 16376,
      MaxBitmapName = 255,
   };

   struct Font
   {
      char* faceName;
      U32 faceNameLength;
      S32 size;
      Resource<GFont> font;
      Font* next;
   };
   struct Bitmap
   {
      char name[MaxBitmapName + 1];
      U32 nameLength;
      TextureHandle texture;
      Bitmap* next;
   };
   struct Style
   {
      ColorI color;
      ColorI shadowColor;
      ColorI linkColor;
      ColorI linkColorHL;
      Point2I shadowOffset;
      Font* font;
      bool used;
      Style* previous;
   };
   struct Link
   {
      bool pressed;
      U32 textStart;
      U32 textLength;
      bool gameLink;
   };
   struct Atom
   {
      U32 textStart;
      U32 length;
      S32 x, y;
      U32 width;
      U32 baseline, descent;
      Style* style;
      bool ellipsis;
      Link* link;
      Atom* next;
   };
   struct Line
   {
      S32 y, height;
      S32 divStyle;
      U32 textStart, textLength;
      Atom* atomList;
      Line* next;
   };
   struct BitmapRef
   {
      S32 x, y, width, height;
      BitmapRef* nextFloat;
      Bitmap* bitmap;
      BitmapRef* next;
   };
   struct LineTag
   {
      S32 id;
      S32 y;
      LineTag* next;
   };

   DECLARE_CONOBJECT(GuiMLTextCtrl);
   GuiMLTextCtrl();
   ~GuiMLTextCtrl() override;
   static void initPersistFields();

   // ---- Text ----------------------------------------------------------------------------------
   /// At most maxChars bytes of utf8 become the whole text; cursor 0, no
   /// selection, scrolled to the top.
   void setText(const char* utf8, U32 length);
   /// Appended only when length is below maxChars; with reformat the cursor,
   /// selection and scroll start again as after setText.
   void addText(const char* utf8, U32 length, bool reformat);
   /// UTF-8 in a console return buffer; "" when empty.
   const char* getText();
   U32 getTextLength() const { return mTextBuffer.length(); }
   /// Clamps to 0 .. length and answers true when it had to; else false.
   bool setCursorPosition(S32 position);
   U32 getCursorPosition() const { return mCursorPosition; }

   // ---- Layout --------------------------------------------------------------------------------
   /// The layout pass: lines, atoms, placed bitmaps and line tags from the
   /// text; the control takes the laid-out height and "onResize" follows.
   virtual void reflow();
   /// Null (and a console error) for an id already recorded.
   LineTag* allocLineTag(S32 id);
   Font* findOrLoadFont(const char* name, U32 nameLength, S32 size);
   Bitmap* findOrLoadBitmap(const char* name, U32 nameLength);
   /// Every font and bitmap released, the layout freed, dirty.
   void freeResources();
   bool isDirty() const { return mDirty; }
   void setDirty() { mDirty = true; }

   Line* getLines() const { return mLineList; }
   BitmapRef* getPlacedBitmaps() const { return mBitmapList; }
   LineTag* getLineTags() const { return mTagList; }
   S32 getLaidOutHeight() const { return mMaxY; }

   // ---- Hit testing, caret and selection -----------------------------------------------------
   /// local: control coordinates.  Reflows first when dirty.
   Atom* atomAtPoint(const Point2I& local);
   S32 textPositionAt(const Point2I& local);
   void getCaretGeometry(Point2I& top, Point2I& bottom, ColorI& color);
   bool isSelectionActive() const { return mSelectionActive; }
   U32 getSelectionStart() const { return mSelectionStart; }
   U32 getSelectionEnd() const { return mSelectionEnd; }
   void setSelection(U32 start, U32 end);
   void clearSelection() { mSelectionActive = false; }
   /// Units start up to end (end excluded) as UTF-8 on the clipboard.
   void copyToClipboard(U32 start, U32 end);
   Link* getPressedLink() const { return mPressedLink; }

   // ---- Scrolling a GuiScrollCtrl parent ---------------------------------------------------
   void scrollToCursor();
   void scrollToTag(S32 id);
   void scrollToTop();
   void scrollToBottom();

   void setAlpha(F32 alpha) { mAlpha = alpha; }
   S32 getMaxChars() const { return mMaxChars; }

   // ---- GuiControl ------------------------------------------------------------------------
   bool onAdd() override;
   void inspectPostApply() override;
   void parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void beforeRender() override;
   const char* getValue() override;
   void setValue(const char* value) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;

protected:
   // ---- Layout steps (gui/text/mlTextLayout.cpp) ------------------------------------------
   void freeLayout();
   /// Scans one tag at the scan position; false when no tag starts there.
   bool scanTag();
   void addTextAtom(U32 start, U32 length);
   Atom* fitAtoms(Atom* list, S32 width);
   void flushPendingAtoms();
   void finishLine(U32 endPosition);
   void placeBitmap(Bitmap* bitmap, U32 position, bool clearFirst);
   /// A copy of the current style when atoms already use it.
   void copyStyleOnWrite();
   Style* newStyle(const Style* from);
   bool floatsEmpty() const { return mFloatList == &mSentinel; }
   template <typename T> T* allocLayout() { return static_cast<T*>(mLayoutAllocator.alloc(sizeof(T))); }

   /// The line holding the cursor: the first whose end is not before it,
   /// else the last; null without lines.
   Line* cursorLine();
   void drawAtom(Atom* atom, Line* line, Point2I offset, U32 from, U32 to, bool selected);
   /// The parent when it is a GuiScrollCtrl, else null.
   GuiScrollCtrl* scrollParent() const;

   bool mIsEditable = false;
   F32 mAlpha = 1.0f;

   S32* mTabStops = nullptr;
   U32 mTabStopCount = 0;
   U32 mCurTabStop = 0;
   BlockAllocator mLayoutAllocator;
   BlockAllocator mResourceAllocator;
   Line* mLineList = nullptr;
   Bitmap* mBitmapCache = nullptr;
   BitmapRef* mBitmapList = nullptr;
   Font* mFontList = nullptr;
   LineTag* mTagList = nullptr;
   bool mDirty = true;
   Style* mCurStyle = nullptr;
   S32 mCurLMargin = 0;
   S32 mCurRMargin = 0;
   S32 mCurJustify = LeftJustify;
   S32 mCurDiv = 0;
   S32 mCurY = 0;
   S32 mCurClipX = 0;
   Atom* mLineAtoms = nullptr;
   Atom** mLineAtomPtr = nullptr;
   Atom* mEmitAtoms = nullptr;
   Atom** mEmitAtomPtr = nullptr;
   BitmapRef mSentinel{};
   Line** mLineInsert = nullptr;
   BitmapRef* mFloatList = nullptr;
   U32 mScanPos = 0;
   S32 mCurX = 0;
   S32 mMaxY = 0;
   Link* mCurLink = nullptr;
   Link* mPressedLink = nullptr;

   U32 mCursorPosition = 0;
   StringBuffer mTextBuffer;
   U32 mLineStart = 0;
   S32 mMaxChars = -1;
   StringTableEntry mInitialText;
   bool mSelectionActive = false;
   U32 mSelectionStart = 0;
   U32 mSelectionEnd = 0;
   S32 mVertMoveAnchor = 0;
   bool mVertMoveAnchorValid = false;
   U32 mSelectionAnchor = 0;
   Point2I mSelectionAnchorDropped;
   S32 mLineSpacingPixels = 2;
   bool mAllowColorChars = false;
   AudioProfile* mDeniedSound = nullptr;
};
