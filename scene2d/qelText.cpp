// qelText.cpp -- word and point splitting of script argument texts.
#include "scene2d/qelText.h"

#include "platform/platformMemory.h"
#include "platform/platformString.h"

namespace
{
   constexpr U32 WordBufferSize = 4096;
   char gWordBuffer[WordBufferSize];

   bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

   /// The start of the index-th word and its length; null when absent.
   const char* findWord(const char* text, S32 index, U32& length)
   {
      if (!text || index < 0)
         return nullptr;
      const char* cursor = text;
      for (S32 word = 0;; word++)
      {
         const char* start = qelNextWord(cursor, length);
         if (!start || word == index)
            return start;
      }
   }

   F32 wordValue(const char* text, S32 index)
   {
      U32 length = 0;
      const char* word = findWord(text, index, length);
      return word ? Platform::atof(word) : 0.0f;
   }
}

U32 qelGetWordCount(const char* text)
{
   U32 count = 0;
   U32 length = 0;
   for (const char* cursor = text; qelNextWord(cursor, length);)
      count++;
   return count;
}

const char* qelGetWord(const char* text, S32 index)
{
   U32 length = 0;
   const char* word = findWord(text, index, length);
   if (!word)
      return " ";
   if (length > WordBufferSize - 1)
      length = WordBufferSize - 1;
   Platform::memcpy(gWordBuffer, word, length);
   gWordBuffer[length] = 0;
   return gWordBuffer;
}

const char* qelNextWord(const char*& cursor, U32& length)
{
   if (!cursor)
      return nullptr;
   while (*cursor && isSeparator(*cursor))
      cursor++;
   if (!*cursor)
      return nullptr;
   const char* start = cursor;
   while (*cursor && !isSeparator(*cursor))
      cursor++;
   length = U32(cursor - start);
   return start;
}

Point2F qelParsePoint2F(const char* text, S32 index)
{
   if (index < 0 || qelGetWordCount(text) <= U32(index) + 1)
      return Point2F(0.0f, 0.0f);
   return Point2F(wordValue(text, index), wordValue(text, index + 1));
}

Point3F qelParsePoint3F(const char* text, S32 index)
{
   if (index < 0 || qelGetWordCount(text) <= U32(index) + 2)
      return Point3F(0.0f, 0.0f, 0.0f);
   return Point3F(wordValue(text, index), wordValue(text, index + 1), wordValue(text, index + 2));
}
