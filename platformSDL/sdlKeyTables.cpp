// sdlKeyTables.cpp -- SDL scan codes and key symbols to engine key codes, and the character table from libxkbcommon.
#include "platformSDL/sdlKeyTables.h"
#include "platform/log.h"

#include "platform/inputCodes.h"

#include "platformSDL/xkbLibrary.h"

namespace
{
   /// Key code and Linux input-event code ("scan code") of one SDL scan code.
   struct ScanRow
   {
      // The three columns name one physical key: SDL's position code, the engine's code and the
      // Linux code. An evdev of 0 means that the key has no scan code.
      SDL_Scancode sdl;
      U16 keyCode;
      U16 evdev;
   };

   // The lookups below and buildCharacterTable all read this table, so a key added here reaches
   // each of them. The lookups take the first row that matches, so a code entered twice would hide
   // the later row. As an example, SDL_SCANCODE_Q gives KEY_A + 16 and scan code 16, and scan code
   // 16 leads back to the same key code.
   const ScanRow kScanRows[] = {
      {SDL_SCANCODE_ESCAPE, KEY_ESCAPE, 1},
      {SDL_SCANCODE_1, KEY_0 + 1, 2}, {SDL_SCANCODE_2, KEY_0 + 2, 3}, {SDL_SCANCODE_3, KEY_0 + 3, 4},
      {SDL_SCANCODE_4, KEY_0 + 4, 5}, {SDL_SCANCODE_5, KEY_0 + 5, 6}, {SDL_SCANCODE_6, KEY_0 + 6, 7},
      {SDL_SCANCODE_7, KEY_0 + 7, 8}, {SDL_SCANCODE_8, KEY_0 + 8, 9}, {SDL_SCANCODE_9, KEY_0 + 9, 10},
      {SDL_SCANCODE_0, KEY_0, 11},
      {SDL_SCANCODE_MINUS, KEY_MINUS, 12}, {SDL_SCANCODE_EQUALS, KEY_EQUALS, 13},
      {SDL_SCANCODE_BACKSPACE, KEY_BACKSPACE, 14}, {SDL_SCANCODE_TAB, KEY_TAB, 15},
      {SDL_SCANCODE_Q, KEY_A + 'q' - 'a', 16}, {SDL_SCANCODE_W, KEY_A + 'w' - 'a', 17},
      {SDL_SCANCODE_E, KEY_A + 'e' - 'a', 18}, {SDL_SCANCODE_R, KEY_A + 'r' - 'a', 19},
      {SDL_SCANCODE_T, KEY_A + 't' - 'a', 20}, {SDL_SCANCODE_Y, KEY_A + 'y' - 'a', 21},
      {SDL_SCANCODE_U, KEY_A + 'u' - 'a', 22}, {SDL_SCANCODE_I, KEY_A + 'i' - 'a', 23},
      {SDL_SCANCODE_O, KEY_A + 'o' - 'a', 24}, {SDL_SCANCODE_P, KEY_A + 'p' - 'a', 25},
      {SDL_SCANCODE_LEFTBRACKET, KEY_LBRACKET, 26}, {SDL_SCANCODE_RIGHTBRACKET, KEY_RBRACKET, 27},
      {SDL_SCANCODE_RETURN, KEY_RETURN, 28}, {SDL_SCANCODE_LCTRL, KEY_LCONTROL, 29},
      {SDL_SCANCODE_A, KEY_A, 30}, {SDL_SCANCODE_S, KEY_A + 's' - 'a', 31},
      {SDL_SCANCODE_D, KEY_A + 'd' - 'a', 32}, {SDL_SCANCODE_F, KEY_A + 'f' - 'a', 33},
      {SDL_SCANCODE_G, KEY_A + 'g' - 'a', 34}, {SDL_SCANCODE_H, KEY_A + 'h' - 'a', 35},
      {SDL_SCANCODE_J, KEY_A + 'j' - 'a', 36}, {SDL_SCANCODE_K, KEY_A + 'k' - 'a', 37},
      {SDL_SCANCODE_L, KEY_A + 'l' - 'a', 38},
      {SDL_SCANCODE_SEMICOLON, KEY_SEMICOLON, 39}, {SDL_SCANCODE_APOSTROPHE, KEY_APOSTROPHE, 40},
      {SDL_SCANCODE_GRAVE, KEY_TILDE, 41}, {SDL_SCANCODE_LSHIFT, KEY_LSHIFT, 42},
      {SDL_SCANCODE_BACKSLASH, KEY_BACKSLASH, 43},
      {SDL_SCANCODE_Z, KEY_Z, 44}, {SDL_SCANCODE_X, KEY_A + 'x' - 'a', 45},
      {SDL_SCANCODE_C, KEY_A + 'c' - 'a', 46}, {SDL_SCANCODE_V, KEY_A + 'v' - 'a', 47},
      {SDL_SCANCODE_B, KEY_A + 'b' - 'a', 48}, {SDL_SCANCODE_N, KEY_A + 'n' - 'a', 49},
      {SDL_SCANCODE_M, KEY_A + 'm' - 'a', 50},
      {SDL_SCANCODE_COMMA, KEY_COMMA, 51}, {SDL_SCANCODE_PERIOD, KEY_PERIOD, 52},
      {SDL_SCANCODE_SLASH, KEY_SLASH, 53}, {SDL_SCANCODE_RSHIFT, KEY_RSHIFT, 54},
      {SDL_SCANCODE_KP_MULTIPLY, KEY_MULTIPLY, 55}, {SDL_SCANCODE_LALT, KEY_LALT, 56},
      {SDL_SCANCODE_SPACE, KEY_SPACE, 57}, {SDL_SCANCODE_CAPSLOCK, KEY_CAPSLOCK, 58},
      {SDL_SCANCODE_F1, KEY_F1, 59}, {SDL_SCANCODE_F2, KEY_F1 + 1, 60}, {SDL_SCANCODE_F3, KEY_F1 + 2, 61},
      {SDL_SCANCODE_F4, KEY_F1 + 3, 62}, {SDL_SCANCODE_F5, KEY_F1 + 4, 63}, {SDL_SCANCODE_F6, KEY_F1 + 5, 64},
      {SDL_SCANCODE_F7, KEY_F1 + 6, 65}, {SDL_SCANCODE_F8, KEY_F1 + 7, 66}, {SDL_SCANCODE_F9, KEY_F1 + 8, 67},
      {SDL_SCANCODE_F10, KEY_F1 + 9, 68},
      {SDL_SCANCODE_NUMLOCKCLEAR, KEY_NUMLOCK, 69}, {SDL_SCANCODE_SCROLLLOCK, KEY_SCROLLLOCK, 70},
      {SDL_SCANCODE_KP_7, KEY_NUMPAD0 + 7, 71}, {SDL_SCANCODE_KP_8, KEY_NUMPAD0 + 8, 72},
      {SDL_SCANCODE_KP_9, KEY_NUMPAD0 + 9, 73}, {SDL_SCANCODE_KP_MINUS, KEY_SUBTRACT, 74},
      {SDL_SCANCODE_KP_4, KEY_NUMPAD0 + 4, 75}, {SDL_SCANCODE_KP_5, KEY_NUMPAD0 + 5, 76},
      {SDL_SCANCODE_KP_6, KEY_NUMPAD0 + 6, 77}, {SDL_SCANCODE_KP_PLUS, KEY_ADD, 78},
      {SDL_SCANCODE_KP_1, KEY_NUMPAD0 + 1, 79}, {SDL_SCANCODE_KP_2, KEY_NUMPAD0 + 2, 80},
      {SDL_SCANCODE_KP_3, KEY_NUMPAD0 + 3, 81}, {SDL_SCANCODE_KP_0, KEY_NUMPAD0, 82},
      {SDL_SCANCODE_KP_PERIOD, KEY_DECIMAL, 83}, {SDL_SCANCODE_NONUSBACKSLASH, KEY_OEM_102, 86},
      {SDL_SCANCODE_F11, KEY_F1 + 10, 87}, {SDL_SCANCODE_F12, KEY_F1 + 11, 88},
      {SDL_SCANCODE_KP_ENTER, KEY_NUMPADENTER, 96}, {SDL_SCANCODE_RCTRL, KEY_RCONTROL, 97},
      {SDL_SCANCODE_KP_DIVIDE, KEY_DIVIDE, 98}, {SDL_SCANCODE_PRINTSCREEN, KEY_PRINT, 99},
      {SDL_SCANCODE_RALT, KEY_RALT, 100}, {SDL_SCANCODE_HOME, KEY_HOME, 102}, {SDL_SCANCODE_UP, KEY_UP, 103},
      {SDL_SCANCODE_PAGEUP, KEY_PAGE_UP, 104}, {SDL_SCANCODE_LEFT, KEY_LEFT, 105},
      {SDL_SCANCODE_RIGHT, KEY_RIGHT, 106}, {SDL_SCANCODE_END, KEY_END, 107}, {SDL_SCANCODE_DOWN, KEY_DOWN, 108},
      {SDL_SCANCODE_PAGEDOWN, KEY_PAGE_DOWN, 109}, {SDL_SCANCODE_INSERT, KEY_INSERT, 110},
      {SDL_SCANCODE_DELETE, KEY_DELETE, 111}, {SDL_SCANCODE_PAUSE, KEY_PAUSE, 119},
      {SDL_SCANCODE_KP_COMMA, KEY_SEPARATOR, 121}, {SDL_SCANCODE_LGUI, KEY_WIN_LWINDOW, 125},
      {SDL_SCANCODE_RGUI, KEY_WIN_RWINDOW, 126}, {SDL_SCANCODE_APPLICATION, KEY_WIN_APPS, 127},
      {SDL_SCANCODE_F13, KEY_F1 + 12, 183}, {SDL_SCANCODE_F14, KEY_F1 + 13, 184},
      {SDL_SCANCODE_F15, KEY_F1 + 14, 185},
      // Keys without a scan code in the engine's table (F16-F24, help) still
      // arrive through SDL; they take the code of their name.
      {SDL_SCANCODE_F16, KEY_F1 + 15, 0}, {SDL_SCANCODE_F17, KEY_F1 + 16, 0}, {SDL_SCANCODE_F18, KEY_F1 + 17, 0},
      {SDL_SCANCODE_F19, KEY_F1 + 18, 0}, {SDL_SCANCODE_F20, KEY_F1 + 19, 0}, {SDL_SCANCODE_F21, KEY_F1 + 20, 0},
      {SDL_SCANCODE_F22, KEY_F1 + 21, 0}, {SDL_SCANCODE_F23, KEY_F1 + 22, 0}, {SDL_SCANCODE_F24, KEY_F1 + 23, 0},
      {SDL_SCANCODE_HELP, KEY_HELP, 0},
   };

