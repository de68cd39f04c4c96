// scriptExecTest.cpp -- exec and compile: compiled-file reuse and refusal, script paths, letter case, bad names and unwritable folders.
#include "console/language/codeBlock.h"
#include "platform/gameInterface.h"
#include "support/gameFolder.h"

#include <gtest/gtest.h>

namespace
{
   // Reads the first four bytes as a little-endian word, so 29 00 00 00 (hex) gives 41. Content
   // shorter than four bytes gives 0, which fails the comparison with DSOVersion instead of
   // reading past the end.
   U32 versionOf(const std::string& bytes)
   {
      if (bytes.size() < 4)
         return 0;
      // Each byte goes through U8 before it is widened: where char is signed, a byte such as 0xff
      // would otherwise become 0xffffffff and swamp the bytes above it.
      return U32(U8(bytes[0])) | U32(U8(bytes[1])) << 8 | U32(U8(bytes[2])) << 16 | U32(U8(bytes[3])) << 24;
   }
}

TEST(ScriptExec, CompilesOnceThenReusesTheCompiledFileUntilTheScriptIsNewer)
{
   GameFolder game;
   game.write("game/a.cs", "echo(\"first\");");
   EXPECT_EQ(game.eval("return exec(\"game/a.cs\");"), "1");
   EXPECT_TRUE(game.saw("Compiling game/a.cs..."));
   EXPECT_TRUE(game.saw("Loading compiled script game/a.cs."));
   EXPECT_TRUE(game.saw("first"));
   // An ASSERT, because the steps below depend on this compiled file being there to be reused or
   // replaced.
   ASSERT_TRUE(game.exists("game/a.cs.dso"));
   EXPECT_EQ(versionOf(game.read("game/a.cs.dso")), DSOVersion);

   // A changed script that is older than its compiled file is not read.
   game.clear();
   game.write("game/a.cs", "echo(\"second\");");
   // Must follow the write, which gives the script a fresh time. Moved back, it is older than the
   // compiled file, so exec answers with the old "first".
   game.age("game/a.cs", -100);
   EXPECT_EQ(game.eval("return exec(\"game/a.cs\");"), "1");
   EXPECT_FALSE(game.saw("Compiling game/a.cs..."));
   EXPECT_TRUE(game.saw("first"));

   // Once newer, it is compiled again.
   game.clear();
   // The text is still the "second" written above; moving its time forward is enough to make exec
   // compile it.
   game.age("game/a.cs", 200);
   game.eval("exec(\"game/a.cs\");");
   EXPECT_TRUE(game.saw("Compiling game/a.cs..."));
   EXPECT_TRUE(game.saw("second"));
}

