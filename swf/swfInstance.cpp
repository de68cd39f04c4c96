// swfInstance.cpp -- running a movie's frames, its display lists, buttons and drawing.
#include "swf/swfInstance.h"

#include "swf/swfActions.h"
#include "swf/swfKit.h"
#include "swf/swfMovieDefinition.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace swf
{
   namespace
   {
      /// Frames one advance may move at most.
      constexpr int MaxStepsPerAdvance = 4;
      /// Sprites inside sprites deeper than this are not shown (a sprite may place itself).
      constexpr int MaxSpriteNesting = 16;

   }

   // The list is built on the first call, so it exists even if an instance is made during static
   // initialisation. It holds plain pointers and owns nothing: the constructor adds an instance
   // and the destructor takes it out.
   std::vector<MovieInstance*>& liveInstances()
   {
      static std::vector<MovieInstance*> instances;
      return instances;
   }

   // Frame 0 is executed and its actions run before the constructor returns, so the host finds the
   // first display list and the movie's variables in place. The timeline and the action budget
   // must be set first, because executeFrame uses both.
   MovieInstance::MovieInstance(std::shared_ptr<MovieDefinition> definition) : mDefinition(std::move(definition))
   {
      const LogSource source(mDefinition->name());
      liveInstances().push_back(this);
      mBackground = Rgba{255, 255, 255, 255};
      mRoot.timeline = &mDefinition->timeline();
      refillActionBudget();
      // step() executes the frame after the current one, so frame 0 has to be executed here.
      executeFrame(mRoot, 0, true);
      runQueuedActions();
   }

   MovieInstance::~MovieInstance()
   {
      auto& live = liveInstances();
      live.erase(std::remove(live.begin(), live.end(), this), live.end());
   }

   // Finds a character by id among those whose Define tags have been executed; null if there is
   // none. The pointer is borrowed from mLive and may dangle once the entry is replaced or the
   // root rewinds.
   Character* MovieInstance::lookup(int id)
   {
      auto it = mLive.find(id);
      return it == mLive.end() ? nullptr : it->second.get();
   }

   // Applies one frame's tags in file order without touching currentFrame, which is the caller's
   // job. With runActions false, the dictionary, display list and background still change, but no
   // actions are queued and no sounds start or stop. A frame out of range does nothing.
   void MovieInstance::executeFrame(TimelineState& timeline, int frame, bool runActions)
   {
      if (frame < 0 || frame >= timeline.timeline->frameCount())
         return;
      // Frames cost the action budget too: actions that go back and forth
      // through a long movie replay its frames, and must not stall the host.
      mActionBudget -= long(timeline.timeline->frames[size_t(frame)].size()) + 1;
      for (const ControlTag& tag : timeline.timeline->frames[size_t(frame)])
      {
         switch (tag.type)
         {
         case ControlTag::Define:
         {
            // A new id gets an empty slot here. If an id is defined again with another character,
            // the old bitmap gives up its pixels; defining the same character again keeps them.
            // After a root rewind the slots are empty, so replayed Define tags drop nothing.
            std::shared_ptr<Character>& slot = mLive[tag.character->id()];
            if (slot && slot != tag.character && slot->kind() == CharacterKind::Bitmap)
               static_cast<BitmapCharacter*>(slot.get())->dropTexture();
            slot = tag.character;
            break;
         }
         case ControlTag::Place:
            place(timeline, tag, runActions);
            break;
         case ControlTag::Remove:
            // Erasing the entry also destroys the nested sprite's timeline. Actions already queued
            // for it are skipped later by the isLive test.
            timeline.displayList.erase(tag.depth);
            break;
         case ControlTag::Background:
            mBackground = tag.color;
            break;
         // Actions are only queued, so they run after the display list changes of the whole frame
         // are done. The queue keeps a plain pointer to the timeline.
         case ControlTag::Actions:
            if (runActions)
               mQueue.push_back({tag.actions, &timeline});
            break;
         case ControlTag::StartSound:
         {
            // The sound must have entered the dictionary through a Define tag, and the handler
            // must have made it: an index of -1 means there is nothing to play.
            Character* c = lookup(tag.characterId);
            sound_handler* handler = get_sound_handler();
            if (!runActions || !handler || !c || c->kind() != CharacterKind::Sound)
               break;
            const int index = static_cast<SoundCharacter*>(c)->handlerIndex;
            if (index < 0)
               break;
            if (tag.stopSound)
               handler->stopSound(index);
            else
               handler->playSound(index, tag.loopCount);
            break;
         }
         }
      }
   }

   // Puts a character at a depth, or changes what is already there. The checks come before any
   // change, so a refused tag leaves the display list as it was. runActions is passed on to the
   // first frame of a nested sprite.
   void MovieInstance::place(TimelineState& timeline, const ControlTag& tag, bool runActions)
   {
      auto existing = timeline.displayList.find(tag.depth);
      std::shared_ptr<Character> character;
      if (tag.hasCharacter)
      {
         auto it = mLive.find(tag.characterId);
         if (it == mLive.end())
         {
            log_error("place: character %d is not defined; depth %d left as it was\n", tag.characterId, tag.depth);
            return;
         }
         character = it->second;
         if (character->kind() == CharacterKind::Sprite && timeline.depth >= MaxSpriteNesting)
         {
            log_error("place: sprite %d nested too deep; not shown\n", tag.characterId);
            return;
         }
      }
      // A move needs an object at the depth, with or without a new character. A plain placement
      // needs a character, and replaces whatever holds the depth.
      if (tag.move ? existing == timeline.displayList.end() : !character)
         return;   // moving nothing, or placing nothing
      DisplayObject* object;
      // A move that names no character, or the one already shown, edits the object in place, so a
      // sprite keeps its timeline state and a button its state.
      if (!tag.move || (character && character != existing->second.character))
      {
         DisplayObject fresh;
         if (tag.move)
         {
            // A move that changes the character keeps the old placement's values.
            fresh.matrix = existing->second.matrix;
            fresh.colorTransform = existing->second.colorTransform;
            fresh.name = existing->second.name;
            fresh.clipDepth = existing->second.clipDepth;
         }
         fresh.character = character;
         // This overwrites the old object at the depth, so its values had to be copied out before.
         // The object pointer is taken from the map afterwards, because fresh has been moved from.
         timeline.displayList[tag.depth] = std::move(fresh);
         object = &timeline.displayList[tag.depth];
         if (character->kind() == CharacterKind::Sprite)
         {
            // The state lives on the heap, so its address stays the same while the display object
            // is moved. Child timelines and queued actions rely on that address.
            object->sprite = std::make_unique<TimelineState>();
            object->sprite->timeline = &static_cast<SpriteCharacter*>(character.get())->timeline;
            object->sprite->parent = &timeline;
            // Counting the nesting here is what lets the check above stop a sprite that places
            // itself: a container at depth 16 takes no more sprites.
            object->sprite->depth = timeline.depth + 1;
         }
         else if (character->kind() == CharacterKind::Button)
            object->buttonState = ButtonCharacter::StateUp;
      }
      else
         object = &existing->second;
      // Only the values the tag carries are written. A move with just a matrix therefore keeps the
      // colour, name and clip depth.
      if (tag.hasMatrix)
         object->matrix = tag.matrix;
      if (tag.hasColorTransform)
         object->colorTransform = tag.colorTransform;
      if (tag.hasRatio)
         object->ratio = tag.ratio;
      if (tag.hasName)
         object->name = tag.name;
      if (tag.hasClipDepth)
         object->clipDepth = tag.clipDepth;
      if (object->sprite)
      {
         // The first frame is executed at once, so the sprite's children exist before the
         // container's next tag, and its actions are queued ahead of any DoAction that follows in
         // the container's frame.
         object->sprite->name = object->name;
         if (!tag.move || character)
            executeFrame(*object->sprite, 0, runActions);
      }
   }

   // Moves a timeline on by one frame, then the sprites in its display list, which go on even when
   // this timeline is stopped. Actions are only queued meanwhile, so no script can change the list
   // while the loop walks it.
   void MovieInstance::step(TimelineState& timeline)
   {
      if (timeline.playing)
      {
         // With three frames the order is 0, 1, 2, then back to 0 through gotoFrame, which
         // rebuilds the display list. A single frame matches neither branch and is not replayed.
         const int count = timeline.timeline->frameCount();
         if (timeline.currentFrame + 1 < count)
            executeFrame(timeline, ++timeline.currentFrame, true);
         else if (count > 1)
            gotoFrame(timeline, 0);
      }
      for (auto& entry : timeline.displayList)
         if (entry.second.sprite)
            step(*entry.second.sprite);
   }

   // Moves one timeline to a zero-based frame, clamped to its range, by replaying the frames
   // between. Its playing flag stays as it is, and a jump to the current frame does nothing, so
   // that frame's actions do not run again.
   void MovieInstance::gotoFrame(TimelineState& timeline, int frame)
   {
      const int count = timeline.timeline->frameCount();
      frame = std::clamp(frame, 0, count - 1);
      if (frame == timeline.currentFrame)
         return;
      int from = timeline.currentFrame + 1;
      if (frame < timeline.currentFrame)
      {
         // Going back: build the display list again from the first frame.
         timeline.displayList.clear();
         // Only a rewind of the root empties the dictionary, since the replay fills it again. A
         // sprite must leave it alone, because the whole movie shares it.
         if (&timeline == &mRoot)
            mLive.clear();
         from = 0;
      }
      // Going from 2 to 5 executes 3, 4 and 5; going from 5 to 2 executes 0, 1 and 2. Only the
      // last frame queues actions and starts sounds, the others just build up the display list.
      for (int f = from; f <= frame; ++f)
         executeFrame(timeline, f, f == frame);
      timeline.currentFrame = frame;
   }

   // Searches from the root through the nested sprites. The given pointer is only compared, not
   // followed, so the question may be asked about a timeline that has been destroyed.
   bool MovieInstance::isLive(const TimelineState* timeline)
   {
      std::vector<TimelineState*> open{&mRoot};
      while (!open.empty())
      {
         TimelineState* t = open.back();
         open.pop_back();
         if (t == timeline)
            return true;
         for (auto& entry : t->displayList)
            if (entry.second.sprite)
               open.push_back(entry.second.sprite.get());
      }
      return false;
   }

   void MovieInstance::runQueuedActions()
   {
      if (mActionDepth > 0)
         return;   // the outer run takes what its actions queue
      ++mActionDepth;
      // Running actions may queue more, so the size is read again on every pass. The limit of
      // 10000 entries ends a queue that keeps feeding itself; what is left is discarded below.
      for (size_t i = 0; i < mQueue.size() && i < 10000; ++i)
      {
         // This is a copy because a push during the run can reallocate the queue. It also keeps
         // the action code alive while it runs.
         const QueuedActions queued = mQueue[i];
         if (isLive(queued.target))
         {
            ActionRunner runner(*this, queued.target);
            runner.run(queued.code->data(), queued.code->size());
         }
      }
      mQueue.clear();
      --mActionDepth;
   }

   // Handles the latest mouse and key input first, then moves as many frames as the elapsed time
   // calls for. One action budget covers the buttons and all the steps.
   void MovieInstance::advance(float seconds)
   {
      const LogSource source(mDefinition->name());
      refillActionBudget();
      updateButtons();
      const float rate = mDefinition->frameRate();
      // A movie without a positive frame rate moves one frame per call, whatever the time passed.
      int steps = 1;
      if (rate > 0.0f)
      {
         mTime += std::max(0.0f, seconds);
         // At 12 frames a second, 0.2 seconds give 2.4, so two steps are made and about 0.033
         // seconds stay in mTime for the next call.
         steps = int(std::floor(mTime * rate));
         if (steps > MaxStepsPerAdvance)
         {
            steps = MaxStepsPerAdvance;
            // The time left over is dropped too. After a one second stall at 12 frames a second,
            // four frames are made and the other eight are not caught up later.
            mTime = 0;
         }
         else
            mTime -= float(steps) / rate;
      }
      for (int i = 0; i < steps; ++i)
      {
         step(mRoot);
         // The queue is emptied after each step, so a script that stops or moves the timeline
         // takes effect before the next one.
         runQueuedActions();
      }
   }

   // The host's jump, on the root timeline. Actions of the new frame have run when it returns,
   // unless it was called from within running actions; then the outer run takes them.
   void MovieInstance::gotoFrame(int frame)
   {
      const LogSource source(mDefinition->name());
      refillActionBudget();
      gotoFrame(mRoot, frame);
      runQueuedActions();
   }

   bool MovieInstance::gotoLabeledFrame(const char* label)
   {
      // Label keys are stored in lower case, so the name is lowered before the search. Null counts
      // as an empty name, and an unknown label leaves the movie where it is.
      auto it = mRoot.timeline->labels.find(lowerName(label ? label : ""));
      if (it == mRoot.timeline->labels.end())
         return false;
      gotoFrame(it->second);
      return true;
   }

   void MovieInstance::setDisplayViewport(int, int, int, int)
   {
      // The render handler maps the frame onto the host's current viewport.
   }

   // Only stores the state; updateButtons reads it on the next advance, so the last call before
   // that counts. Positions are in pixels from the frame's top left corner.
   void MovieInstance::notifyMouseState(int x, int y, int buttons)
   {
      mMouseX = x, mMouseY = y, mMouseButtons = buttons;
   }

   void MovieInstance::display()
   {
      render_handler* handler = get_render_handler();
      if (!handler)
         return;
      const LogSource source(mDefinition->name());
      const Rect& frame = mDefinition->frameRect();
      Rgba background = mBackground;
      // The movie sets the colour and the host the opacity: 0.5 becomes 127, and values outside
      // 0..1 are clamped before the conversion.
      background.a = uint8_t(std::clamp(mBackgroundAlpha, 0.0f, 1.0f) * 255.0f);
      handler->beginDisplay(background, 0, 0, 0, 0, frame.x0, frame.x1, frame.y0, frame.y1);
      DrawContext context;
      context.handler = handler;
      context.definition = mDefinition.get();
      context.lookup = [this](int id) { return lookup(id); };
      drawList(context, mRoot.displayList, Matrix(), ColorTransform());
      handler->endDisplay();
   }

   // The map is ordered by depth, so lower objects are drawn first. An object with a clip depth is
   // drawn into the mask instead of the picture and limits the objects above it up to that depth.
   void MovieInstance::drawList(DrawContext& context, std::map<int, DisplayObject>& list, const Matrix& matrix,
                                const ColorTransform& transform)
   {
      int maskEnd = -1;
      for (auto& entry : list)
      {
         // A mask at depth 2 with clip depth 5 covers depths 3 to 5, and is switched off before
         // the first object at 6 or above.
         if (maskEnd >= 0 && entry.first > maskEnd)
         {
            context.handler->disableMask();
            maskEnd = -1;
         }
         DisplayObject& object = entry.second;
         if (object.clipDepth > 0)
         {
            if (maskEnd >= 0)
               context.handler->disableMask();   // one mask at a time
            context.handler->beginMaskSubmit();
            drawObject(context, object, matrix, transform);
            context.handler->endMaskSubmit();
            maskEnd = object.clipDepth;
            continue;
         }
         drawObject(context, object, matrix, transform);
      }
      // A mask may reach past the last object, so it has to be ended here or it would affect what
      // is drawn next.
      if (maskEnd >= 0)
         context.handler->disableMask();
   }

   // Combines the container's matrix and colour with the object's own, then draws by kind.
   // Bitmaps, sounds and fonts placed directly draw nothing here.
   void MovieInstance::drawObject(DrawContext& context, DisplayObject& object, const Matrix& matrix,
                                  const ColorTransform& transform)
   {
      const Matrix world = matrix.concat(object.matrix);
      const ColorTransform color = transform.concat(object.colorTransform);
      switch (object.character->kind())
      {
      case CharacterKind::Shape:
         static_cast<ShapeCharacter*>(object.character.get())->draw(context, world, color);
         break;
      case CharacterKind::Sprite:
         if (object.sprite)
            drawList(context, object.sprite->displayList, world, color);
         break;
      case CharacterKind::Button:
         for (const ButtonCharacter::Record& record : static_cast<ButtonCharacter*>(object.character.get())->records)
         {
            // states is a set of bits: a record with 3 shows while the button is up (1) or over
            // (2), but not while it is down (4). A record with only the hit test bit (8) is not
            // drawn.
            if (!(record.states & object.buttonState))
               continue;
            Character* c = lookup(record.characterId);
            if (c && c->kind() == CharacterKind::Shape)
               static_cast<ShapeCharacter*>(c)->draw(context, world.concat(record.matrix),
                                                     color.concat(record.colorTransform));
         }
         break;
      default:
         break;
      }
   }

   namespace
   {
      struct ButtonHit
      {
         DisplayObject* object = nullptr;
         TimelineState* timeline = nullptr;
      };

      // Takes the point back into the shape's own coordinates and tests it against the bounding
      // box, edges included, not against the outline.
      bool shapeHit(Character* c, const Matrix& world, float x, float y)
      {
         if (!c || c->kind() != CharacterKind::Shape)
            return false;
         float lx, ly;
         world.inverse().apply(x, y, lx, ly);
         const Rect& b = static_cast<ShapeCharacter*>(c)->bounds;
         return lx >= b.x0 && lx <= b.x1 && ly >= b.y0 && ly <= b.y1;
      }
   }

   // Works in two passes: the first gathers the buttons and finds the one under the mouse, the
   // second turns each button's change of state into conditions and queues the matching actions.
   void MovieInstance::updateButtons()
   {
      // The topmost button whose hit shape holds the mouse.
      const float x = mMouseX * 20.0f + mDefinition->frameRect().x0;
      // Mouse pixels become twips, 20 to the pixel, offset by the frame's corner: y 15 with a
      // frame top of 0 gives 300.
      const float y = mMouseY * 20.0f + mDefinition->frameRect().y0;
      // A later match overwrites an earlier one, so within one display list the button at the
      // highest depth wins.
      ButtonHit hit;
      std::vector<std::pair<DisplayObject*, TimelineState*>> buttons;
      std::vector<std::pair<TimelineState*, Matrix>> open{{&mRoot, Matrix()}};
      while (!open.empty())
      {
         // Both values are copied out before the entry is popped, since the pushes below reuse or
         // reallocate the storage.
         auto [timeline, matrix] = open.back();
         open.pop_back();
         for (auto& entry : timeline->displayList)
         {
            DisplayObject& object = entry.second;
            const Matrix world = matrix.concat(object.matrix);
            if (object.sprite)
               open.push_back({object.sprite.get(), world});
            if (object.character->kind() != CharacterKind::Button)
               continue;
            buttons.push_back({&object, timeline});
            for (const ButtonCharacter::Record& record : static_cast<ButtonCharacter*>(object.character.get())->records)
               if ((record.states & ButtonCharacter::StateHitTest) &&
                   shapeHit(lookup(record.characterId), world.concat(record.matrix), x, y))
                  hit = {&object, timeline};
         }
      }
      const bool down = mMouseButtons & 1, wasDown = mLastButtons & 1;
      mLastButtons = mMouseButtons;
      std::vector<int> keys;
      // The swap empties the pending list, so a key is offered to the buttons once. Every button
      // sees the same keys.
      keys.swap(mPendingKeys);
      for (auto& [object, timeline] : buttons)
      {
         const int old = object->buttonState;
         const int now = object != hit.object ? ButtonCharacter::StateUp
                         : down             ? ButtonCharacter::StateDown
                                            : ButtonCharacter::StateOver;
         // Several conditions can hold at once. A press that arrives on an idle button gives
         // 0x0001 | 0x0004 = 0x0005; letting go inside gives 0x0008; leaving while held gives only
         // 0x0002.
         int conditions = 0;
         if (old == ButtonCharacter::StateUp && now != ButtonCharacter::StateUp)
            conditions |= ButtonCharacter::IdleToOverUp;
         if (old != ButtonCharacter::StateUp && now == ButtonCharacter::StateUp)
            conditions |= ButtonCharacter::OverUpToIdle;
         if (now == ButtonCharacter::StateDown && !wasDown)
            conditions |= ButtonCharacter::OverUpToOverDown;
         if (old == ButtonCharacter::StateDown && now == ButtonCharacter::StateOver)
            conditions |= ButtonCharacter::OverDownToOverUp;
         object->buttonState = now;
         for (const ButtonCharacter::Action& action : static_cast<ButtonCharacter*>(object->character.get())->actions)
         {
            // Key code 0 means no key. A key fires its action wherever the mouse is, and an action
            // matching both ways is still queued once.
            const bool keyed = action.keyCode && std::find(keys.begin(), keys.end(), action.keyCode) != keys.end();
            if ((action.conditions & conditions) || keyed)
               mQueue.push_back({action.code, timeline});
         }
      }
      // Running waits until the loop is done, because a script could remove objects that the plain
      // pointers in buttons still refer to.
      runQueuedActions();
   }

   void MovieInstance::notifyKey(int swfKeyCode)
   {
      mPendingKeys.push_back(swfKeyCode);
   }

   // Walks a path from the given timeline, or from the root when that is null or the path starts
   // with a slash. An empty path gives the starting timeline; a step that leads nowhere gives
   // null.
   TimelineState* MovieInstance::findTarget(const std::string& path, TimelineState* from)
   {
      TimelineState* t = from ? from : &mRoot;
      if (!path.empty() && path[0] == '/')
         t = &mRoot;
      // Slash paths ("/a/b", "../a") and dot paths ("_root.a.b") both.
      std::vector<std::string> parts;
      std::string part;
      // The loop runs one past the end and treats that position as a slash, so the last part is
      // stored too.
      for (size_t i = 0; i <= path.size(); ++i)
      {
         const char c = i < path.size() ? path[i] : '/';
         // A dot separates parts unless it belongs to "..". In "../a" the first dot is kept
         // because another follows, the second because the part is already ".", giving ".." and
         // "a"; "_root.a.b" gives three parts.
         if (c == '/' || (c == '.' && part != "." && !(i + 1 < path.size() && path[i + 1] == '.' && part.empty())))
         {
            if (!part.empty())
               parts.push_back(lowerName(part));
            part.clear();
         }
         else
            part.push_back(c);
      }
      for (const std::string& name : parts)
      {
         if (name == "_root" || name == "_level0")
            t = &mRoot;
         else if (name == "_parent" || name == "..")
         {
            if (!t->parent)
               return nullptr;
            t = t->parent;
         }
         else
         {
            TimelineState* child = nullptr;
            // There is no early exit, so of several sprites with the same name the one at the
            // highest depth is taken.
            for (auto& entry : t->displayList)
               if (entry.second.sprite && lowerName(entry.second.name) == name)
                  child = entry.second.sprite.get();
            if (!child)
               return nullptr;
            t = child;
         }
      }
      return t;
   }

   // Splits a path into a timeline and a lower case variable name. "/a/b:score" gives the timeline
   // /a/b and "score"; without a colon the last dot splits, so "_root.a.x" gives "x" in _root.a.
   // Null means the timeline was not found.
   TimelineState* MovieInstance::resolveVariable(const std::string& path, TimelineState* from, std::string& name)
   {
      size_t split = path.rfind(':');
      if (split == std::string::npos)
         split = path.rfind('.');
      if (split == std::string::npos)
      {
         name = lowerName(path);
         return from ? from : &mRoot;
      }
      name = lowerName(path.substr(split + 1));
      return findTarget(path.substr(0, split), from);
   }

   // Stores the value as a string, making the variable if needed. A path to a missing sprite is
   // ignored without a message, and null arguments count as empty strings.
   void MovieInstance::setVariable(const char* path, const char* value)
   {
      std::string name;
      if (TimelineState* t = resolveVariable(path ? path : "", &mRoot, name))
         t->variables[name] = Value::ofString(value ? value : "");
   }

   std::string MovieInstance::getVariable(const char* path)
   {
      std::string name;
      TimelineState* t = resolveVariable(path ? path : "", &mRoot, name);
      if (!t)
         return "";
      // find is used so that reading does not create the variable. A missing one reads as an empty
      // string, the same as one that holds an empty string.
      auto it = t->variables.find(name);
      return it == t->variables.end() ? "" : it->second.toString();
   }

   // Looks the function up like a variable and runs it on the timeline that holds it. A failed
   // call and an undefined result both come back as an empty string.
   std::string MovieInstance::callMethod(const char* name, const std::vector<Value>& arguments)
   {
      const LogSource source(mDefinition->name());
      std::string variable;
      TimelineState* t = resolveVariable(name ? name : "", &mRoot, variable);
      if (!t)
         return "";
      auto it = t->variables.find(variable);
      if (it == t->variables.end() || it->second.type != Value::Function)
      {
         log_error("callMethod: '%s' is no function of the movie\n", name ? name : "");
         return "";
      }
      // The shared pointer is copied because the function may overwrite its own variable, or
      // remove the sprite that holds it, while it runs.
      const std::shared_ptr<ScriptFunction> function = it->second.function;
      refillActionBudget();
      ActionRunner runner(*this, t);
      const Value result = runner.call(*function, arguments);
      // Frames the function jumped to may have queued actions; they run before the host gets
      // control back, after the result was taken.
      runQueuedActions();
      return result.type == Value::Undefined ? "" : result.toString();
   }
}