   /// The spacing character of a dead key, 0 when the symbol is no dead key.
   U16 deadKeyCharacter(xkb_keysym_t sym)
   {
      // Dead keys have keysyms of their own that stand for no text, so the visible accent has to
      // be looked up here. The circumflex, 0xfe52, becomes 0x5E, the character '^'. A dead key
      // that is not listed gives 0 and is handled like an ordinary symbol.
      switch (sym)
      {
         case 0xfe50: return 0x60;     // grave
         case 0xfe51: return 0xB4;     // acute
         case 0xfe52: return 0x5E;     // circumflex
         case 0xfe53: return 0x7E;     // tilde
         case 0xfe54: return 0xAF;     // macron
         case 0xfe55: return 0x2D8;    // breve
         case 0xfe56: return 0x2D9;    // dot above
         case 0xfe57: return 0xA8;     // diaeresis
         case 0xfe58: return 0x2DA;    // ring above
         case 0xfe59: return 0x2DD;    // double acute
         case 0xfe5a: return 0x2C7;    // caron
         case 0xfe5b: return 0xB8;     // cedilla
         case 0xfe5c: return 0x2DB;    // ogonek
         default: return 0;
      }
   }
}

namespace Platform
{
   // Finds the key by its position, whatever the layout shows on it. A key that is not in the
   // table gives 0.
   U32 sdlScancodeToKeyCode(SDL_Scancode scancode)
   {
      for (const ScanRow& row : kScanRows)
         if (row.sdl == scancode)
            return row.keyCode;
      return 0;
   }