TEST(ScriptExec, CompiledFileOfAnotherVersionIsIgnoredAndReplaced)
{
   GameFolder game;
   game.write("game/b.cs", "echo(\"fresh\");");
   // The explicit length 8 keeps the zero bytes, where a plain C string would end after the first
   // one. The version word is 0x28, that is 40, one below the 41 in use, and four filler bytes
   // follow.
   game.write("game/b.cs.dso", std::string("\x28\0\0\0junk", 8));
   // With the script older than the compiled file, its time gives no reason to compile, so the
   // version word has to be what causes it.
   game.age("game/b.cs", -100);
   EXPECT_EQ(game.eval("return exec(\"game/b.cs\");"), "1");
   EXPECT_TRUE(game.saw("exec: Found an old DSO (" + game.path("game/b.cs.dso") + ", ver 40 < 41), ignoring."));
   EXPECT_TRUE(game.saw("Compiling game/b.cs..."));
   EXPECT_TRUE(game.saw("fresh"));
   EXPECT_EQ(versionOf(game.read("game/b.cs.dso")), DSOVersion);

   // A version word above this engine's (a newer engine's file, or a damaged
   // word) is no old file: the message says the version is not one read here.
   game.clear();
   // The low byte is still 0x29, but the top byte adds 4 << 24: 67108864 + 41 = 67108905. A check
   // of the low byte alone would take this file for a current one.
   game.write("game/b.cs.dso", std::string("\x29\0\0\x04junk", 8));
   game.age("game/b.cs", -100);
   EXPECT_EQ(game.eval("return exec(\"game/b.cs\");"), "1");
   EXPECT_TRUE(game.saw("exec: Found a DSO of a version this engine does not read (" + game.path("game/b.cs.dso") +
                        ", ver 67108905; it reads 41), ignoring."));
   EXPECT_TRUE(game.saw("fresh"));
   EXPECT_EQ(versionOf(game.read("game/b.cs.dso")), DSOVersion);

   // A damaged compiled file of the right version is treated the same way:
   // a warning, the script compiled again, and it runs.
   game.clear();
   // The version is right, but the next word, the size of the global text pool, reads 4294967295,
   // far more than the file holds, so the refusal comes from the checks made while loading.
   game.write("game/b.cs.dso", std::string("\x29\0\0\0\xff\xff\xff\xff", 8));
   game.age("game/b.cs", -100);
   EXPECT_EQ(game.eval("return exec(\"game/b.cs\");"), "1");
   EXPECT_TRUE(game.saw("Compiling game/b.cs..."));
   EXPECT_TRUE(game.saw("fresh"));
   // The damaged file already had the right version word, so its size is what shows that it was
   // replaced.
   EXPECT_GT(game.read("game/b.cs.dso").size(), 8u);
   EXPECT_EQ(versionOf(game.read("game/b.cs.dso")), DSOVersion);

   // Without its script, a damaged compiled file fails the exec.
   game.clear();
   // No game/c.cs is written, so there is no text to fall back on once the load is refused.
   game.write("game/c.cs.dso", std::string("\x29\0\0\0\xff\xff\xff\xff", 8));
   EXPECT_EQ(game.eval("return exec(\"game/c.cs\");"), "0");
   bool warned = false;
   for (const std::string& line : game.lines())
      warned = warned || line.find("bad compiled file") != std::string::npos;
   EXPECT_TRUE(warned);
}

TEST(ScriptExec, RunsFromTextWithoutCompiledFilesWhereTheyAreNotWanted)
{
   GameFolder game;
   game.write("game/level.mis", "echo(\"mission\");");
   game.write("game/plain.cs", "echo(\"plain\");");
   game.write("game/journaled.cs", "echo(\"journaled\");");
   game.writeAbsolute(game.prefsFolder() + "/game/prefs.cs", "echo(\"prefs\");");
   // Needed before the exec of game/prefs.cs below, which is found through this added search path.
   ResourceManager::get()->addPath(game.prefsFolder().c_str(), false, false);

   EXPECT_EQ(game.eval("return exec(\"game/level.mis\");"), "1");
   EXPECT_TRUE(game.saw("Executing game/level.mis."));
   EXPECT_FALSE(game.exists("game/level.mis.dso"));

   // The setting is a global that outlasts the eval. It is turned off again here so that the
   // journaled case below has to avoid the compiled file by its own argument.
   game.eval("$Scripts::ignoreDSOs = true; exec(\"game/plain.cs\"); $Scripts::ignoreDSOs = false;");
   EXPECT_TRUE(game.saw("plain"));
   EXPECT_FALSE(game.exists("game/plain.cs.dso"));

   game.eval("exec(\"game/journaled.cs\", 0, true);");
   EXPECT_TRUE(game.saw("journaled"));
   EXPECT_FALSE(game.exists("game/journaled.cs.dso"));

   // Found only in the preferences folder; never compiled there.
   EXPECT_EQ(game.eval("return exec(\"game/prefs.cs\");"), "1");
   EXPECT_TRUE(game.saw("prefs"));
   EXPECT_FALSE(std::filesystem::exists(game.prefsFolder() + "/game/prefs.cs.dso"));
}

