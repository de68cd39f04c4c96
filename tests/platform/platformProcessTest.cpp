// platformProcessTest.cpp -- quit requests, single-instance claims, starting programs, the browser and settings.
#include "platform/executeThread.h"
#include "platform/platformProcess.h"
#include "platform/platformSettings.h"
#include "platform/countingSemaphore.h"
#include "console/console.h"
#include "platformTestSupport.h"
#include "console/consoleCapture.h"

#include <csignal>
#include <vector>

// Exercises process control against real child programs and temporary folders. Recorder scripts
// write their working folder and then their arguments, one per line, to a file that the tests
// compare, which shows exactly what a program received. Environment variables are redirected for
// the length of a test, so locks, settings and program lookups land in the temporary folder.
// ExecuteThread tests wait on a semaphore signalled by the completion callback before they read
// its results.
TEST(PlatformProcess, QuitRequestIsTakenOnce)
{
   S32 code = -1;
   EXPECT_FALSE(Platform::takeQuitRequest(&code));
   Platform::requestQuit(3);
   // Taking the request also clears it, so the next call finds none.
   EXPECT_TRUE(Platform::takeQuitRequest(&code));
   EXPECT_EQ(code, 3);
   EXPECT_FALSE(Platform::takeQuitRequest(&code));
}

TEST(PlatformProcess, ExitProcessEndsAtOnceWithTheCode)
{
   GTEST_FLAG_SET(death_test_style, "threadsafe");
   EXPECT_EXIT(Platform::exitProcess(7), testing::ExitedWithCode(7), "");
   Platform::debugBreak();   // no debugger attached: nothing happens
}

TEST(PlatformProcess, SplitCommandLine)
{
   struct Case { const char* line; std::vector<std::string> args; };
   // Blanks and tabs separate arguments. A quote in mid-word stays in the text but still protects
   // the blank, so pre"mid dle" gives the single argument pre"mid dle. A quoted empty pair is an
   // empty argument, a lone quote at the end adds nothing, and shell characters are plain text.
   const Case cases[] = {
      { "", {} },
      { "   ", {} },
      { "a b\tc", { "a", "b", "c" } },
      { "\"two words\" x", { "two words", "x" } },
      { "pre\"mid dle\"", { "pre\"mid dle" } },
      { "a \"\" b", { "a", "", "b" } },
      { "a \"", { "a" } },
      { "\"open to end", { "open to end" } },
      { "x;rm -rf $HOME", { "x;rm", "-rf", "$HOME" } },
   };
   for (const Case& c : cases)
      EXPECT_EQ(Platform::splitCommandLine(c.line), c.args) << '[' << c.line << ']';
}

TEST(PlatformProcess, SingleInstanceClaim)
{
   GTEST_FLAG_SET(death_test_style, "threadsafe");
   TempFolder runtime;
   // Lock files go under this folder, so the test does not meet claims held elsewhere by the user.
   ScopedEnv env("XDG_RUNTIME_DIR", runtime.path().c_str());

   ASSERT_TRUE(Platform::claimSingleInstance("CorvexTest"));
   EXPECT_FALSE(Platform::claimSingleInstance("CorvexTest")) << "held already";
   EXPECT_TRUE(Platform::claimSingleInstance("Other"));
   // Another process cannot claim it while this one holds it.
   EXPECT_EXIT(std::exit(Platform::claimSingleInstance("CorvexTest") ? 0 : 3), testing::ExitedWithCode(3), "");

   // Takes no name; afterwards CorvexTest can be claimed again.
   Platform::releaseSingleInstance();
   EXPECT_EXIT(std::exit(Platform::claimSingleInstance("CorvexTest") ? 0 : 3), testing::ExitedWithCode(0), "");
   EXPECT_TRUE(Platform::claimSingleInstance("CorvexTest"));
   Platform::releaseSingleInstance();

   // A name never leaves the folder.
   EXPECT_TRUE(Platform::claimSingleInstance("../up/x"));
   Platform::releaseSingleInstance();
   struct stat info;
   // Slashes become underscores, so ../up/x is locked as .._up_x followed by the user id, inside
   // the runtime folder.
   EXPECT_EQ(stat(runtime.file(".._up_x." + std::to_string(getuid()) + ".lock").c_str(), &info), 0);
}