   U32 scanCodeToKeyCode(U32 scanCode)
   {
      // Without this check a scan code of 0 would match the first row that has none and come back
      // as F16.
      if (scanCode == 0)
         return 0;
      for (const ScanRow& row : kScanRows)
         if (row.evdev == scanCode)
            return row.keyCode;
      return 0;
   }

   // The reverse of scanCodeToKeyCode. A result of 0 can mean an unknown key code or a listed key
   // without a scan code, such as F16 or help.
   U32 keyCodeToScanCode(U32 keyCode)
   {
      if (keyCode == 0)
         return 0;
      for (const ScanRow& row : kScanRows)
         if (row.keyCode == keyCode)
            return row.evdev;
      return 0;
   }

   U32 virtualKeyToKeyCode(SDL_Keycode sym)
   {
      // Letters follow the layout (the key that shows "a" is "a"), as they do
      // for the window keyboard messages; everything else is found by position.
      if (sym >= 'a' && sym <= 'z')
         return KEY_A + U32(sym - 'a');
      // Digits count only when the unshifted symbol is a digit. On a layout whose top row gives
      // '&' at that place, this returns 0 and sdlKeyToKeyCode falls back to the position, where
      // SDL_SCANCODE_1 gives KEY_0 + 1.
      if (sym >= '0' && sym <= '9')
         return KEY_0 + U32(sym - '0');
      return 0;
   }

