// qelChunkedSprite_script.cpp -- script methods of chunked sprites: image and repeats.
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"
#include "scene2d/chunked/qelChunkedSprite.h"
#include "scene2d/qelScriptArgs.h"

// Gives scripts the image and repeat setters of a chunked sprite; the sprite's own methods do the
// checking, warning and clamping.
ConsoleMethod(qelChunkedSprite, setChunkedImage, bool, 3, 3, "(chunkedImage) - true when the image was taken")
{
   return object->setChunkedImage(argv[2]);
}

ConsoleMethod(qelChunkedSprite, setRepeat, void, 3, 4, "(\"across down\") or (across, down)")
{
   // Tells a pair given in one argument from a pair given as two. Matching it with argc rejects
   // stray arguments and keeps argv[3] from being read when it is not there.
   const S32 span = qelPointArgSpan(argv[2]);
   if (span == 1 && argc == 3)
      object->setRepeat(Platform::atoi(qelGetWord(argv[2], 0)), Platform::atoi(qelGetWord(argv[2], 1)));
   else if (span == 2 && argc == 4)
      object->setRepeat(Platform::atoi(argv[2]), Platform::atoi(argv[3]));
   else
      Con::warnf("qelChunkedSprite::setRepeat() - Invalid number of parameters!");
}