TEST(PlatformProcess, SpawnPassesArgumentsVerbatimWithoutAShell)
{
   TempFolder folder;
   std::string out = folder.file("out.txt");
   std::string recorder = writeRecorder(folder, "recorder", out);
   const std::string tricky = "a b; touch pwned $(id) `id` \"q\" *";
   Platform::ProcessId pid = Platform::spawnProcess({ recorder, tricky, "" , "-x" }, folder.path().c_str(), false);
   ASSERT_GT(pid, 0);
   EXPECT_EQ(Platform::waitForProcess(pid, 10000), Platform::ProcessEnded);
   // The first wait already collected the ended child, so its id is no longer known.
   EXPECT_EQ(Platform::waitForProcess(pid, 0), Platform::ProcessUnknown) << "collected";
   // The empty argument shows up as the blank line before -x, so it was passed on and not dropped.
   EXPECT_EQ(waitForFileText(out), folder.path() + "\n" + tricky + "\n\n-x\n");
   struct stat info;
   // A shell reading the argument would have run touch and left this file in the working folder.
   EXPECT_NE(stat(folder.file("pwned").c_str(), &info), 0);

   EXPECT_EQ(Platform::spawnProcess({ folder.file("missing") }, nullptr, false), -1);
   // The program exists but its working folder does not; this too is reported as -1, not as a
   // started process.
   EXPECT_EQ(Platform::spawnProcess({ recorder }, folder.file("no-such-folder").c_str(), false), -1);
   EXPECT_EQ(Platform::spawnProcess({}, nullptr, false), -1);
   EXPECT_EQ(Platform::spawnProcess({ "no-such-program-anywhere" }, nullptr, true), -1);
}

namespace
{
// Programs started without a folder of their own inherit this one, so it is the first line a
// recorder writes. Gives an empty string if getcwd() fails.
std::string currentFolder()
{
   char buffer[4096];
   return getcwd(buffer, sizeof(buffer)) ? buffer : "";
}

// Kept outside the class because the consumer is a plain function with no data argument.
std::vector<std::string> gErrors;
void collectErrors(S32 level, const char* text)
{
   if (level == Con::LevelError)
      gErrors.push_back(text);
}

// Collects console errors for the length of a scope. The list is emptied on entry, and the
// consumer is removed on exit so that later tests do not add to it.
class ConsoleErrors
{
public:
   ConsoleErrors() { gErrors.clear(); Con::addConsumer(&collectErrors); }
   ~ConsoleErrors() { Con::removeConsumer(&collectErrors); }
};
} // namespace

TEST(PlatformProcess, WebBrowserRefusesOptionLikeAndControlUrls)
{
   TempFolder folder;
   std::string out = folder.file("out.txt");
   writeRecorder(folder, "xdg-open", out);
   // The search path holds just this folder, so xdg-open resolves to the recorder instead of the
   // desktop's own.
   ScopedEnv path("PATH", folder.path().c_str());
   // There is no settings file here, so no configured browser takes the place of xdg-open.
   ScopedEnv config("XDG_CONFIG_HOME", folder.path().c_str());
   ConsoleErrors errors;

   // A leading dash could be taken for an option by the browser; the others contain a control
   // character: newline, carriage return, delete or tab.
   const char* refused[] = { "-x", "--help", "http://a\nb", "http://a\rb", "http://a\x7f", "\thttp://a" };
   for (const char* url : refused)
      EXPECT_FALSE(Platform::openWebBrowser(url)) << url;
   // One error is logged per refused address.
   EXPECT_EQ(gErrors.size(), sizeof(refused) / sizeof(refused[0]));
   struct stat info;
   EXPECT_NE(stat(out.c_str(), &info), 0) << "nothing was started";
   // Emptied so that the last check covers the accepted address alone.
   gErrors.clear();

   // Quotes, blanks and shell characters are allowed and must arrive unchanged as one argument.
   const char* url = "http://example.invalid/?a=1;b=$(id)&c=\"d\" e";
   EXPECT_TRUE(Platform::openWebBrowser(url));
   EXPECT_EQ(waitForFileText(out), currentFolder() + "\n" + url + "\n");
   EXPECT_TRUE(gErrors.empty());
}

