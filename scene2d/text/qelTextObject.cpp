// qelTextObject.cpp -- text objects: fields, the font size list, text and setting changes, copies.
#include "scene2d/text/qelTextObject.h"

#include "console/console.h"
#include "console/objects/consoleTypes.h"
#include "core/stringTable.h"
#include "platform/platformString.h"
#include "scene2d/qelText.h"

#include <cstdio>

// Keeps the text, font face, list of pixel sizes and layout settings of a text object and offers
// them as script fields. Fields whose change has side effects are written through small adapters
// to the same setters that C++ code calls, so both routes mark the layout dirty or resize the box
// alike. The face has to be set before sizes can be added, and the order of the size list matters
// because layout is measured with its first entry. Copying replays text, face and sizes through
// the setters and writes the other settings directly.
IMPLEMENT_CONOBJECT(qelTextObject);

namespace
{
   const EnumTable::Enums AlignEnums[] = {
      { qelTextObject::AlignLeft, "Left" },
      { qelTextObject::AlignCenter, "Center" },
      { qelTextObject::AlignRight, "Right" },
      { qelTextObject::AlignJustify, "Justify" },
   };
   // The count is written by hand and has to match the rows of AlignEnums.
   const EnumTable AlignTable(4, AlignEnums);

   // A cast from void* adjusts nothing, so the pointer has to be that of the qelTextObject itself
   // and not of one of its bases.
   qelTextObject* asTextObject(void* object) { return static_cast<qelTextObject*>(object); }

   bool setTextField(void* o, const char* data) { asTextObject(o)->setTextUtf8(data); return false; }
   bool setFontField(void* o, const char* data) { asTextObject(o)->setFont(data); return false; }
   bool setWordWrapField(void* o, const char* data)
   {
      asTextObject(o)->setWordWrap(Platform::atob(data));
      return false;
   }
   bool setTextAlignField(void* o, const char* data)
   {
      // The comparison ignores case, so "center" stores AlignCenter. An empty string matches no
      // label and leaves the alignment alone without a warning.
      for (const EnumTable::Enums& e : AlignEnums)
         if (!Platform::stricmp(data, e.label))
         {
            asTextObject(o)->setTextAlign(e.index);
            return false;
         }
      // An unknown alignment keeps the one set before.
      if (data[0])
         Con::warnUnknownEnumValue(data, AlignTable);
      return false;
   }
   bool setLineHeightField(void* o, const char* data)
   {
      asTextObject(o)->setLineHeight(Platform::atof(data));
      return false;
   }
   bool setAspectRatioField(void* o, const char* data)
   {
      asTextObject(o)->setAspectRatio(Platform::atof(data));
      return false;
   }
   bool setLineSpacingField(void* o, const char* data)
   {
      asTextObject(o)->setLineSpacing(Platform::atof(data));
      return false;
   }
   bool setCharacterSpacingField(void* o, const char* data)
   {
      asTextObject(o)->setCharacterSpacing(Platform::atof(data));
      return false;
   }
   const char* getFontField(void* o, const char*)
   {
      // The name is null until the first setFont, and the field then reads as an empty string.
      const char* name = asTextObject(o)->getFontName();
      return name ? name : "";
   }
}

qelTextObject::qelTextObject() : mTextField(StringTable::insert(""))
{
   // One record for the end of the empty text, which keeps the rule of setText that there is one
   // record more than there are characters.
   mLayout.setSize(1);
}

qelTextObject::~qelTextObject() = default;

