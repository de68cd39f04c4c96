// keyTables.cpp -- the key-name and punctuation tables and the per-layout character table.
#include "platform/inputCodes.h"

#include "platform/platformString.h"

namespace
{
   // Translates between input names, key codes and characters. Names and codes are looked up by
   // walking this constant table from the top, so row order matters where two names share a code.
   // Characters come from gCharacterTable, which is filled per keyboard layout:
   // scheduleCharacterTable only raises a flag, and the first later read or write through the
   // functions below runs the build. Code that touches the character table directly has to call
   // settleCharacterTable first, or it may see stale or empty entries.
   const KeyNameEntry kKeyNames[] = {
      {"backspace", SI_KEY, KEY_BACKSPACE},
      {"tab", SI_KEY, KEY_TAB},
      {"return", SI_KEY, KEY_RETURN},
      {"enter", SI_KEY, KEY_RETURN},
      {"shift", SI_KEY, KEY_SHIFT},
      {"ctrl", SI_KEY, KEY_CONTROL},
      {"alt", SI_KEY, KEY_ALT},
      {"pause", SI_KEY, KEY_PAUSE},
      {"capslock", SI_KEY, KEY_CAPSLOCK},
      {"escape", SI_KEY, KEY_ESCAPE},
      {"space", SI_KEY, KEY_SPACE},
      {"pagedown", SI_KEY, KEY_PAGE_DOWN},
      {"pageup", SI_KEY, KEY_PAGE_UP},
      {"end", SI_KEY, KEY_END},
      {"home", SI_KEY, KEY_HOME},
      {"left", SI_KEY, KEY_LEFT},
      {"up", SI_KEY, KEY_UP},
      {"right", SI_KEY, KEY_RIGHT},
      {"down", SI_KEY, KEY_DOWN},
      {"print", SI_KEY, KEY_PRINT},
      {"insert", SI_KEY, KEY_INSERT},
      {"delete", SI_KEY, KEY_DELETE},
      {"help", SI_KEY, KEY_HELP},
      {"win_lwindow", SI_KEY, KEY_WIN_LWINDOW},
      {"win_rwindow", SI_KEY, KEY_WIN_RWINDOW},
      {"win_apps", SI_KEY, KEY_WIN_APPS},
      {"cmd", SI_KEY, KEY_ALT},
      {"opt", SI_KEY, KEY_OPT},
      {"lopt", SI_KEY, KEY_LOPT},
      {"ropt", SI_KEY, KEY_ROPT},
      {"numpad0", SI_KEY, KEY_NUMPAD0},
      {"numpad1", SI_KEY, KEY_NUMPAD0 + 1},
      {"numpad2", SI_KEY, KEY_NUMPAD0 + 2},
      {"numpad3", SI_KEY, KEY_NUMPAD0 + 3},
      {"numpad4", SI_KEY, KEY_NUMPAD0 + 4},
      {"numpad5", SI_KEY, KEY_NUMPAD0 + 5},
      {"numpad6", SI_KEY, KEY_NUMPAD0 + 6},
      {"numpad7", SI_KEY, KEY_NUMPAD0 + 7},
      {"numpad8", SI_KEY, KEY_NUMPAD0 + 8},
      {"numpad9", SI_KEY, KEY_NUMPAD0 + 9},
      {"numpadmult", SI_KEY, KEY_MULTIPLY},
      {"numpadadd", SI_KEY, KEY_ADD},
      {"numpadsep", SI_KEY, KEY_SEPARATOR},
      {"numpadminus", SI_KEY, KEY_SUBTRACT},
      {"numpaddecimal", SI_KEY, KEY_DECIMAL},
      {"numpaddivide", SI_KEY, KEY_DIVIDE},
      {"numpadenter", SI_KEY, KEY_NUMPADENTER},
      {"f1", SI_KEY, KEY_F1},
      {"f2", SI_KEY, KEY_F1 + 1},
      {"f3", SI_KEY, KEY_F1 + 2},
      {"f4", SI_KEY, KEY_F1 + 3},
      {"f5", SI_KEY, KEY_F1 + 4},
      {"f6", SI_KEY, KEY_F1 + 5},
      {"f7", SI_KEY, KEY_F1 + 6},
      {"f8", SI_KEY, KEY_F1 + 7},
      {"f9", SI_KEY, KEY_F1 + 8},
      {"f10", SI_KEY, KEY_F1 + 9},
      {"f11", SI_KEY, KEY_F1 + 10},
      {"f12", SI_KEY, KEY_F1 + 11},
      {"f13", SI_KEY, KEY_F1 + 12},
      {"f14", SI_KEY, KEY_F1 + 13},
      {"f15", SI_KEY, KEY_F1 + 14},
      {"f16", SI_KEY, KEY_F1 + 15},
      {"f17", SI_KEY, KEY_F1 + 16},
      {"f18", SI_KEY, KEY_F1 + 17},
      {"f19", SI_KEY, KEY_F1 + 18},
      {"f20", SI_KEY, KEY_F1 + 19},
      {"f21", SI_KEY, KEY_F1 + 20},
      {"f22", SI_KEY, KEY_F1 + 21},
      {"f23", SI_KEY, KEY_F1 + 22},
      {"f24", SI_KEY, KEY_F1 + 23},
      {"numlock", SI_KEY, KEY_NUMLOCK},
      {"scrolllock", SI_KEY, KEY_SCROLLLOCK},
      {"lshift", SI_KEY, KEY_LSHIFT},
      {"rshift", SI_KEY, KEY_RSHIFT},
      {"lcontrol", SI_KEY, KEY_LCONTROL},
      {"rcontrol", SI_KEY, KEY_RCONTROL},
      {"lalt", SI_KEY, KEY_LALT},
      {"ralt", SI_KEY, KEY_RALT},
      {"tilde", SI_KEY, KEY_TILDE},
      {"minus", SI_KEY, KEY_MINUS},
      {"equals", SI_KEY, KEY_EQUALS},
      {"lbracket", SI_KEY, KEY_LBRACKET},
      {"rbracket", SI_KEY, KEY_RBRACKET},
      {"backslash", SI_KEY, KEY_BACKSLASH},
      {"semicolon", SI_KEY, KEY_SEMICOLON},
      {"apostrophe", SI_KEY, KEY_APOSTROPHE},
      {"comma", SI_KEY, KEY_COMMA},
      {"period", SI_KEY, KEY_PERIOD},
      {"slash", SI_KEY, KEY_SLASH},
      {"lessthan", SI_KEY, KEY_OEM_102},
      {"button0", SI_BUTTON, KEY_BUTTON0},
      {"button1", SI_BUTTON, KEY_BUTTON0 + 1},
      {"button2", SI_BUTTON, KEY_BUTTON0 + 2},
      {"button3", SI_BUTTON, KEY_BUTTON0 + 3},
      {"button4", SI_BUTTON, KEY_BUTTON0 + 4},
      {"button5", SI_BUTTON, KEY_BUTTON0 + 5},
      {"button6", SI_BUTTON, KEY_BUTTON0 + 6},
      {"button7", SI_BUTTON, KEY_BUTTON0 + 7},
      {"button8", SI_BUTTON, KEY_BUTTON0 + 8},
      {"button9", SI_BUTTON, KEY_BUTTON0 + 9},
      {"button10", SI_BUTTON, KEY_BUTTON0 + 10},
      {"button11", SI_BUTTON, KEY_BUTTON0 + 11},
      {"button12", SI_BUTTON, KEY_BUTTON0 + 12},
      {"button13", SI_BUTTON, KEY_BUTTON0 + 13},
      {"button14", SI_BUTTON, KEY_BUTTON0 + 14},
      {"button15", SI_BUTTON, KEY_BUTTON0 + 15},
      {"button16", SI_BUTTON, KEY_BUTTON0 + 16},
      {"button17", SI_BUTTON, KEY_BUTTON0 + 17},
      {"button18", SI_BUTTON, KEY_BUTTON0 + 18},
      {"button19", SI_BUTTON, KEY_BUTTON0 + 19},
      {"button20", SI_BUTTON, KEY_BUTTON0 + 20},
      {"button21", SI_BUTTON, KEY_BUTTON0 + 21},
      {"button22", SI_BUTTON, KEY_BUTTON0 + 22},
      {"button23", SI_BUTTON, KEY_BUTTON0 + 23},
      {"button24", SI_BUTTON, KEY_BUTTON0 + 24},
      {"button25", SI_BUTTON, KEY_BUTTON0 + 25},
      {"button26", SI_BUTTON, KEY_BUTTON0 + 26},
      {"button27", SI_BUTTON, KEY_BUTTON0 + 27},
      {"button28", SI_BUTTON, KEY_BUTTON0 + 28},
      {"button29", SI_BUTTON, KEY_BUTTON0 + 29},
      {"button30", SI_BUTTON, KEY_BUTTON0 + 30},
      {"button31", SI_BUTTON, KEY_BUTTON0 + 31},
      {"xaxis", SI_POV, SI_XAXIS},
      {"yaxis", SI_POV, SI_YAXIS},
      {"zaxis", SI_POV, SI_ZAXIS},
      {"rxaxis", SI_POV, SI_RXAXIS},
      {"ryaxis", SI_POV, SI_RYAXIS},
      {"rzaxis", SI_POV, SI_RZAXIS},
      {"slider", SI_POV, SI_SLIDER},
      {"xpov", SI_POV, SI_XPOV},
      {"ypov", SI_POV, SI_YPOV},
      {"upov", SI_POV, SI_UPOV},
      {"dpov", SI_POV, SI_DPOV},
      {"lpov", SI_POV, SI_LPOV},
      {"rpov", SI_POV, SI_RPOV},
      {"xpov2", SI_POV, SI_XPOV2},
      {"ypov2", SI_POV, SI_YPOV2},
      {"upov2", SI_POV, SI_UPOV2},
      {"dpov2", SI_POV, SI_DPOV2},
      {"lpov2", SI_POV, SI_LPOV2},
      {"rpov2", SI_POV, SI_RPOV2},
      {"anykey", SI_KEY, KEY_ANYKEY},
      {nullptr, 0, 0xFFFFFFFF},
   };
   // Adding or removing a row breaks the build until this count is updated; it does not notice a
   // changed order.
   static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == 144, "143 named inputs and the closing row");

   // These names give characters, not key codes, even where the key table has the same word:
   // "comma" is character 0x2C here but key code 67 there.
   const PunctuationEntry kPunctuation[] = {
      {"space", 0x20},  {"doublequote", 0x22}, {"apostrophe", 0x27}, {"comma", 0x2C},
      {"minus", 0x2D},  {"period", 0x2E},      {"backslash", 0x5C},  {"grave", 0x60},
      {"super2", 0xB2}, {"super3", 0xB3},      {"acute", 0xB4},      {nullptr, 0xFFFF},
   };

   /// Per key code 0..128: the three columns and their dead-key flags.
   struct KeyCharacters
   {
      // Indexed by CharacterColumn: plain, shifted, AltGr. A 0 means the key gives no character in
      // that column.
      U16 character[3];
      bool dead[3];
   };
   // Sized for codes 0 to 128 inclusive, so KEY_OEM_102 (128) is the last key with a row. As a
   // static it starts zeroed, meaning no characters at all.
   KeyCharacters gCharacterTable[129];
   /// Set by scheduleCharacterTable: the table is filled from the layout
   /// when it is next read or written.
   bool gCharacterTablePending = false;

   // Runs a scheduled fill, if there is one. The accessors call it before they touch the table, so
   // the cost of a build falls on the first of them.
   void settleCharacterTable()
   {
      if (!gCharacterTablePending)
         return;
      // Lowered before the build, not after: setKeyCharacter calls back into this function, and
      // with the flag still up a build that stores through it would start itself again without
      // end.
      gCharacterTablePending = false;
      Platform::buildCharacterTable();
   }
}

