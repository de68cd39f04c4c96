// sdlKeyTables.h -- SDL key identities to engine key codes (platform layer only).
#pragma once

#include "platform/types.h"
#include "platformSDL/sdlLibrary.h"

namespace Platform
{
   /// The key code of a physical key; 0 when unmapped.
   U32 sdlScancodeToKeyCode(SDL_Scancode scancode);
   /// Letters and digits by the layout's symbol (as the window messages name
   /// them); 0 for every other symbol.
   U32 virtualKeyToKeyCode(SDL_Keycode sym);
   /// The key code of a key event: the symbol's for letters and digits, else the position's.
   U32 sdlKeyToKeyCode(SDL_Scancode scancode, SDL_Keycode sym);
}
