// messageVector.cpp -- the message vector: lines, spectators and the dump file.
#include "gui/controls/messageVector.h"

#include "bindings/core/fileObject.h"
#include "console/consoleOutput.h"
#include "console/language/scriptScanner.h"

#include <cstdio>
#include <vector>

// Keeps an ordered list of tagged lines and reports its changes to registered spectators.
// Insertions, pops and clearing all go through insertLine and deleteLine, which change mLines
// first and call tell afterwards, so an inserted line can already be read at the reported index
// and a deleted one is already gone. Registering, unregistering and onRemove instead replay the
// held lines as notifications without changing mLines.
IMPLEMENT_CONOBJECT(MessageVector);

MessageVector::MessageVector() = default;

MessageVector::~MessageVector() = default;

void MessageVector::onRemove()
{
   // Testing before the decrement lets the unsigned index run down to 0 and makes no pass for an
   // empty vector. Three lines are reported as 2, 1, 0.
   for (U32 i = getNumLines(); i-- > 0;)
      tell(LineDeleted, i);
   tell(VectorDeletion, 0);
   mSpectators.clear();
   Parent::onRemove();
}

void MessageVector::tell(MessageCode code, U32 argument)
{
   // A spectator may leave while it hears the message: walk a copy.
   const std::vector<Spectator> spectators = mSpectators;
   for (const Spectator& spectator : spectators)
      spectator.callback(spectator.key, code, argument);
}

// An index equal to the count appends. A larger one is dropped silently, with no notification, and
// null text is stored as an empty string.
void MessageVector::insertLine(U32 index, const char* text, S32 tag)
{
   if (index > getNumLines())
      return;
   mLines.insert(mLines.begin() + index, Line{text ? text : "", tag});
   tell(LineInserted, index);
}

void MessageVector::deleteLine(U32 index)
{
   if (index >= getNumLines())
      return;
   mLines.erase(mLines.begin() + index);
   tell(LineDeleted, index);
}

bool MessageVector::popBackLine()
{
   if (mLines.empty())
      return false;
   deleteLine(getNumLines() - 1);
   return true;
}

bool MessageVector::popFrontLine()
{
   if (mLines.empty())
      return false;
   deleteLine(0);
   return true;
}

void MessageVector::clear()
{
   // Deleting from the end never shifts the index of a remaining line, and each deletion still
   // reaches the spectators.
   while (!mLines.empty())
      deleteLine(getNumLines() - 1);
}

// Tags need not be unique; the lowest index with the tag wins.
S32 MessageVector::findLineByTag(S32 tag) const
{
   for (size_t i = 0; i < mLines.size(); i++)
      if (mLines[i].tag == tag)
         return S32(i);
   return -1;
}

void MessageVector::registerSpectator(SpectatorCallback callback, void* key)
{
   // The key alone identifies a spectator, so a second registration with the same key is ignored
   // even if its callback differs.
   for (const Spectator& spectator : mSpectators)
      if (spectator.key == key)
         return;
   mSpectators.push_back(Spectator{callback, key});
   for (U32 i = 0; i < getNumLines(); i++)
      callback(key, LineInserted, i);
}

void MessageVector::unregisterSpectator(void* key)
{
   for (size_t s = 0; s < mSpectators.size(); s++)
      if (mSpectators[s].key == key)
      {
         // The callback may change mSpectators, so the entry is copied before the replay and
         // looked up again by key before it is erased.
         const Spectator spectator = mSpectators[s];
         for (U32 i = getNumLines(); i-- > 0;)
            spectator.callback(key, LineDeleted, i);
         for (size_t t = 0; t < mSpectators.size(); t++)
            if (mSpectators[t].key == key)
            {
               mSpectators.erase(mSpectators.begin() + t);
               break;
            }
         return;
      }
   Con::errorf("MessageVector::unregisterSpectator: tried to unregister a spectator that isn't subscribed!");
}

bool MessageVector::dump(const char* fileName, const char* header)
{
   Con::printf("Dumping message vector %s to %s...", getName() ? getName() : "", fileName);
   FileObject file;
   if (!file.openForWrite(fileName, FileStream::Write))
   {
      Con::errorf("MessageVector::dump: cannot write %s", fileName);
      return false;
   }
   if (header)
      file.writeLine(header);
   char count[16];
   std::snprintf(count, sizeof(count), "%d", S32(mLines.size()));
   file.writeLine(count);
   std::vector<char> escaped;
   for (const Line& line : mLines)
   {
      // Four bytes for each source character plus the terminator: a text of 10 characters gets 41
      // bytes.
      escaped.assign(line.text.size() * 4 + 1, 0);
      Con::expandEscape(escaped.data(), line.text.c_str());
      char tag[16];
      std::snprintf(tag, sizeof(tag), "%d ", line.tag);
      file.writeLine((tag + std::string(escaped.data())).c_str());
   }
   if (!file.getWriteStream().finish(true))
   {
      Con::errorf("MessageVector::dump: cannot write %s", fileName);
      return false;
   }
   return true;
}
