// guiTheoraCtrl_script.cpp -- the movie control's script methods.
#include "gui/controls/guiTheoraCtrl.h"

#include "console/consoleRegistration.h"
#include "platform/platformString.h"

// Exposes the movie control to script. Opening, playing and stopping go through the control, while
// the frame and time calls go straight to its texture. The two seeks return false when no movie is
// ready; the getters make no such check.
ConsoleMethod(GuiTheoraCtrl, setFile, void, 3, 5, "(file [, seekFile [, saveSeekFile]]) opens and plays a movie")
{
   object->setFile(argv[2], argc > 3 ? argv[3] : nullptr, argc > 4);
}

ConsoleMethod(GuiTheoraCtrl, play, void, 2, 2, "() the movie from its beginning")
{
   object->play();
}

ConsoleMethod(GuiTheoraCtrl, stop, void, 2, 2, "()")
{
   object->stop();
}

ConsoleMethod(GuiTheoraCtrl, getCurrentFrame, F32, 2, 2, "()")
{
   return F32(object->getTheora().getCurrentFrame());
}

ConsoleMethod(GuiTheoraCtrl, setCurrentFrame, bool, 3, 3, "(frame)")
{
   if (!object->getTheora().isReady())
      return false;
   // The number is passed on without a range check here. The true below says that a movie was
   // ready, since the outcome of the seek is not looked at.
   object->getTheora().seekToFrame(Platform::atoi(argv[2]));
   return true;
}

ConsoleMethod(GuiTheoraCtrl, getCurrentTime, F32, 2, 2, "() the playback clock in seconds")
{
   return F32(object->getTheora().getCurrentTime());
}

ConsoleMethod(GuiTheoraCtrl, setCurrentTime, bool, 3, 3, "(seconds)")
{
   if (!object->getTheora().isReady())
      return false;
   object->getTheora().seekToTime(Platform::atof(argv[2]));
   return true;
}

ConsoleMethod(GuiTheoraCtrl, getCurrentVTime, F32, 2, 2, "() the time stamp of the frame shown")
{
   return F32(object->getTheora().getCurrentFrameTime());
}