TEST(ScriptExec, ExpandsScriptPathsAndIgnoresLetterCase)
{
   GameFolder game;
   // "./" starts at the folder of the script being run, so the same prefix in helper.cs leads to
   // game/sub. "~/" leads to the script's top folder, here game.
   game.write("game/main.cs", "exec(\"./sub/helper.cs\"); exec(\"~/top.cs\");");
   game.write("game/sub/helper.cs", "echo(\"helper from \" @ $Con::File); exec(\"./sibling.cs\");");
   game.write("game/sub/sibling.cs", "echo(\"sibling\");");
   game.write("game/top.cs", "echo(\"top\");");
   game.write("Game/Data/Mixed.CS", "echo(\"mixed\");");

   EXPECT_EQ(game.eval("return exec(\"game/main.cs\");"), "1");
   EXPECT_TRUE(game.saw("helper from game/sub/helper.cs"));
   EXPECT_TRUE(game.saw("sibling"));
   EXPECT_TRUE(game.saw("top"));

   // The request matches the written Game/Data/Mixed.CS in neither folder nor file name, so a
   // lookup by exact letters would miss it.
   EXPECT_EQ(game.eval("return exec(\"GAME/data/mixed.cs\");"), "1");
   EXPECT_TRUE(game.saw("mixed"));
}

TEST(ScriptExec, TopLevelLocalsShareTheCallersFrame)
{
   GameFolder game;
   game.write("game/setsLocal.cs", "%fromFile = \"set by file\";");
   // The echo runs after the inner exec has returned. If that file had run in a frame of its own,
   // %fromFile would be empty here.
   game.write("game/runner.cs", "exec(\"./setsLocal.cs\"); echo(\"local: \" @ %fromFile);");
   // As the entry script runs: in a frame of its own.
   Con::evaluate("exec(\"game/runner.cs\");", false, "game/start.cs");
   EXPECT_TRUE(game.saw("local: set by file"));
}

TEST(ScriptExec, BadNamesAndFilesFailWithMessages)
{
   GameFolder game;
   game.write("game/empty.cs", "");
   game.write("game/broken.cs", "function broken( {");
   // The one dot is in the folder name. Taking whatever follows the last dot of the whole path
   // would wrongly find an extension.
   game.write("game.dir/noext", "echo(\"never\");");

   EXPECT_EQ(game.eval("return exec(\"game.dir/noext\");"), "0");
   EXPECT_TRUE(game.saw("exec: invalid script file name " + game.path("game.dir/noext") + "."));
   EXPECT_EQ(game.eval("return exec(\"game/missing.cs\");"), "0");
   EXPECT_TRUE(game.saw("Missing file: game/missing.cs!"));
   EXPECT_EQ(game.eval("return exec(\"game/empty.cs\");"), "0");
   EXPECT_TRUE(game.saw("exec: invalid script file game/empty.cs."));

   EXPECT_EQ(game.eval("return exec(\"game/broken.cs\");"), "0");
   EXPECT_FALSE(game.exists("game/broken.cs.dso"));
   EXPECT_FALSE(game.saw("never"));
}

TEST(ScriptExec, OutsideTheWritePathScriptsStillRunAndNothingIsWritten)
{
   GameFolder game;
   game.write("game/readonly.cs", "echo(\"still runs\");");
   // The game folder now lies outside the writable path. For exec the compiled file is just a
   // by-product, so it still returns 1; for compile it is the whole result, so that returns 0.
   ResourceManager::get()->setWriteablePath(game.path("elsewhere").c_str());
   EXPECT_EQ(game.eval("return exec(\"game/readonly.cs\");"), "1");
   EXPECT_TRUE(game.saw("still runs"));
   EXPECT_FALSE(game.exists("game/readonly.cs.dso"));

   game.clear();
   EXPECT_EQ(game.eval("return compile(\"game/readonly.cs\");"), "0");
   EXPECT_TRUE(game.saw("compile: could not write " + game.path("game/readonly.cs.dso") + "."));
}

