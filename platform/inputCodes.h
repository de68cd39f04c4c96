// inputCodes.h -- the engine's input vocabulary: key, button, axis and hat codes, their names, and the character table.
#pragma once

#include "platform/types.h"

/// Modifier bits of input events (`InputEvent::modifier`).  Bindings always
/// carry both bits of a pair.
enum ModifierKeys
{
   SI_LSHIFT = 0x01,
   SI_RSHIFT = 0x02,
   SI_SHIFT  = 0x03,
   SI_LCTRL  = 0x04,
   SI_RCTRL  = 0x08,
   SI_CTRL   = 0x0C,
   SI_LALT   = 0x10,
   SI_RALT   = 0x20,
   SI_ALT    = 0x30,
   SI_MAC_LOPT = 0x40,
   SI_MAC_ROPT = 0x80,
   SI_MAC_OPT  = 0xC0,
};

/// Key codes (object type 10), fixed for the whole program.
enum KeyCodes
{
   KEY_NULL = 0,
   KEY_BACKSPACE = 1, KEY_TAB, KEY_RETURN, KEY_CONTROL, KEY_ALT, KEY_SHIFT, KEY_PAUSE, KEY_CAPSLOCK,
   KEY_ESCAPE, KEY_SPACE, KEY_PAGE_DOWN, KEY_PAGE_UP, KEY_END, KEY_HOME, KEY_LEFT, KEY_UP, KEY_RIGHT,
   KEY_DOWN, KEY_PRINT, KEY_INSERT, KEY_DELETE, KEY_HELP,                       // 1-22
   KEY_0 = 23,                                                                   // digits 23-32
   KEY_A = 33,                                                                   // letters 33-58
   KEY_Z = 58,
   KEY_TILDE = 59, KEY_MINUS, KEY_EQUALS, KEY_LBRACKET, KEY_RBRACKET, KEY_BACKSLASH, KEY_SEMICOLON,
   KEY_APOSTROPHE, KEY_COMMA, KEY_PERIOD, KEY_SLASH,                             // 59-69
   KEY_NUMPAD0 = 70,                                                             // 70-79
   KEY_MULTIPLY = 80, KEY_ADD, KEY_SEPARATOR, KEY_SUBTRACT, KEY_DECIMAL, KEY_DIVIDE, KEY_NUMPADENTER,
   KEY_F1 = 87,                                                                  // f1-f24 87-110
   KEY_F24 = 110,
   KEY_NUMLOCK = 111, KEY_SCROLLLOCK, KEY_LCONTROL, KEY_RCONTROL, KEY_LALT, KEY_RALT, KEY_LSHIFT,
   KEY_RSHIFT, KEY_WIN_LWINDOW, KEY_WIN_RWINDOW, KEY_WIN_APPS,                   // 111-121
   KEY_OEM_102 = 128,                                                            // "lessthan"
   KEY_OPT = 144, KEY_LOPT, KEY_ROPT,
   KEY_ANYKEY = 0xFFFE,                                                          // bindings only

   KEY_BUTTON0 = 256,                                                            // button0-31: 256-287
   KEY_BUTTON31 = 287,
};

/// The key code of a capital letter 'A'..'Z'.
constexpr U8 letterKey(char letter) { return U8(KEY_A + (letter - 'A')); }

/// Axis codes (move events carry them as their object type) and hat codes.
enum InputObjectCodes
{
   SI_XPOV = 516, SI_YPOV, SI_UPOV, SI_DPOV, SI_LPOV, SI_RPOV,
   SI_XAXIS = 523, SI_YAXIS, SI_ZAXIS, SI_RXAXIS, SI_RYAXIS, SI_RZAXIS, SI_SLIDER,
   SI_XPOV2 = 530, SI_YPOV2, SI_UPOV2, SI_DPOV2, SI_LPOV2, SI_RPOV2,
};

/// Object types of the name tables.
enum
{
   SI_BUTTON = 2,
   SI_POV    = 3,   ///< axes and hats
   SI_KEY    = 10,
};

/// One row of the key-name table.
struct KeyNameEntry
{
   const char* name;
   U32 type;
   U32 code;
};

/// One row of the punctuation table: a character named by a word.
struct PunctuationEntry
{
   const char* name;
   U16 character;
};

/// The character table's columns.
enum CharacterColumn
{
   CharPlain   = 0,
   CharShifted = 1,
   CharAltGr   = 2,
};

namespace Platform
{
   /// The 143 named inputs in search order (first match wins, by name and by
   /// code), closed by a row with code 0xFFFFFFFF.  Digits and letters have
   /// no rows: they are named by their character.
   const KeyNameEntry* keyNameTable();
   /// The 11 named characters, closed by character 0xFFFF.
   const PunctuationEntry* punctuationTable();

   /// The row named `name` (case-insensitive), null when none.
   const KeyNameEntry* findKeyName(const char* name);
   /// The first row with `code`, null when none.
   const KeyNameEntry* findKeyCode(U32 code);

   /// The character a key gives in a column of the current layout; 0 for codes
   /// above 128, other columns or keys without one.
   U16 keyCodeToCharacter(U32 code, U32 column);
   /// True when that character is a dead key (an accent waiting for a letter).
   bool isDeadKey(U32 code, U32 column);
   /// The lowest key code 9..128 whose plain character equals `character`,
   /// else the lowest whose shifted one does, else AltGr; 0 when none.
   U32 characterToKeyCode(U16 character);
   /// Stores one entry of the table (the platform fills it from the layout).
   void setKeyCharacter(U32 code, U32 column, U16 character, bool dead);
   /// Empties the table (and drops a scheduled fill).
   void clearCharacterTable();
   /// Fills the character table from the current keyboard layout.
   void buildCharacterTable();
   /// Has the table filled from the layout when it is first read or written:
   /// compiling a layout costs milliseconds that a start which never sees a
   /// key should not pay.
   void scheduleCharacterTable();

   /// The platform's scan codes (Linux input-event codes, which equal the PC
   /// set-1 codes of the main block) to key codes and back; 0 when unmapped.
   U32 scanCodeToKeyCode(U32 scanCode);
   U32 keyCodeToScanCode(U32 keyCode);
}
