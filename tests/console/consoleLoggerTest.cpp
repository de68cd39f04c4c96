// consoleLoggerTest.cpp -- ConsoleLogger objects: levels, several loggers, append, attach and detach, files that cannot be opened.
#include "support/gameFolder.h"

#include <gtest/gtest.h>

TEST(ConsoleLogger, LoggersReceiveTheirLevelAndAboveInAttachOrder)
{
   GameFolder game;
   game.eval("$all = new ConsoleLogger(AllLog, \"logs/all.log\");"
             "$warnings = new ConsoleLogger(\"\", \"logs/warnings.log\"); $warnings.level = \"warning\";");
   game.eval("echo(\"plain\"); warn(\"careful\"); error(\"broken\\nsecond line\\ttab\");");
   game.eval("$all.delete(); $warnings.detach();");
   game.eval("echo(\"after\");");
   EXPECT_EQ(game.read("logs/all.log"), "plain\r\ncareful\r\nbroken\nsecond line\ttab\r\n");
   EXPECT_EQ(game.read("logs/warnings.log"), "careful\r\nbroken\nsecond line\ttab\r\n");
   EXPECT_EQ(game.eval("return $warnings.level;"), "warning");
}

TEST(ConsoleLogger, AppendKeepsTheFileAndAttachTwiceFails)
{
   GameFolder game;
   game.write("old.log", "before\r\n");
   game.eval("$log = new ConsoleLogger(\"\", \"old.log\", 1);");
   EXPECT_EQ(game.eval("return $log.attach();"), "0");
   game.eval("echo(\"added\");");
   EXPECT_EQ(game.eval("return $log.detach() @ $log.detach();"), "10");
   EXPECT_EQ(game.read("old.log"), "before\r\nadded\r\n");
   // Attached again, it appends again; without append a logger starts the file over.
   game.eval("$log.attach(); echo(\"again\"); $log.delete();");
   EXPECT_EQ(game.read("old.log"), "before\r\nadded\r\nagain\r\n");
   game.eval("$log = new ConsoleLogger(\"\", \"old.log\"); echo(\"fresh\"); $log.delete();");
   EXPECT_EQ(game.read("old.log"), "fresh\r\n");
}

TEST(ConsoleLogger, CreationNeedsAFileItCanOpen)
{
   GameFolder game;
   EXPECT_EQ(game.eval("return isObject(new ConsoleLogger());") + game.eval("return isObject(new ConsoleLogger(OnlyAName));"), "00");
   // Outside the folders the game may write, or with no file name: refused, with the reason.
   EXPECT_EQ(game.eval("return isObject(new ConsoleLogger(\"\", \"/proc/forbidden.log\"));"), "0");
   EXPECT_TRUE(game.saw("ConsoleLogger failed to attach: cannot open /proc/forbidden.log for writing."));
   EXPECT_EQ(game.eval("return isObject(new ConsoleLogger(\"\", \"\"));"), "0");
   EXPECT_TRUE(game.saw("ConsoleLogger failed to attach: no filename supplied."));
}
