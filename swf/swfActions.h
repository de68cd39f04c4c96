// swfActions.h -- the ActionScript interpreter: runs DoAction and button action records on a movie.
#pragma once

#include "swf/swfValue.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace swf
{
   class MovieInstance;
   struct TimelineState;

   /// Runs action records with `target` as the current timeline (play, stop,
   /// goto and variables act on it; SetTarget changes it for the run).
   /// Understood: the frame actions (play, stop, next, previous, goto frame
   /// and label, GotoFrame2), GetURL and GetURL2 (a "FSCommand:" URL goes to
   /// the host's FSCommand callback), SetTarget, push, pop, the constant
   /// pool, get and set variable, arithmetic, comparison and logic, string
   /// add and length, jumps, DefineFunction, CallFunction, return,
   /// DefineLocal, duplicate and swap, trace.  Other actions are skipped by
   /// their length.  A run stops at a record cut short, or when the movie's
   /// action budget for the current call into the kit is spent (a movie that
   /// loops forever cannot hang the host).
   class ActionRunner
   {
   public:
      ActionRunner(MovieInstance& movie, TimelineState* target) : mMovie(movie), mTarget(target) {}

      void run(const uint8_t* code, size_t size);
      /// Calls a script function with the arguments; its return value.
      Value call(const ScriptFunction& function, const std::vector<Value>& arguments);

   private:
      Value execute(const uint8_t* code, size_t size, std::map<std::string, Value>* locals);
      Value getVariable(const std::string& path, std::map<std::string, Value>* locals);
      void setVariable(const std::string& path, const Value& value, std::map<std::string, Value>* locals);
      void getUrl(const std::string& url, const std::string& target);

      MovieInstance& mMovie;
      TimelineState* mTarget;
      std::vector<Value> mStack;
      std::vector<std::string> mConstants;
      int mDepth = 0;
   };
}
