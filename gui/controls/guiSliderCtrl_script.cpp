// guiSliderCtrl_script.cpp -- the slider's script method.
#include "gui/controls/guiSliderCtrl.h"

#include "console/consoleRegistration.h"

ConsoleMethod(GuiSliderCtrl, getValue, F32, 2, 2, "()")
{
   return object->getFloatValue();
}
