// mathRoutines_script.cpp -- the script function that chooses the math routine set.
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "math/mathRoutines.h"
#include "platform/platformString.h"

// Chooses the math routine set from the extension names given as arguments: no argument or DETECT
// passes 0, otherwise the bits of the recognised names are combined and installed once.
ConsoleFunction(mathInit, void, 1, 10, "")
{
   if (argc == 1)
   {
      Platform::installMathRoutines(0);
      return;
   }

   static const struct
   {
      const char* name;
      U32 bit;
   } extensions[] = {
      { "C", MathExtC }, { "FPU", MathExtFPU }, { "MMX", MathExtMMX }, { "3DNOW", MathExt3DNow }, { "SSE", MathExtSSE },
   };

   // The C bit is in from the start, so unknown names alone still give a usable mask: "foo" and
   // "SSE" together pass MathExtC | MathExtSSE.
   U32 bits = MathExtC;
   for (S32 i = 1; i < argc; i++)
   {
      if (Platform::stricmp(argv[i], "DETECT") == 0)
      {
         Platform::installMathRoutines(0); // whatever follows is not read
         return;
      }
      bool known = false;
      for (const auto& ext : extensions)
         if (Platform::stricmp(argv[i], ext.name) == 0)
         {
            bits |= ext.bit;
            known = true;
         }
      if (!known)
         Con::printf("Error: MathInit(): ignoring unknown math extension '%s'", argv[i]);
   }
   Platform::installMathRoutines(bits);
}