namespace Platform
{
   const KeyNameEntry* keyNameTable() { return kKeyNames; }
   const PunctuationEntry* punctuationTable() { return kPunctuation; }

   const KeyNameEntry* findKeyName(const char* name)
   {
      if (!name)
         return nullptr;
      // The loop stops at the closing row's null name, so that row is never compared or returned.
      for (const KeyNameEntry* row = kKeyNames; row->name; row++)
         if (stricmp(row->name, name) == 0)
            return row;
      return nullptr;
   }

   const KeyNameEntry* findKeyCode(U32 code)
   {
      // Where names share a code the earlier row wins: KEY_RETURN gives "return", not "enter", and
      // KEY_ALT gives "alt", not "cmd". The closing row ends the loop before its code is tested,
      // so 0xFFFFFFFF finds nothing.
      for (const KeyNameEntry* row = kKeyNames; row->name; row++)
         if (row->code == code)
            return row;
      return nullptr;
   }

   U16 keyCodeToCharacter(U32 code, U32 column)
   {
      settleCharacterTable();
      // Both values are unsigned, so a negative number passed in wraps to a large one and is
      // turned away here too.
      if (code > 128 || column > 2)
         return 0;
      return gCharacterTable[code].character[column];
   }

   bool isDeadKey(U32 code, U32 column)
   {
      settleCharacterTable();
      // The range tests come first and short-circuit, which keeps the index within the table;
      // anything out of range is simply not a dead key.
      return code <= 128 && column <= 2 && gCharacterTable[code].dead[column];
   }