void qelTextObject::initPersistFields()
{
   Parent::initPersistFields();
   // Both accessors work on mText; mTextField only gives the field an address.
   addFieldWithAccessors("text", TypeString, Offset(mTextField, qelTextObject), &setTextField, &getTextField, 1,
                         nullptr, "The text that is displayed by the object.");
   addFieldWithAccessors("font", TypeString, Offset(mFontName, qelTextObject), &setFontField, &getFontField, 1, nullptr,
                         "The name of the font to render the text with.");
   addFieldWithAccessors("wordWrap", TypeBool, Offset(mWordWrap, qelTextObject), &setWordWrapField,
                         &defaultProtectedGetFn, 1, nullptr,
                         "Whether or not text should automatically wrap to the next line.");
   // Written without a setter because it changes no layout: renderText reads it afresh for each
   // glyph it clips.
   addField("hideOverflow", TypeBool, Offset(mHideOverflow, qelTextObject), 1, nullptr,
            "Whether or not text outside the object bounds should be hidden.");
   addFieldWithAccessors(
      "textAlign", TypeEnum, Offset(mTextAlign, qelTextObject), &setTextAlignField, &defaultProtectedGetFn, 1, &AlignTable,
      "The alignment of the text within the object bounds.<br>Possible Values<br> -Left: Each line begins at the left "
      "bounds of the object.<br> -Right: Each line ends at the right bounds of the object.<br> -Center: Each line of "
      "text is centered within the object bounds.<br> -Justify: Text on complete lines is spaced out to fill the "
      "object bounds.<br>");
   addFieldWithAccessors("lineHeight", TypeF32, Offset(mLineHeight, qelTextObject), &setLineHeightField,
                         &defaultProtectedGetFn, 1, nullptr,
                         "The height, in world units, of each line. Normally this would be specified by the font "
                         "size, but the text object is designed to scale with resolution changes, so this parameter "
                         "becomes necessary.");
   addFieldWithAccessors("aspectRatio", TypeF32, Offset(mAspectRatio, qelTextObject), &setAspectRatioField,
                         &defaultProtectedGetFn, 1, nullptr, "The ratio of a characters width to its height.");
   addFieldWithAccessors("lineSpacing", TypeF32, Offset(mLineSpacing, qelTextObject), &setLineSpacingField,
                         &defaultProtectedGetFn, 1, nullptr, "The amount of extra space to include between each line.");
   addFieldWithAccessors("characterSpacing", TypeF32, Offset(mCharacterSpacing, qelTextObject),
                         &setCharacterSpacingField, &defaultProtectedGetFn, 1, nullptr,
                         "The amount of extra space to include between each character.");
   addField("autoSize", TypeBool, Offset(mAutoSize, qelTextObject), 1, nullptr,
            "Whether or not the object should be scaled when the text is changed.");
   addFieldWithAccessors("fontSizes", TypeF32Vector, Offset(mFontSizesField, qelTextObject), &setFontSizesField,
                         &getFontSizesField, 1, nullptr, "Space separated list of font sizes the text object should use.");
   addField("textColor", TypeColorF, Offset(mBlendColor, qelTextObject), 1, nullptr, "The color of the text.");
}

const char* qelTextObject::getTextField(void* object, const char*)
{
   const UTF8* text = asTextObject(object)->mText.getUtf8();
   return text ? text : "";
}

bool qelTextObject::setFontSizesField(void* object, const char* data)
{
   // The new list replaces the old one. Sizes pass through addFontSize, so the font name has to be
   // set beforehand or each of them is refused and the list stays empty. "12 24 12" lists 12 and
   // 24 and warns about the second 12.
   qelTextObject* text = asTextObject(object);
   text->removeAllFontSizes();
   const U32 count = qelGetWordCount(data);
   for (U32 i = 0; i < count; i++)
      text->addFontSize(Platform::atoi(qelGetWord(data, i)));
   return false;
}

const char* qelTextObject::getFontSizesField(void* object, const char*)
{
   const qelTextObject* text = asTextObject(object);
   char* buffer = Con::allocReturnBuffer(1024);
   buffer[0] = 0;
   U32 length = 0;
   // An entry is begun only while more than 16 bytes are left, and a space, the longest S32 (11
   // characters) and the terminator need 13. The output is therefore never cut inside a number,
   // and the count snprintf returns is what was really written. A list too long for the buffer
   // ends after a whole number.
   for (U32 i = 0; i < text->mFonts.size() && length + 16 < 1024; i++)
      length += U32(std::snprintf(buffer + length, 1024 - length, "%s%d", i ? " " : "", text->mFonts[i].size));
   return buffer;
}

