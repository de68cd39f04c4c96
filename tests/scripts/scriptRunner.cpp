// scriptRunner.cpp -- runs a script file through Con::evaluate and compares the console output with the expected text beside it.
//
//    script_runner <test.cs> <expected.txt>     exit 0 when the output matches
//    script_runner <test.cs> --print            prints the output only
//    ... --dso <file>                              compiles the script to a compiled
//                                                  file, then loads and runs that
//    ... --load <file>                             loads and runs an existing compiled
//                                                  file (the script is not read again)
//
// The script runs under its file name (without folders), so messages that
// name the script are the same on every machine.  The Sim manager runs as in
// the game; after the script, Sim time advances in 32 ms steps until no
// timed event is left (at most 10000 steps), and scripts may advance it
// themselves with advanceSimTime(ms), and set the string stack's limit
// with setStringStackLimit(bytes) (0 for the default).  Checked against an expected text,
// files a script writes go below $Test::tempFolder, a fresh folder removed
// after the run, never into the folder the runner was started in; a --print
// run (a program run as it is, e.g. by the benchmarks) gets no such folder.
#include "console/language/codeBlock.h"
#include "console/scriptRuntime.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "core/frameAllocator.h"
#include "core/fileStream.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <clocale>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

namespace
{
   std::string gOutput;

   void capture(S32, const char* text)
   {
      gOutput += text;
      gOutput += '\n';
   }

   // C stdio rather than streams: no stream or locale set-up in every run.
   bool readFile(const char* path, std::string& out)
   {
      std::FILE* in = std::fopen(path, "rb");
      if (!in)
         return false;
      out.clear();
      char buffer[65536];
      std::size_t got;
      while ((got = std::fread(buffer, 1, sizeof(buffer), in)) > 0)
         out.append(buffer, got);
      bool ok = !std::ferror(in);
      std::fclose(in);
      return ok;
   }
}

ConsoleFunction(advanceSimTime, void, 2, 2, "(milliseconds)")
{
   Sim::advanceTime(U32(Platform::atoi(argv[1])));
}

ConsoleFunction(setStringStackLimit, void, 2, 2, "(bytes)")
{
   const U32 bytes = U32(std::strtoul(argv[1], nullptr, 10));
   Script::runtime()->strings.setSizeLimit(bytes ? bytes : StringStack::DefaultSizeLimit);
}

int main(int argc, char** argv)
{
   if (argc < 3)
   {
      std::fprintf(stderr, "usage: script_runner <test.cs> <expected.txt | --print>\n");
      return 2;
   }
   std::setlocale(LC_ALL, "C");
   FrameAllocator::init(FrameAllocator::DefaultCapacity);
   StringTable::create();
   Con::init();
   Sim::init();
   Con::addConsumer(capture);

   std::string script;
   if (!(argc >= 5 && std::string(argv[3]) == "--load") && !readFile(argv[1], script))
   {
      std::fprintf(stderr, "cannot read %s\n", argv[1]);
      return 2;
   }
   std::string name = argv[1];
   std::size_t slash = name.find_last_of('/');
   if (slash != std::string::npos)
      name = name.substr(slash + 1);
   struct RemoveAtEnd
   {
      std::string path;
      ~RemoveAtEnd()
      {
         std::error_code ignored;
         if (!path.empty())
            std::filesystem::remove_all(path, ignored);
      }
   } removeTempFolder;
   if (std::string(argv[2]) != "--print")
   {
      std::string tempPattern = (std::filesystem::temp_directory_path() / "ombrastel-script-XXXXXX").string();
      const char* tempFolder = ::mkdtemp(&tempPattern[0]);
      if (!tempFolder)
      {
         std::fprintf(stderr, "cannot make a temporary folder\n");
         return 2;
      }
      removeTempFolder.path = tempFolder;
      Con::setVariable("$Test::tempFolder", tempFolder);
   }
   bool loadOnly = argc >= 5 && std::string(argv[3]) == "--load";
   if (argc >= 5 && (loadOnly || std::string(argv[3]) == "--dso"))
   {
      CodeBlock compiler;
      if (!loadOnly && !compiler.compile(argv[4], name.c_str(), script.c_str()))
      {
         std::fprintf(stderr, "cannot compile %s\n", argv[1]);
         return 1;
      }
      FileStream stream;
      U32 version = 0;
      if (!stream.open(argv[4], FileStream::Read) || !stream.readU32(&version) || version != DSOVersion)
      {
         std::fprintf(stderr, "cannot open %s\n", argv[4]);
         return 1;
      }
      CodeBlock* block = new CodeBlock();
      if (!block->read(StringTable::insert(name.c_str()), stream))
         return 1;
      block->exec(0, block->name, nullptr, 0, nullptr, false, nullptr, -1);
   }
   else
      Con::evaluate(script.c_str(), false, name.c_str());
   for (U32 step = 0; step < 10000 && Sim::getEventCount() > 0; step++)
      Sim::advanceTime(32);
   Con::removeConsumer(capture);
   Sim::shutdown();
   // As at the end of the program: the functions the script defined let go
   // of their compiled code (an eval'd definition's block has no other holder).
   Con::shutdown();

   if (std::string(argv[2]) == "--print")
   {
      std::fwrite(gOutput.data(), 1, gOutput.size(), stdout);
      return 0;
   }
   std::string expected;
   if (!readFile(argv[2], expected))
   {
      std::fprintf(stderr, "cannot read %s\n", argv[2]);
      return 2;
   }
   if (expected == gOutput)
      return 0;
   std::istringstream e(expected), o(gOutput);
   std::string el, ol;
   for (U32 line = 1;; line++)
   {
      bool he = bool(std::getline(e, el));
      bool ho = bool(std::getline(o, ol));
      if (!he && !ho)
         break;
      if (!he || !ho || el != ol)
      {
         std::fprintf(stderr, "%s: first difference at output line %u\n  expected: %s\n  actual:   %s\n", argv[1], line,
                      he ? el.c_str() : "<end>", ho ? ol.c_str() : "<end>");
         break;
      }
   }
   std::fwrite(gOutput.data(), 1, gOutput.size(), stderr);
   return 1;
}
