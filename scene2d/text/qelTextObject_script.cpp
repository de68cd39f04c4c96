// qelTextObject_script.cpp -- script methods of text objects: the font size list.
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"
#include "scene2d/text/qelTextObject.h"

// Lets scripts edit the font size list: each method turns its string arguments into numbers and
// calls the text object, whose own checks and warnings apply. The arguments start at argv[2].
ConsoleMethod(qelTextObject, addFontSize, bool, 3, 3, "(size) - false when the size cannot be added")
{
   return object->addFontSize(Platform::atoi(argv[2]));
}

ConsoleMethod(qelTextObject, removeFontSize, void, 3, 3, "(size)")
{
   object->removeFontSize(Platform::atoi(argv[2]));
}

ConsoleMethod(qelTextObject, removeAllFontSizes, void, 2, 2, "()")
{
   object->removeAllFontSizes();
}

ConsoleMethod(qelTextObject, addAutoFontSize, bool, 5, 5,
              "(screenHeight, cameraHeight, characterHeight) - the size a character has on that screen")
{
   const S32 screenHeight = Platform::atoi(argv[2]);
   const F32 cameraHeight = Platform::atof(argv[3]);
   const F32 characterHeight = Platform::atof(argv[4]);
   // Also keeps the division below away from a zero camera height.
   if (screenHeight <= 0 || cameraHeight <= 0.0f || characterHeight <= 0.0f)
   {
      Con::errorf("qelTextObject::addAutoFontSize() - invalid screenHeight, cameraHeight or characterHeight");
      return false;
   }
   // The character's share of the camera height, taken of the screen's pixels: 10 units in a view
   // of 75 on a screen of 600 gives size 80.
   return object->addFontSize(Platform::saturateS32FromFloat(characterHeight / cameraHeight * F32(screenHeight)));
}
