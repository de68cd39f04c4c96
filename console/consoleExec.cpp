// consoleExec.cpp -- the script functions exec and compile: running script files and keeping their compiled ".dso" files.
//
// A script "x.cs" compiles into "x.cs.dso" beside it (editor scripts ".ed.cs"
// and ".ed.gui" into ".edso").  exec uses a compiled file that is not older
// than its script, and writes a fresh one otherwise, except for ".mis" files,
// journaled calls, `$Scripts::ignoreDSOs`, files outside the game's folders
// and files in the preferences folder, which always run from their text.
// Compiled files are written only where the resource manager's write rule
// allows; where it does not, the script still runs from the compiled bytes
// in memory.
#include "console/language/codeBlock.h"
#include "console/scriptRuntime.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/language/stringStack.h"
#include "core/fileStream.h"
#include "core/resourceManager.h"
#include "core/resourcePath.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "core/wholeStream.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
   struct ExecDepthScope
   {
      ExecDepthScope() { Script::runtime()->execs.depth++; }
      ~ExecDepthScope() { Script::runtime()->execs.depth--; }
   };

   bool endsWithIgnoringCase(const char* text, const char* suffix)
   {
      std::size_t length = Platform::strlen(text);
      std::size_t suffixLength = Platform::strlen(suffix);
      return length >= suffixLength && Platform::stricmp(text + length - suffixLength, suffix) == 0;
   }

   /// True when the last component of the path holds a '.'.
   bool hasExtension(const char* path)
   {
      const char* slash = Platform::strrchr(path, '/');
      return Platform::strchr(slash ? slash + 1 : path, '.') != nullptr;
   }

   /// The compiled file's name: the script's name with ".dso" (".edso" for
   /// editor scripts) appended.
   std::string compiledNameOf(const char* script)
   {
      bool editor = endsWithIgnoringCase(script, ".ed.cs") || endsWithIgnoringCase(script, ".ed.gui");
      return std::string(script) + (editor ? ".edso" : ".dso");
   }

   /// Expands a script name ("~/", "./") into expanded and its absolute form
   /// into absolute (both ResourcePath::MaxPath bytes).  False, with resolveScriptPath's
   /// message, when it cannot be expanded.
   bool absoluteScriptPath(const char* name, char* expanded, char* absolute)
   {
      if (!Con::resolveScriptPath(expanded, ResourcePath::MaxPath, name))
         return false;
      Platform::absolutePath(expanded, absolute, ResourcePath::MaxPath);
      return true;
   }

   /// The whole file through the resource manager; false when it cannot be read.
   bool readResourceText(ResourceManager* manager, const char* path, std::string& text)
   {
      Stream* stream = manager->openStreamByName(path);
      if (!stream)
         return false;
      bool ok = readWholeStream(*stream, "exec", path, text);
      manager->closeStream(stream);
      // Script text ends at its first zero byte: say so when more follows.
      std::size_t zero = ok ? text.find('\0') : std::string::npos;
      if (zero != std::string::npos)
      {
         S32 line = 1 + S32(std::count(text.begin(), text.begin() + std::ptrdiff_t(zero), '\n'));
         Con::warnf("%s: zero byte on line %d; the script text ends there.", path, line);
         text.resize(zero);
      }
      return ok;
   }

   /// A compiled file open for reading; closed when it goes.
   struct OpenCompiledFile
   {
      ResourceManager* manager;
      Stream* stream = nullptr;
      explicit OpenCompiledFile(ResourceManager* manager) : manager(manager) {}
      OpenCompiledFile(const OpenCompiledFile&) = delete;
      OpenCompiledFile& operator=(const OpenCompiledFile&) = delete;
      ~OpenCompiledFile() { close(); }
      void close()
      {
         if (stream)
            manager->closeStream(stream);
         stream = nullptr;
      }
   };

   /// Opens a compiled file and reads its version word; false when it cannot
   /// be read.  The stream is left after the version word.
   bool openCompiled(const char* path, U32& version, OpenCompiledFile& file)
   {
      file.close();
      file.stream = file.manager->openStreamByName(path);
      if (file.stream && file.stream->readU32(&version))
         return true;
      file.close();
      return false;
   }

   /// Writes compiled bytes where the write rule allows; false otherwise.
   bool writeCompiledFile(ResourceManager* manager, const char* path, const std::vector<U8>& bytes)
   {
      FileStream stream;
      if (!manager->openForWrite(stream, path, FileStream::Write))
         return false;
      return stream.finish(stream.write(U32(bytes.size()), bytes.data()));
   }

   /// True when the compiled file may be used: there is no script, or the
   /// compiled file is not older than it.  Entries without file times (inside
   /// archives) never outdate a script's text.
   bool compiledIsCurrent(ResourceObject* script, ResourceObject* compiled)
   {
      if (!script)
         return true;
      U64 scriptTime = 0, compiledTime = 0;
      if (!script->getFileTimes(nullptr, &scriptTime) || !compiled->getFileTimes(nullptr, &compiledTime))
         return false;
      return Platform::orderFileTimes(compiledTime, scriptTime) >= 0;
   }

   /// Loads compiled code and runs it in the current frame: from the open
   /// compiled file when there is one (after its version word; the file is
   /// closed before the code runs), else from body (bytes after the version
   /// word).  False when the code does not load.
   bool runCompiled(StringTableEntry name, OpenCompiledFile& file, const std::vector<U8>& body, bool noCalls)
   {
      CodeBlock* block = new CodeBlock();
      bool loaded = file.stream ? block->read(name, *file.stream)
                                : block->readFromMemory(name, body.data(), U32(body.size()));
      file.close();
      if (!loaded)
      {
         delete block;
         return false;
      }
      block->exec(0, name, nullptr, 0, nullptr, noCalls, nullptr, 0);
      return true;
   }

   /// Compiles the script text, writes its compiled file and gives the
   /// compiled bytes after the version word; false on a syntax error.
   bool compileKeeping(ResourceManager* manager, StringTableEntry name, const std::string& text,
                       const std::string& compiledPath, std::vector<U8>& compiledBody)
   {
      Con::printf("Compiling %s...", name);
      std::vector<U8> bytes;
      if (!CodeBlock::compileToBuffer(name, text.c_str(), bytes))
         return false;
      writeCompiledFile(manager, compiledPath.c_str(), bytes);
      compiledBody.assign(bytes.begin() + 4, bytes.end());
      return true;
   }

   /// Runs script text in the current frame under the name.
   void runText(StringTableEntry name, const std::string& text, bool noCalls)
   {
      CodeBlock* block = new CodeBlock();
      block->compileAndRun(text.c_str(), name, noCalls, 0);
   }

   bool execScript(const char* fileName, bool noCalls, bool journal)
   {
      ResourceManager* manager = ResourceManager::get();
      char expanded[ResourcePath::MaxPath], absolute[ResourcePath::MaxPath];
      if (!absoluteScriptPath(fileName, expanded, absolute))
         return false;
      if (!hasExtension(absolute))
      {
         Con::errorfType(Con::LogTypeScriptError, "exec: invalid script file name %s.", absolute);
         return false;
      }
      if (!manager)
      {
         Con::errorfType(Con::LogTypeScriptError, "exec: no resource manager to find %s.", absolute);
         return false;
      }

      // Scripts the game folders do not have may be in the preferences folder.
      std::string scriptPath = absolute;
      std::string compiledPath = compiledNameOf(absolute);
      if (!manager->find(scriptPath.c_str()) && !manager->find(compiledPath.c_str()))
      {
         if (StringTableEntry prefs = getPrefsPath(Platform::trimKnownRoot(absolute)))
         {
            scriptPath = prefs;
            compiledPath = compiledNameOf(prefs);
         }
      }
      // Compiled code and messages carry the name below the known root, so
      // that "~/" and "./" inside the script expand within the game.
      StringTableEntry name = StringTable::insert(Platform::trimKnownRoot(scriptPath.c_str()));

      const char* prefsFolder = getPrefsPath();
      bool useCompiled = !endsWithIgnoringCase(scriptPath.c_str(), ".mis") && !journal &&
                         !Con::getBoolVariable("$Scripts::ignoreDSOs") && !Platform::isAbsolutePath(name) &&
                         !(prefsFolder && Platform::strnicmp(scriptPath.c_str(), prefsFolder, Platform::strlen(prefsFolder)) == 0);

      GameInterface* game = Game;
      if (journal && game && game->isJournalPlaying())
      {
         char journalName[256];
         bool found = false;
         char* text = nullptr;
         U32 length = 0;
         if (!game->readJournalScript(journalName, found, text, length) || !found || !text)
         {
            delete[] text;
            Con::errorfType(Con::LogTypeScriptError, "Journal script read (failed) for %s", name);
            return false;
         }
         Con::printf("Executing (journal-read) %s.", name);
         std::string script(text, length);
         delete[] text;
         runText(name, script, noCalls);
         return true;
      }
      bool recording = journal && game && game->isJournalRecording();

      ResourceObject* scriptEntry = manager->find(scriptPath.c_str());
      ResourceObject* compiledEntry = useCompiled ? manager->find(compiledPath.c_str()) : nullptr;

      // A current compiled file of the right version runs instead of the
      // text, loaded straight from its stream; compiled bytes made here run
      // from memory.
      OpenCompiledFile compiledFile(manager);
      std::vector<U8> compiledBody;
      bool haveCompiled = false;
      if (compiledEntry && compiledIsCurrent(scriptEntry, compiledEntry))
      {
         U32 version = 0;
         if (openCompiled(compiledPath.c_str(), version, compiledFile))
         {
            if (version < DSOVersion)
            {
               compiledFile.close();
               Con::warnf("exec: Found an old DSO (%s, ver %d < %d), ignoring.", compiledPath.c_str(), S32(version),
                          S32(DSOVersion));
            }
            else if (version != DSOVersion)
            {
               // Newer than this engine, or a damaged version word: not "old".
               compiledFile.close();
               Con::warnf("exec: Found a DSO of a version this engine does not read (%s, ver %u; it reads %u), ignoring.",
                          compiledPath.c_str(), unsigned(version), unsigned(DSOVersion));
            }
            else
               haveCompiled = true;
         }
      }

      std::string text;
      bool haveText = false;
      if (scriptEntry && !haveCompiled)
      {
         haveText = readResourceText(manager, scriptPath.c_str(), text);
         if (recording)
            game->writeJournalScript(name, haveText ? text.c_str() : nullptr, haveText ? U32(text.size()) : 0);
         if (!haveText || text.empty())
         {
            Con::errorfType(Con::LogTypeScriptError, "exec: invalid script file %s.", name);
            return false;
         }
         if (useCompiled)
         {
            if (!compileKeeping(manager, name, text, compiledPath, compiledBody))
               return false;
            haveCompiled = true;
            haveText = false;
         }
      }
      else if (recording)
         game->writeJournalScript(name, nullptr, 0);

      if (haveCompiled)
      {
         Con::printf("Loading compiled script %s.", name);
         if (runCompiled(name, compiledFile, compiledBody, noCalls))
            return true;
         // A damaged compiled file is treated like one of another version:
         // its script, when there is one, is compiled again and runs.
         if (!scriptEntry || !readResourceText(manager, scriptPath.c_str(), text) || text.empty())
            return false;
         haveText = true;
         if (useCompiled)
         {
            if (!compileKeeping(manager, name, text, compiledPath, compiledBody))
               return false;
            Con::printf("Loading compiled script %s.", name);
            if (runCompiled(name, compiledFile, compiledBody, noCalls))
               return true;
         }
      }
      if (haveText)
      {
         Con::printf("Executing %s.", name);
         runText(name, text, noCalls);
         return true;
      }
      Con::warnfType(Con::LogTypeScriptError, "Missing file: %s!", expanded);
      return false;
   }
}

