// scriptFuzzSupport.h -- shared set-up of the script fuzz targets: core services, the console, a bounded interpreter.
#pragma once

#include "console/console.h"
#include "console/language/scriptEval.h"
#include "core/frameAllocator.h"
#include "core/stringTable.h"

#include <string>

namespace ScriptFuzz
{
   /// Console output of the current input.
   inline std::string& output()
   {
      static std::string text;
      return text;
   }

   inline void record(S32 level, const char* text)
   {
      output() += char('0' + level);
      output() += text;
      output() += '\n';
   }

   /// Starts the services once; every input then runs with a loop budget so
   /// that endless loops stop.
   inline void start()
   {
      static bool started = false;
      if (!started)
      {
         started = true;
         FrameAllocator::init(FrameAllocator::DefaultCapacity);
         StringTable::create();
         Con::init();
         Con::setVariable("$Con::logBufferEnabled", "0");
         Con::addConsumer(record);
         ScriptEval::setMaxCallDepth(200);
      }
      output().clear();
      ScriptEval::setLoopBudget(2000);
   }
}
