// messageVector.h -- MessageVector: an ordered list of tagged text lines that tells its spectators (views) of every insertion and deletion.
#pragma once

#include "console/objects/simObject.h"

#include <string>
#include <vector>

/// Scripts push chat and log lines here; views such as GuiMessageVectorCtrl
/// register as spectators and hear `LineInserted` / `LineDeleted` with the
/// line's index, and `VectorDeletion` when the vector goes away.  A new
/// spectator hears an insertion for every line already held; one that
/// leaves hears a deletion of every line, last first.
class MessageVector : public SimObject
{
   typedef SimObject Parent;

public:
   enum MessageCode
   {
      LineInserted = 0,
      LineDeleted = 1,
      VectorDeletion = 2,
   };
   typedef void (*SpectatorCallback)(void* key, MessageCode code, U32 argument);

   struct Line
   {
      std::string text;
      S32 tag = 0;
   };

   DECLARE_CONOBJECT(MessageVector);
   MessageVector();
   ~MessageVector() override;

   void onRemove() override;

   /// index 0 .. count.
   virtual void insertLine(U32 index, const char* text, S32 tag);
   /// index below count.
   virtual void deleteLine(U32 index);

   void pushBackLine(const char* text, S32 tag) { insertLine(getNumLines(), text, tag); }
   void pushFrontLine(const char* text, S32 tag) { insertLine(0, text, tag); }
   bool popBackLine();
   bool popFrontLine();
   /// Deletes the last line until none is left.
   void clear();

   U32 getNumLines() const { return U32(mLines.size()); }
   const Line& getLine(U32 index) const { return mLines[index]; }
   /// -1 when no line has the tag.
   S32 findLineByTag(S32 tag) const;

   void registerSpectator(SpectatorCallback callback, void* key);
   void unregisterSpectator(void* key);

   /// Header (when given), the count, then "tag text" per line with script
   /// escapes, each line ended by CR LF, into the preferences folder.
   /// False (with a console error) when the file cannot be written.
   bool dump(const char* fileName, const char* header = nullptr);

private:
   struct Spectator
   {
      SpectatorCallback callback;
      void* key;
   };
   void tell(MessageCode code, U32 argument);

   std::vector<Line> mLines;
   std::vector<Spectator> mSpectators;
};
