// random_script.cpp -- script access to the scripts' random generator.
#include "console/consoleRegistration.h"
#include "math/random.h"
#include "platform/gameInterface.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"

ConsoleFunction(setRandomSeed, void, 1, 2, "")
{
   S32 seed = argc > 1 ? Platform::atoi(argv[1]) : S32(Platform::systemMilliseconds());
   // The seed goes through the journal so that a played-back run draws the
   // same numbers.  A damaged or finished journal keeps the live seed.
   if (Game && Game->isJournalPlaying())
   {
      U32 recorded;
      if (Game->replayPlatformResult(recorded))
         seed = S32(recorded);
   }
   else if (Game && Game->isJournalRecording())
      Game->recordPlatformResult(U32(seed));
   gScriptRandom.setSeed(seed);
}

ConsoleFunction(getRandomSeed, S32, 1, 1, "")
{
   return gScriptRandom.getState();
}

ConsoleFunction(getRandom, F32, 1, 3, "")
{
   if (argc == 1)
      return gScriptRandom.randF();
   if (argc == 2)
   {
      // An integer from 0 to n; n below 1 counts as 0.  The divisor n + 1 is
      // formed in 64 bits so that the largest n cannot wrap it to 0.
      S32 n = getMax(Platform::atoi(argv[1]), 0);
      return F32(U64(gScriptRandom.randI()) % (U64(n) + 1));
   }
   S32 a = Platform::atoi(argv[1]);
   S32 b = Platform::atoi(argv[2]);
   return F32(gScriptRandom.nextIntInRange(getMin(a, b), getMax(a, b)));
}