   U32 characterToKeyCode(U16 character)
   {
      // 0 marks an empty cell, so searching for it would return the first key without a plain
      // character instead of no key.
      if (character == 0)
         return 0;
      settleCharacterTable();
      // Columns form the outer loop, so a plain match on a high code beats a shifted match on a
      // low one: a character that is shifted on code 30 and plain on code 60 gives 60.
      for (U32 column = 0; column < 3; column++)
         for (U32 code = 9; code <= 128; code++)
            if (gCharacterTable[code].character[column] == character)
               return code;
      return 0;
   }

   void setKeyCharacter(U32 code, U32 column, U16 character, bool dead)
   {
      // A pending fill has to run before the store; if it ran later, it could overwrite the entry
      // written here.
      settleCharacterTable();
      // Codes 0-8 (backspace to capslock) never carry characters.
      if (code < 9 || code > 128 || column > 2)
         return;
      // Character and flag are replaced together, so storing 0 with false empties the cell again.
      gCharacterTable[code].character[column] = character;
      gCharacterTable[code].dead[column] = dead;
   }

   void scheduleCharacterTable()
   {
      // The old contents stay until the next access, and several calls before it still lead to a
      // single build.
      gCharacterTablePending = true;
   }

   void clearCharacterTable()
   {
      // Without this the next lookup would run the pending build and refill the table just
      // emptied.
      gCharacterTablePending = false;
      // A value-initialised entry has all characters 0 and all dead flags false, the same state as
      // at program start.
      for (KeyCharacters& entry : gCharacterTable)
         entry = KeyCharacters();
   }
}