ConsoleFunction(exec, bool, 2, 4, "(fileName [, noCalls [, journal]])")
{
   ExecDepthScope depth;
   bool journal = false;
   if (Script::runtime()->execs.journalDepth < Script::runtime()->execs.depth)
      journal = true;
   else
   {
      Script::runtime()->execs.journalDepth = Script::runtime()->execs.depth + 1;
      if (argc > 3 && Platform::atob(argv[3]))
      {
         Script::runtime()->execs.journalDepth = Script::runtime()->execs.depth;
         journal = true;
      }
   }
   bool noCalls = argc > 2 && Platform::atoi(argv[2]) != 0;

   // The script runs nested inside this call: keep the caller's texts safe.
   StringStack::EntryMark mark = Script::runtime()->strings.protectForEntry();
   bool result = execScript(argv[1], noCalls, journal);
   Script::runtime()->strings.restoreEntry(mark);
   return result;
}

ConsoleFunction(compile, bool, 2, 2, "(fileName)")
{
   ResourceManager* manager = ResourceManager::get();
   char expanded[ResourcePath::MaxPath], absolute[ResourcePath::MaxPath];
   if (!absoluteScriptPath(argv[1], expanded, absolute))
      return false;
   std::string text;
   if (!manager || !hasExtension(absolute) || !readResourceText(manager, absolute, text) || text.empty())
   {
      Con::errorfType(Con::LogTypeScriptError, "compile: invalid script file %s.", absolute);
      return false;
   }
   StringTableEntry name = StringTable::insert(Platform::trimKnownRoot(absolute));
   std::string compiledPath = compiledNameOf(absolute);
   Con::printf("Compiling %s...", name);
   std::vector<U8> bytes;
   if (!CodeBlock::compileToBuffer(name, text.c_str(), bytes))
      return false;
   if (!writeCompiledFile(manager, compiledPath.c_str(), bytes))
   {
      Con::errorf("compile: could not write %s.", compiledPath.c_str());
      return false;
   }
   return true;
}