// ---- Fonts -------------------------------------------------------------------------------------

bool qelTextObject::addFontSize(S32 size)
{
   // The name is null before the first setFont and can be empty after one, so both are tested.
   if (!mFontName || !mFontName[0])
   {
      Con::warnf("qelTextObject::addFontSize - Unable to create font at size %d. The font name hasn't been set yet.", size);
      return false;
   }
   // A size above the largest a font can have becomes the largest, and the
   // list keeps the size the font is drawn at.
   if (size > 0)
      size = S32(GFont::clampFontSize(size, "qelTextObject::addFontSize"));
   // Runs after the clamp, so two different requests above the largest size become the same size
   // and the second is refused.
   for (const FontSizeEntry& entry : mFonts)
      if (entry.size == size)
      {
         Con::warnf("qelTextObject::addFontSize - Unable to create font at size %d. The font size already exists.", size);
         return false;
      }
   FontSizeEntry entry;
   entry.size = size;
   GFont::Requester requester("qelTextObject", getName());
   // A size of 0 or less never reaches GFont::create; the entry's font stays null and the failure
   // branch below handles it.
   if (size > 0)
      entry.font = GFont::create(mFontName, U32(size), Con::getVariable("$GUI::fontCacheDirectory"));
   if (entry.font.isNull())
   {
      Con::warnf("qelTextObject::addFontSize - Unable to create font %s at size %d. Font generation failed.", mFontName,
                 size);
      return false;
   }
   // Asks for the characters 32 to 127 ahead of the first draw. Others are asked for when a text
   // that contains them is drawn.
   for (UTF16 code = 32; code < 128; code++)
      entry.font->getCharInfo(code);
   // Appending keeps the earliest size still listed in front, where layout looks for it.
   mFonts.pushBack(entry);
   return true;
}

void qelTextObject::removeFontSize(S32 size)
{
   for (U32 i = 0; i < mFonts.size(); i++)
      if (mFonts[i].size == size)
      {
         // Sizes are unique, so the search can stop here. Removing 12 from 12, 24, 36 leaves 36,
         // 24, which makes 36 the first size.
         mFonts.eraseUnordered(i);
         return;
      }
   Con::warnf("qelTextObject::removeFontSize - Unable to remove font size %d. This size doesn't exist.", size);
}

void qelTextObject::setFont(const char* name)
{
   mFontName = StringTable::insert(name ? name : "");
   // Without sizes there is no font to make again; the name just waits for addFontSize.
   if (mFonts.empty())
      return;
   // The sizes are copied out because the list must be empty before they are added again:
   // addFontSize would refuse each one as a duplicate while the old entries stood.
   Vector<S32> sizes;
   for (const FontSizeEntry& entry : mFonts)
      sizes.pushBack(entry.size);
   mFonts.clear();
   // A size that cannot be made in the new face drops out, and the next one that can moves up in
   // the order.
   for (S32 size : sizes)
      addFontSize(size);
   if (mAutoSize)
      fitToText();
   mLayoutDirty = true;
   // When no size survives, the name is emptied too, so addFontSize refuses until setFont is
   // called again.
   if (mFonts.empty())
      mFontName = StringTable::insert("");
}

GFont* qelTextObject::findFont(S32 wanted) const
{
   if (mFonts.empty())
      return nullptr;
   // The first half of the test steps down to a smaller size that is still large enough; the
   // second climbs while the best is too small. With 12, 24, 48 and 20 wanted, the best goes from
   // 12 to 24 and stays there; with 60 wanted it climbs to 48.
   const FontSizeEntry* best = &mFonts[0];
   if (wanted > 0)
      for (const FontSizeEntry& entry : mFonts)
         if ((entry.size >= wanted && entry.size < best->size) || (best->size < wanted && entry.size > best->size))
            best = &entry;
   return best->font;
}