TEST(PlatformProcess, WebBrowserFromSettingsCutBeforePlaceholder)
{
   TempFolder folder;
   std::string out = folder.file("out.txt");
   // The blank in the name makes the command depend on its quotes being honoured.
   std::string browser = writeRecorder(folder, "my browser", out);
   mkdir(folder.file("ombrastel").c_str(), 0755);
   // The command is cut at the placeholder and the address is appended as one argument: the
   // program gets --new-window and the address, while --ignored is lost.
   folder.write("ombrastel/settings.ini",
                "[http\\shell\\open\\command]\n"
                "@ = \"" + browser + "\" --new-window \"%1\" --ignored\n");
   ScopedEnv config("XDG_CONFIG_HOME", folder.path().c_str());
   ConsoleErrors errors;

   EXPECT_TRUE(Platform::openWebBrowser("http://example.invalid/x y"));
   EXPECT_EQ(waitForFileText(out), currentFolder() + "\n--new-window\nhttp://example.invalid/x y\n");
   EXPECT_TRUE(gErrors.empty());
}

TEST(PlatformProcess, WebBrowserMissingReportsFailure)
{
   TempFolder folder;
   // An empty folder as the search path means xdg-open cannot be found.
   ScopedEnv path("PATH", folder.path().c_str());
   ScopedEnv config("XDG_CONFIG_HOME", folder.path().c_str());
   ConsoleErrors errors;
   EXPECT_FALSE(Platform::openWebBrowser("http://example.invalid/"));
   ASSERT_EQ(gErrors.size(), 1u);
   EXPECT_NE(gErrors[0].find("xdg-open"), std::string::npos);
}

TEST(PlatformSettings, ReadsValuesAbsentAsAbsent)
{
   TempFolder folder;
   mkdir(folder.file("ombrastel").c_str(), 0755);
   ScopedEnv config("XDG_CONFIG_HOME", folder.path().c_str());

   std::string text;
   // A marker value: a failed read must leave the output as it was.
   U32 number = 99;
   EXPECT_FALSE(Platform::readSetting("SOFTWARE/Pinewick/Corvex", "Korean", &text)) << "no file";
   EXPECT_FALSE(Platform::isKoreanBuild());

   // Written after the failed reads above; the later reads find it, so a missing file is not
   // remembered.
   folder.write("ombrastel/settings.ini",
                "# settings\n"
                "; another comment\n"
                "[SOFTWARE\\Pinewick\\Corvex]\n"
                "  Korean =  1 \n"
                "Hex = 0x1F\n"
                "Octal = 010\n"
                "Big = 4294967296\n"
                "Negative = -1\n"
                "Word = abc\n"
                "Empty =\n"
                "@ = the default\n"
                "[other]\n"
                "Korean = 0\n");

   struct TextCase { const char* key; const char* name; bool found; const char* value; };
   // Keys and names match in any case, with either slash and with a leading one. An empty name and
   // @ both mean the key's default value. An empty value counts as found, and a parent key does
   // not see its child's values.
   const TextCase texts[] = {
      { "SOFTWARE/Pinewick/Corvex", "Korean", true, "1" },
      { "\\software\\pinewick\\corvex", "KOREAN", true, "1" },
      { "SOFTWARE/Pinewick/Corvex", "", true, "the default" },
      { "SOFTWARE/Pinewick/Corvex", "@", true, "the default" },
      { "SOFTWARE/Pinewick/Corvex", "Empty", true, "" },
      { "SOFTWARE/Pinewick/Corvex", "Missing", false, "" },
      { "SOFTWARE/Pinewick", "Korean", false, "" },
      { "other", "Korean", true, "0" },
   };
   for (const TextCase& c : texts)
   {
      text = "unchanged";
      EXPECT_EQ(Platform::readSetting(c.key, c.name, &text), c.found) << c.key << " " << c.name;
      EXPECT_EQ(text, c.found ? c.value : "unchanged") << c.key << " " << c.name;
   }

   struct NumberCase { const char* name; bool found; U32 value; };
   // 0x1F is read as 31, but 010 is decimal 10, not octal 8. 4294967296 is one more than a U32 can
   // hold, so it is refused instead of wrapping to 0; negative, non-numeric and empty values are
   // refused as well.
   const NumberCase numbers[] = {
      { "Korean", true, 1 }, { "Hex", true, 31 }, { "Octal", true, 10 }, { "Big", false, 0 },
      { "Negative", false, 0 }, { "Word", false, 0 }, { "Empty", false, 0 }, { "Missing", false, 0 },
   };
   for (const NumberCase& c : numbers)
   {
      number = 99;
      EXPECT_EQ(Platform::readSettingU32("SOFTWARE/Pinewick/Corvex", c.name, &number), c.found) << c.name;
      EXPECT_EQ(number, c.found ? c.value : 99u) << c.name;
   }
   EXPECT_TRUE(Platform::isKoreanBuild());
}

