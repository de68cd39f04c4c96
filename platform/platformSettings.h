// platformSettings.h -- read-only system settings (what the registry held on Windows).
#pragma once

#include "platform/types.h"

#include <string>

namespace Platform
{
   /// Settings are read from INI-style text files, first found wins:
   ///   $XDG_CONFIG_HOME/ombrastel/settings.ini  (default ~/.config/ombrastel/settings.ini)
   ///   /etc/ombrastel/settings.ini
   ///
   ///   # comment (also ';')
   ///   [SOFTWARE/Pinewick/Corvex]      a key: '/' or '\' separate its parts
   ///   Korean = 1                      a value: name = text, blanks around both trimmed
   ///   @ = text                        the key's default (unnamed) value
   ///
   /// Keys and names are compared ignoring case and a leading separator.
   /// Files are read at each call (settings are read rarely); a missing or
   /// unreadable file is simply absent.
   ///
   /// Reads the value; false when absent.  name "" or "@" reads the default value.
   bool readSetting(const char* key, const char* name, std::string* value);

   /// Reads a value written as a decimal or 0x-hex number; false when absent
   /// or not a number.
   bool readSettingU32(const char* key, const char* name, U32* value);

   /// True when "SOFTWARE/Pinewick/Corvex" holds a non-zero "Korean" number.
   bool isKoreanBuild();
} // namespace Platform