// ---- Text and settings ---------------------------------------------------------------------------

void qelTextObject::setText(const StringBuffer& text)
{
   mText.set(text);
   mLayout.clear();
   // The text "abc" gets four records. The length is that of the new text, so mText has to be set
   // first.
   mLayout.setSize(mText.length() + 1);
   mLayoutDirty = true;
   // Without a font there is nothing to measure the text with, and wrapped text leaves the box as
   // it is.
   if (!mFonts.empty() && !mWordWrap)
      fitToText();
}

void qelTextObject::setTextUtf8(const char* text)
{
   setText(StringBuffer(text ? text : ""));
}

void qelTextObject::setWordWrap(bool on)
{
   mWordWrap = on;
   mLayoutDirty = true;
   // Wrapping switches automatic sizing off, and switching wrapping off again does not bring it
   // back.
   if (on)
      mAutoSize = false;
   else
      fitToText();
}

void qelTextObject::setLineHeight(F32 height)
{
   // The box follows a change of an initialised, unwrapped object; a line
   // height of 0 (the box shares its height among the lines) scales nothing.
   if (!mWordWrap && getInitialStepDone() && mLineHeight > 0.0f && height > 0.0f)
   {
      // The parent's setSize changes the box alone, while the one of this class would also work
      // out a new line height and ratio. Going from height 10 to 15 turns a box of 40 by 20 into
      // 60 by 30.
      Parent::setSize(getSize() * (height / mLineHeight));
      updateSpatialBins(false);
   }
   // Assigned last because the scaling above divides by the old height.
   mLineHeight = height;
   mLayoutDirty = true;
}

void qelTextObject::setAspectRatio(F32 ratio)
{
   if (!mWordWrap && getInitialStepDone() && mAspectRatio > 0.0f && ratio > 0.0f)
   {
      // Only the width follows the ratio: from 1 to 1.5, a box of 40 by 20 becomes 60 by 20.
      Parent::setSize(Point2F(getSize().x * ratio / mAspectRatio, getSize().y));
      updateSpatialBins(false);
   }
   mAspectRatio = ratio;
   mLayoutDirty = true;
}

void qelTextObject::setSize(const Point2F& size)
{
   const Point2F old = getSize();
   Parent::setSize(size);
   const Point2F now = getSize();
   // The tests keep both divisions below from dividing by zero. Stretching 40 by 20 to 80 by 60
   // gives rx 2 and ry 3: a line height of 10 becomes 30 and a ratio of 1 becomes 2/3, so height
   // times ratio goes from 10 to 20, doubling as the width did.
   if (old.x > 0.0f && old.y > 0.0f && now.y > 0.0f)
   {
      const F32 rx = now.x / old.x, ry = now.y / old.y;
      mAspectRatio = mAspectRatio * rx / ry;
      mLineHeight *= ry;
   }
   mLayoutDirty = true;
}

void qelTextObject::copyTo(SimObject* object)
{
   Parent::copyTo(object);
   qelTextObject* target = dynamic_cast<qelTextObject*>(object);
   if (!target)
      return;
   // Held off until the settings are across, so that setFont does not fit the target's box to its
   // text.
   target->mAutoSize = false;
   target->setText(mText);
   target->setFont(mFontName);
   target->mWordWrap = mWordWrap;
   target->mHideOverflow = mHideOverflow;
   target->mTextAlign = mTextAlign;
   // Written directly, since setLineHeight and setAspectRatio could rescale the target's box.
   target->mLineHeight = mLineHeight;
   target->mAspectRatio = mAspectRatio;
   target->mLineSpacing = mLineSpacing;
   target->mCharacterSpacing = mCharacterSpacing;
   target->mAutoSize = mAutoSize;
   // Has to come after setFont, because addFontSize refuses to work without a face.
   for (const FontSizeEntry& entry : mFonts)
      target->addFontSize(entry.size);
   target->mLayoutDirty = true;
}