namespace
{
// Receives the completion callback on the worker thread. The fields are atomic because the test
// thread reads them, and a record is declared before its ExecuteThread so that it is destroyed
// after it.
struct DoneRecord
{
   CountingSemaphore done{0};
   std::atomic<int> calls{0};
   std::atomic<bool> success{false};
   std::atomic<ThreadId> thread{0};

   static void onDone(ExecuteThread*, bool success, void* data)
   {
      DoneRecord* r = static_cast<DoneRecord*>(data);
      r->success = success;
      r->thread = Thread::callerThreadId();
      r->calls++;
      // Signalled last, so a waiting test wakes to find the other fields filled in.
      r->done.signal();
   }
};
} // namespace

TEST(PlatformExecute, RunsProgramWithParametersAndReportsItsEnd)
{
   TempFolder folder;
   std::string out = folder.file("out.txt");
   writeRecorder(folder, "tool", out);
   mkdir(folder.file("work").c_str(), 0755);

   DoneRecord record;
   // The parameter text is split into arguments without a shell: the quoted part becomes "two
   // three" and ;id stays plain text.
   ExecuteThread execute(folder.file("tool").c_str(), "one \"two three\" ;id", folder.file("work").c_str(),
                         &DoneRecord::onDone, &record);
   ASSERT_TRUE(execute.start());
   record.done.wait(true);
   EXPECT_TRUE(record.success);
   EXPECT_NE(record.thread.load(), Thread::callerThreadId()) << "reported on the worker";
   EXPECT_EQ(waitForFileText(out), folder.file("work") + "\none\ntwo three\n;id\n");
   EXPECT_TRUE(execute.waitForEnd());
   // Checked after the worker has ended, when no second report can still arrive.
   EXPECT_EQ(record.calls, 1);
}

TEST(PlatformExecute, RelativeFileIsFoundFromTheWorkingFolderInAnyCase)
{
   TempFolder folder;
   std::string out = folder.file("out.txt");
   writeRecorder(folder, "tool", out);
   char previous[4096];
   ASSERT_TRUE(getcwd(previous, sizeof(previous)));
   ASSERT_EQ(chdir(folder.path().c_str()), 0);
   DoneRecord record;
   // The file on disk is named tool, so finding it takes a search that ignores case.
   ExecuteThread execute("TOOL", nullptr, nullptr, &DoneRecord::onDone, &record);
   bool started = execute.start();
   // The folder belongs to the whole process, so it is restored before ASSERT_TRUE can leave the
   // test.
   EXPECT_EQ(chdir(previous), 0);
   ASSERT_TRUE(started);
   record.done.wait(true);
   // With no folder given, the program runs in the one current at start(), not in the one restored
   // afterwards.
   EXPECT_EQ(waitForFileText(out), folder.path() + "\n");
}