TEST(ScriptExec, CompileWritesTheCompiledFileOnly)
{
   GameFolder game;
   game.write("game/tool.ed.cs", "echo(\"not run by compile\");");
   EXPECT_EQ(game.eval("return compile(\"game/tool.ed.cs\");"), "1");
   EXPECT_TRUE(game.saw("Compiling game/tool.ed.cs..."));
   EXPECT_FALSE(game.saw("not run by compile"));
   // A name ending in .ed.cs gets the extension .edso in place of .dso, with the same version word
   // at its start.
   EXPECT_EQ(versionOf(game.read("game/tool.ed.cs.edso")), DSOVersion);

   EXPECT_EQ(game.eval("return compile(\"game/nothing.cs\");"), "0");
   EXPECT_TRUE(game.saw("compile: invalid script file " + game.path("game/nothing.cs") + "."));
}

TEST(ScriptExec, JournaledExecsRecordTheirTextAndReplayIt)
{
   GameFolder game;
   // The inner exec passes no journal argument of its own, yet its text is replayed below after
   // its file is gone: the outer call's setting carries into nested execs.
   game.write("game/outer.cs", "echo(\"outer\"); exec(\"./inner.cs\");");
   game.write("game/inner.cs", "echo(\"inner\");");
   std::string journal = game.path("run.jrn");
   {
      GameInterface recorder;
      recorder.startJournalRecording(journal.c_str());
      EXPECT_EQ(game.eval("return exec(\"game/outer.cs\", 0, true);"), "1");
   }
   // Both files are gone; the journal holds their texts.
   std::filesystem::remove(game.path("game/outer.cs"));
   std::filesystem::remove(game.path("game/inner.cs"));
   // Drops the output of the recording run, so the "inner" seen below can come from the playback
   // alone.
   game.clear();
   {
      GameInterface player;
      player.startJournalPlayback(journal.c_str(), false);
      EXPECT_EQ(game.eval("return exec(\"game/outer.cs\", 0, true);"), "1");
      EXPECT_TRUE(game.saw("Executing (journal-read) game/outer.cs."));
      EXPECT_TRUE(game.saw("Executing (journal-read) game/inner.cs."));
      EXPECT_TRUE(game.saw("inner"));
      // The journal has nothing more for a further exec.
      EXPECT_EQ(game.eval("return exec(\"game/outer.cs\", 0, true);"), "0");
      EXPECT_TRUE(game.saw("Journal script read (failed) for game/outer.cs"));
   }
   EXPECT_FALSE(game.exists("game/outer.cs.dso"));
}

TEST(ScriptExec, ZeroByteEndsTheScriptWithAWarning)
{
   GameFolder game;
   game.write("game/z.cs", std::string("echo(\"before\");\n\0echo(\"after\");", 31));
   EXPECT_EQ(game.eval("return exec(\"game/z.cs\");"), "1");
   EXPECT_TRUE(game.saw("before"));
   EXPECT_FALSE(game.saw("after"));
   EXPECT_TRUE(game.saw(game.path("game/z.cs") + ": zero byte on line 2; the script text ends there."));
}

TEST(ScriptExec, AFileThatExecsItselfStopsAtTheNestingLimit)
{
   GameFolder game;
   // The count goes up before the nested exec, so it includes the run whose own exec is refused.
   game.write("game/self.cs", "$selfRuns++; exec(\"game/self.cs\");");
   EXPECT_EQ(game.eval("$selfRuns = 0; exec(\"game/self.cs\"); return $selfRuns > 100;"), "1");
   // The depth or the stack budget ends it, whichever comes first in this build.
   bool refused = false;
   // Matches just the end of the message, which fits whichever limit was reached.
   for (const std::string& line : game.lines())
      refused = refused || line.find("reached running game/self.cs.") != std::string::npos;
   EXPECT_TRUE(refused);
   // After the refusal and the return through all the nested runs, the interpreter must still
   // evaluate new code.
   EXPECT_EQ(game.eval("return 1 + 1;"), "2");
}
