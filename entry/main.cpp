// main.cpp -- the process entry of the ombrastel executable.
//
//    ombrastel [-project <folder>] [script]
//
// The shell has already split the command line; the arguments go to the game
// as they are, the program path first.
#include "game/demoGame.h"
#include "platform/platformLifecycle.h"

#include <clocale>

int main(int argc, char** argv)
{
   std::setlocale(LC_ALL, "C");
   DemoGame game;
   return Platform::runApplication(argc, const_cast<const char**>(argv));
}