TEST(PlatformExecute, DocumentsOpenWithXdgOpenAndMissingFilesStartNothing)
{
   TempFolder folder;
   std::string out = folder.file("out.txt");
   writeRecorder(folder, "xdg-open", out);
   std::string document = folder.write("notes.txt", "hello");
   ScopedEnv path("PATH", folder.path().c_str());

   DoneRecord record;
   {
      ExecuteThread missing(folder.file("absent.txt").c_str(), nullptr, nullptr, &DoneRecord::onDone, &record);
      EXPECT_FALSE(missing.start());
      EXPECT_FALSE(missing.isRunning());
      ExecuteThread empty("", nullptr, nullptr, &DoneRecord::onDone, &record);
      EXPECT_FALSE(empty.start());
   }
   // Checked after both objects are gone, so neither a failed start nor destruction calls back.
   EXPECT_EQ(record.calls, 0);

   // The document is handed to xdg-open as its one argument; the parameter text is not passed on,
   // as the recorded lines show.
   ExecuteThread open(document.c_str(), "ignored", nullptr, &DoneRecord::onDone, &record);
   ASSERT_TRUE(open.start());
   record.done.wait(true);
   EXPECT_TRUE(record.success);
   EXPECT_EQ(waitForFileText(out), currentFolder() + "\n" + document + "\n");
}

TEST(PlatformExecute, StoppingDoesNotWaitForTheProgram)
{
   TempFolder folder;
   // exec replaces the shell with sleep, so the process id is that of sleep itself and the kill
   // below leaves nothing running.
   std::string waiter = folder.write("waiter", "#!/bin/sh\nexec sleep 60\n", true);
   DoneRecord record;
   Platform::ProcessId pid = -1;
   {
      ExecuteThread execute(waiter.c_str(), nullptr, nullptr, &DoneRecord::onDone, &record);
      ASSERT_TRUE(execute.start());
      pid = execute.processId();
      ASSERT_GT(pid, 0);
      // Stops the worker's wait, not the program: waitForEnd() succeeds while sleep still runs,
      // and the callback comes once with success false.
      execute.requestStop();
      EXPECT_TRUE(execute.waitForEnd());
      EXPECT_EQ(record.calls, 1);
      EXPECT_FALSE(record.success) << "the program had not ended";
      kill(pid, SIGKILL);   // our own child; collected in the background by the destructor
   }
}

TEST(PlatformScriptFunctions, IsKoreanBuildAndFreeMemoryDump)
{
   ConsoleCapture capture;
   TempFolder folder;
   mkdir(folder.file("ombrastel").c_str(), 0755);
   ScopedEnv config("XDG_CONFIG_HOME", folder.path().c_str());

   EXPECT_STREQ(Con::executef(1, "isKoreanBuild"), "0");
   // Hexadecimal 0x1 counts as 1, and the script function sees the new file on its next call.
   folder.write("ombrastel/settings.ini", "[SOFTWARE\\Pinewick\\Corvex]\nKorean=0x1\n");
   EXPECT_STREQ(Con::executef(1, "isKoreanBuild"), "1");

   // Drops earlier output so that the single line counted comes from FreeMemoryDump.
   capture.clear();
   Con::executef(1, "FreeMemoryDump");
   ASSERT_EQ(capture.count(), 1u);
   EXPECT_EQ(ConsoleCapture::lines()[0].text, "Total free blocks: 0  Max Depth: 0  Min Depth: 1000  Average Depth: 0");
}
