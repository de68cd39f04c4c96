// platformSettings.cpp -- read-only settings from INI-style files.
#include "platform/platformSettings.h"

#include "platform/platformString.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace
{
// Looks up settings by scanning INI text line by line, with no state kept between calls.
// readSetting brings the key and name to compare form, then has readFrom search the user's file
// and after it the system one. readSettingU32 parses the text found that way, and isKoreanBuild
// tests one such number.
std::string trim(const std::string& text)
{
   dsize_t begin = 0, end = text.size();
   while (begin < end && Platform::isspace(text[begin]))
      ++begin;
   while (end > begin && Platform::isspace(text[end - 1]))
      --end;
   return text.substr(begin, end - begin);
}

/// Key in compare form: separators as '/', no leading or trailing one.
std::string normaliseKey(const std::string& key)
{
   std::string out;
   for (char c : key)
      out += (c == '\\') ? '/' : c;
   while (!out.empty() && out.front() == '/')
      out.erase(0, 1);
   while (!out.empty() && out.back() == '/')
      out.pop_back();
   return out;
}

bool sameText(const std::string& a, const std::string& b)
{
   // The sizes must match first, since the bounded compare alone would accept a mere prefix.
   return a.size() == b.size() && Platform::strnicmp(a.c_str(), b.c_str(), a.size()) == 0;
}

bool readFrom(const std::string& path, const std::string& key, const std::string& name, std::string* value)
{
   std::ifstream file(path);
   if (!file)
      return false;
   bool inKey = false;
   std::string line;
   while (std::getline(file, line))
   {
      line = trim(line);
      if (line.empty() || line[0] == '#' || line[0] == ';')
         continue;
      if (line[0] == '[')
      {
         dsize_t close = line.find(']');
         // For "[A/B]" close is 4, so three characters from index 1 give "A/B". A header without
         // ']' ends the current key, and its entries are skipped.
         inKey = close != std::string::npos && sameText(normaliseKey(trim(line.substr(1, close - 1))), key);
         continue;
      }
      dsize_t equals = line.find('=');
      if (!inKey || equals == std::string::npos)
         continue;
      std::string entry = trim(line.substr(0, equals));
      // The default value is searched for under the empty name, so "@" has to become empty to
      // match.
      if (entry == "@")
         entry.clear();
      if (sameText(entry, name))
      {
         *value = trim(line.substr(equals + 1));
         return true;
      }
   }
   return false;
}
} // namespace

namespace Platform
{

bool readSetting(const char* key, const char* name, std::string* value)
{
   std::string wantKey = normaliseKey(key);
   std::string wantName = (name && Platform::strcmp(name, "@") != 0) ? name : "";

   std::string userFile;
   // A relative or empty XDG_CONFIG_HOME is passed over in favour of HOME.
   if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
      userFile = std::string(config) + "/ombrastel/settings.ini";
   else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
      userFile = std::string(home) + "/.config/ombrastel/settings.ini";

   std::string found;
   // An entry in the user's file hides the system one even when its text is empty.
   if ((!userFile.empty() && readFrom(userFile, wantKey, wantName, &found)) ||
       readFrom("/etc/ombrastel/settings.ini", wantKey, wantName, &found))
   {
      if (value)
         *value = found;
      return true;
   }
   return false;
}

bool readSettingU32(const char* key, const char* name, U32* value)
{
   std::string text;
   // strtoull would accept "-1" and wrap it to a huge number, so signs are refused here.
   if (!readSetting(key, name, &text) || text.empty() || text[0] == '-' || text[0] == '+')
      return false;
   bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
   const char* digits = text.c_str() + (hex ? 2 : 0);
   // Stops "0x-1", whose sign follows the prefix.
   if (!Platform::isalnum(digits[0]))
      return false;
   // strtoull sets errno on overflow but never clears it.
   errno = 0;
   char* end = nullptr;
   // The explicit base 10 reads "010" as ten, not as octal eight.
   unsigned long long number = std::strtoull(digits, &end, hex ? 16 : 10);
   if (errno != 0 || *end != '\0' || number > 0xFFFFFFFFull)
      return false;
   *value = U32(number);
   return true;
}

bool isKoreanBuild()
{
   U32 korean = 0;
   return readSettingU32("SOFTWARE/Pinewick/Corvex", "Korean", &korean) && korean != 0;
}

} // namespace Platform