   // The layout's letter or digit wins over the position. On a French keyboard the key at
   // SDL_SCANCODE_Q carries 'a' and becomes KEY_A, while an arrow key has no such symbol and is
   // found by its scan code.
   U32 sdlKeyToKeyCode(SDL_Scancode scancode, SDL_Keycode sym)
   {
      U32 code = virtualKeyToKeyCode(sym);
      return code ? code : sdlScancodeToKeyCode(scancode);
   }

   // Fills the table by asking libxkbcommon what each key gives plain, with Shift and with AltGr.
   // The keyboard itself is not read: a private state object is put into each modifier combination
   // in turn.
   void buildCharacterTable()
   {
      // Clearing comes first, so the early returns below leave an empty table and not the
      // characters of a previous layout.
      clearCharacterTable();
      xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
      if (!context)
      {
         Log::warnf("Platform::buildCharacterTable - no keyboard layout context; keys carry no characters.");
         return;
      }
      // The layout comes from the XKB_DEFAULT_* environment (rules, model,
      // layout, variant), else the system default.
      xkb_keymap* keymap = xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
      if (!keymap)
      {
         Log::warnf("Platform::buildCharacterTable - the keyboard layout could not be read; keys carry no characters.");
         xkb_context_unref(context);
         return;
      }
      xkb_state* state = xkb_state_new(keymap);
      xkb_mod_index_t shift = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
      // AltGr is looked up as Mod5, the modifier that usually selects the third level in XKB
      // layouts.
      xkb_mod_index_t level3 = xkb_keymap_mod_get_index(keymap, "Mod5");
      // The position in this array is the column number in the character table. Each mask has one
      // bit at the modifier's index, so Shift at index 0 gives 1 and Mod5 at index 7 gives 0x80. A
      // modifier that the layout lacks gives 0: the AltGr column is then skipped, and the Shift
      // column repeats the plain characters.
      const xkb_mod_mask_t masks[3] = {
         0,
         shift == XKB_MOD_INVALID ? 0 : (1u << shift),
         level3 == XKB_MOD_INVALID ? 0 : (1u << level3),
      };

      for (const ScanRow& row : kScanRows)
      {
         // Keys without a scan code cannot be looked up in the keymap, and only key codes 9 to 128
         // are given characters.
         if (row.evdev == 0 || row.keyCode < 9 || row.keyCode > 128)
            continue;
         // XKB key codes are the Linux input codes plus 8, so Q with code 16 is looked up as 24.
         xkb_keycode_t key = row.evdev + 8;
         for (U32 column = 0; column < 3; column++)
         {
            if (column == CharAltGr && masks[CharAltGr] == 0)
               continue;
            // The call replaces the whole modifier state, so nothing carries over from the
            // previous column. Latched and locked modifiers are 0, which keeps Caps Lock out of
            // the result, and the zero layouts select the first layout of the keymap.
            xkb_state_update_mask(state, masks[column], 0, 0, 0, 0, 0);
            // A key without a third level repeats its plain character under
            // AltGr; the table holds nothing for it then.
            if (column == CharAltGr && xkb_state_key_get_level(state, key, 0) == 0)
               continue;
            xkb_keysym_t sym = xkb_state_key_get_one_sym(state, key);
            // Dead keys must be caught before the text lookup, which has no character for them.
            // They are stored with the last argument true, ordinary characters with false.
            if (U16 dead = deadKeyCharacter(sym))
            {
               setKeyCharacter(row.keyCode, column, dead, true);
               continue;
            }
            // The value is 0 when the key gives no character, and the lower bound below drops that
            // as well. The upper bound keeps the cast to U16 lossless: 'a' (0x61) is stored, while
            // tab (0x09) and a character such as 0x1F600 are not.
            U32 utf32 = xkb_state_key_get_utf32(state, key);
            // Control characters (tab, return, escape) are keys, not text.
            if (utf32 >= 0x20 && utf32 != 0x7F && utf32 <= 0xFFFF)
               setKeyCharacter(row.keyCode, column, U16(utf32), false);
         }
      }
      // Drops the one reference taken on each object above; the table has its own entries by now
      // and needs none of them.
      xkb_state_unref(state);
      xkb_keymap_unref(keymap);
      xkb_context_unref(context);
   }
}
