// swfInstance.h -- a playing movie: display lists, frames, play state, variables, buttons and drawing.
#pragma once

#include "swf/swfCharacter.h"
#include "swf/swfShape.h"
#include "swf/swfValue.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace swf
{
   class MovieDefinition;
   struct DisplayObject;

   /// The state of one timeline: the root movie's or a placed sprite's.
   struct TimelineState
   {
      const Timeline* timeline = nullptr;
      TimelineState* parent = nullptr;
      std::string name;
      int depth = 0;          ///< 0 for the root, parent's + 1 for sprites
      int currentFrame = 0;   ///< 0-based
      bool playing = true;
      std::map<int, DisplayObject> displayList;     ///< by depth, drawn lowest first
      std::map<std::string, Value> variables;       ///< keys in lower case (names ignore case)
   };

   struct DisplayObject
   {
      std::shared_ptr<Character> character;
      Matrix matrix;
      ColorTransform colorTransform;
      int ratio = 0;
      std::string name;
      int clipDepth = 0;
      std::unique_ptr<TimelineState> sprite;   ///< for sprite characters
      int buttonState = 0;                     ///< ButtonCharacter state bit shown (up, over, down)
   };

   class MovieInstance
   {
   public:
      enum PlayState
      {
         Play = 0,
         Stop = 1,
      };

      /// Shows the first frame at once (its actions run).
      explicit MovieInstance(std::shared_ptr<MovieDefinition> definition);
      ~MovieInstance();

      MovieDefinition& definition() { return *mDefinition; }

      /// Moves the timelines on by the frames that seconds cover at the movie's
      /// rate (at most a few a call, so a long pause does not race); a movie
      /// at its last frame goes on at its first.
      void advance(float seconds);
      /// Draws the current frame through the kit's render handler (nothing without one).
      void display();
      void setDisplayViewport(int x, int y, int width, int height);
      void setBackgroundAlpha(float alpha) { mBackgroundAlpha = alpha; }
      /// Mouse position in movie pixels, buttons bit 0 left; buttons react on the next advance.
      void notifyMouseState(int x, int y, int buttons);
      /// A key press reaches the buttons with that key condition.
      void notifyKey(int swfKeyCode);

      int getCurrentFrame() const { return mRoot.currentFrame; }
      PlayState getPlayState() const { return mRoot.playing ? Play : Stop; }
      void setPlayState(PlayState state) { mRoot.playing = state == Play; }
      /// 0-based; clamped to the movie's frames.
      void gotoFrame(int frame);
      /// False when no frame has that label (case ignored).
      bool gotoLabeledFrame(const char* label);

      /// path: a name, or a target and a name ("_root.a", "/:a", "clip/:a", "clip.a").
      void setVariable(const char* path, const char* value);
      /// The text of the variable; empty when it does not exist.
      std::string getVariable(const char* path);
      /// Calls the script function the variable `name` holds with the arguments;
      /// its result as text, empty when there is no such function.
      std::string callMethod(const char* name, const std::vector<Value>& arguments);

      Rgba backgroundColor() const { return mBackground; }
      TimelineState& root() { return mRoot; }

   private:
      friend class ActionRunner;
      void executeFrame(TimelineState& timeline, int frame, bool runActions);
      void step(TimelineState& timeline);
      void gotoFrame(TimelineState& timeline, int frame);
      void runQueuedActions();
      void place(TimelineState& timeline, const ControlTag& tag, bool runActions);
      void drawList(DrawContext& context, std::map<int, DisplayObject>& list, const Matrix& matrix,
                    const ColorTransform& transform);
      void drawObject(DrawContext& context, DisplayObject& object, const Matrix& matrix,
                      const ColorTransform& transform);
      void updateButtons();
      /// The timeline a target path names from `from`; null when none.
      TimelineState* findTarget(const std::string& path, TimelineState* from);
      /// Splits "target:name" / "a.b.name" into the timeline and the lower-case variable name.
      TimelineState* resolveVariable(const std::string& path, TimelineState* from, std::string& name);
      bool isLive(const TimelineState* timeline);
      Character* lookup(int id);

      struct QueuedActions
      {
         std::shared_ptr<std::vector<uint8_t>> code;
         TimelineState* target;
      };

      std::shared_ptr<MovieDefinition> mDefinition;
      TimelineState mRoot;
      std::map<int, std::shared_ptr<Character>> mLive;   ///< the dictionary as the frames shown so far left it
      std::vector<QueuedActions> mQueue;
      Rgba mBackground;
      float mBackgroundAlpha = 1.0f;
      float mTime = 0;
      int mMouseX = 0, mMouseY = 0, mMouseButtons = 0, mLastButtons = 0;
      int mActionDepth = 0;
      /// Actions left for the current call into the instance (construction,
      /// advance, goto, callMethod); each of those starts it anew.  Every
      /// frame executed costs its tags as well.
      long mActionBudget = 0;
      void refillActionBudget() { mActionBudget = 100000; }
      std::vector<int> mPendingKeys;
   };
}
