// qelTextObject.h -- text shown inside a scene object's box in world units, laid out in font pixels and drawn from real glyphs.
#pragma once

#include "core/resourceManager.h"
#include "core/stringBuffer.h"
#include "dgl/gFont.h"
#include "scene2d/qelSceneObject.h"

/// The object keeps one face at several pixel sizes.  Layout (breaks, word
/// wrap, tabs, alignment with justification) always uses the first size and
/// is turned into world units by a scale from the line height and the
/// aspect ratio; drawing picks the size nearest above the line's height on
/// the screen of the window that draws.  The layout is rebuilt lazily: every
/// change only marks it dirty.
///
/// A line height of 0 or less means the box height shared by the lines.
class qelTextObject : public qelSceneObject
{
   typedef qelSceneObject Parent;

public:
   DECLARE_CONOBJECT(qelTextObject);
   static void initPersistFields();

   enum Alignment : S32
   {
      AlignLeft = 0,
      AlignCenter = 1,
      AlignRight = 2,
      AlignJustify = 3,
   };

   struct FontSizeEntry
   {
      Resource<GFont> font;
      S32 size = 0;
   };
   /// One per character plus one for the end of the text; x, y relative to the
   /// object's position (the box spans minus to plus half its size).
   struct CharacterLayout
   {
      F32 x = 0.0f;
      F32 y = 0.0f;
      F32 width = 0.0f;
      F32 height = 0.0f;
   };

   qelTextObject();
   ~qelTextObject() override;

   // ---- Fonts ------------------------------------------------------------------------------
   /// Warns and refuses without a face, for a size already listed, or when the font cannot be made.
   bool addFontSize(S32 size);
   /// Moves the last entry into the removed one's place; warns when the size is not listed.
   void removeFontSize(S32 size);
   void removeAllFontSizes() { mFonts.clear(); }
   /// The face for every listed size; the sizes are made again in their order.
   virtual void setFont(const char* name);
   const char* getFontName() const { return mFontName; }
   const Vector<FontSizeEntry>& getFonts() const { return mFonts; }
   /// The smallest listed size not below `wanted`, else the largest; the first for 0 or less.
   GFont* findFont(S32 wanted) const;

   // ---- Text and settings -------------------------------------------------------------------
   virtual void setText(const StringBuffer& text);
   void setTextUtf8(const char* text);
   const StringBuffer& getText() const { return mText; }
   void setWordWrap(bool on);
   bool getWordWrap() const { return mWordWrap; }
   void setLineHeight(F32 height);
   F32 getLineHeight() const { return mLineHeight; }
   void setAspectRatio(F32 ratio);
   F32 getAspectRatio() const { return mAspectRatio; }
   void setTextAlign(S32 align) { mTextAlign = align; mLayoutDirty = true; }
   S32 getTextAlign() const { return mTextAlign; }
   void setLineSpacing(F32 spacing) { mLineSpacing = spacing; mLayoutDirty = true; }
   void setCharacterSpacing(F32 spacing) { mCharacterSpacing = spacing; mLayoutDirty = true; }
   void setHideOverflow(bool on) { mHideOverflow = on; }
   bool getAutoSize() const { return mAutoSize; }

   // ---- Layout (qelTextLayout.cpp) ------------------------------------------------------------
   /// The line height used: lineHeight, or the box height over the line count.
   F32 getEffectiveLineHeight() const;
   /// World units per font pixel of `font`, across and down.
   Point2F getScale(const GFont& font) const;
   /// The character's record, laying the text out first when it is dirty.
   const CharacterLayout& getCharacterLayout(U32 index);
   /// The box fitted to the unwrapped text, keeping the edge the alignment keeps.
   void fitToText();

   // ---- Scene object slots ---------------------------------------------------------------------
   void copyTo(SimObject* object) override;
   void setSize(const Point2F& size) override;
   void draw(const RectF& viewArea, const RectF& visibleArea) override;   // qelTextObjectDraw.cpp
   virtual void renderText(GFont& font);                                  // qelTextObjectDraw.cpp

   // Field storage read by the field table.
   static const char* getTextField(void* object, const char* data);
   static bool setFontSizesField(void* object, const char* data);
   static const char* getFontSizesField(void* object, const char* data);

private:
   void layoutText();
   void alignLine(U32 start, U32 end);
   void newLine(F32& x, F32& y, bool& firstWord, F32 sy) const;
   U32 measureNextWord(U32 from) const;
   bool isDrawable(U32 index) const;
   Point2F drawnCentre() const;
   S32 advance(UTF16 code) const;
   U32 getLineCount() const;

   bool mLayoutDirty = true;
   bool mWordWrap = false;
   bool mHideOverflow = true;
   S32 mTextAlign = AlignLeft;
   F32 mLineHeight = 12.0f;
   F32 mAspectRatio = 1.0f;
   F32 mLineSpacing = 0.0f;
   F32 mCharacterSpacing = 0.0f;
   Vector<FontSizeEntry> mFonts;
   StringBuffer mText;
   Vector<CharacterLayout> mLayout;
   StringTableEntry mFontName = nullptr;
   bool mAutoSize = true;
   StringTableEntry mTextField = nullptr;   ///< storage the "text" field reads through getTextField
   Vector<F32> mFontSizesField;            ///< storage for the "fontSizes" field type; read through its getter
};
