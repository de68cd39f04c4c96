// guiMessageVectorCtrl.h -- the view of a MessageVector: word-wrapped messages with indented continuations, colour codes and clickable links.
#pragma once

#include "gui/controls/messageVector.h"
#include "gui/core/guiControl.h"

#include <vector>

/// Attached to a MessageVector it hears every insertion and deletion and
/// keeps, per message, the wrapped physical lines and the links found in
/// it.  A link starts where one of "allowedMatches" (written in lower case)
/// is followed by "://" and runs to the next blank, tab, newline or the end.
/// The view is as tall as its physical lines; inside a GuiScrollCtrl
/// scrolled to the bottom it stays at the bottom as lines arrive.  A press
/// and release on the same link calls "urlClickCallback"(link text).
class GuiMessageVectorCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   enum
   {
      MaxMatches = 16,
      MaxMatchLength = 500,
   };

   /// Character ranges are byte indexes into the message, end included.
   struct Marker
   {
      S32 matchIndex;
      S32 start, end;
   };
   struct Run
   {
      S32 link;   ///< marker index, -1 for plain text
      S32 start, end;
   };
   struct Range
   {
      S32 start, end;
   };
   struct Message
   {
      std::vector<Range> wraps;
      std::vector<Marker> markers;
      std::vector<std::vector<Run>> lines;   ///< the runs of each physical line
      S32 firstLine = 0;                     ///< its first physical line in the view
   };

   DECLARE_CONOBJECT(GuiMessageVectorCtrl);
   GuiMessageVectorCtrl();
   ~GuiMessageVectorCtrl() override;
   static void initPersistFields();

   /// False without a vector or while asleep.
   bool attach(MessageVector* vector);
   void detach();
   bool isAttached() const { return mMessageVector != nullptr; }

   /// Font height + lineSpacing, at least 1.
   S32 lineHeight() const;
   const std::vector<Message>& getMessages() const { return mMessages; }
   /// (message, link) under a point in view coordinates; (-1, -1) when none.
   void findHit(const Point2I& local, S32& message, S32& link) const;

   void parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;

   virtual void lineInserted(U32 index);
   virtual void lineDeleted(U32 index);
   virtual void vectorDeleted();

protected:
   static void spectatorCallback(void* key, MessageVector::MessageCode code, U32 argument);
   void findLinks(const char* text, std::vector<Marker>& markers) const;
   void wrapText(const char* text, std::vector<Range>& wraps) const;
   void buildLines(Message& message) const;
   /// Renumbers the messages' first lines and sizes the view to them.
   void renumberAndResize();

   MessageVector* mMessageVector = nullptr;
   bool mMouseDown = false;
   S32 mMouseMessage = -1;
   S32 mMouseLink = -1;
   std::vector<Message> mMessages;

   S32 mLineSpacing = 0;
   S32 mLineContinuation = 10;
   StringTableEntry mAllowedMatches[MaxMatches];
   ColorI mMatchColor;
   S32 mMaxColorIndex = 9;
};
