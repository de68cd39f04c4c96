// fileDialogTest.cpp -- file dialogs: field rules, and Execute through a stand-in zenity that records its arguments and gives scripted answers.
#include "bindings/platform/fileDialog.h"
#include "platformTestSupport.h"
#include "support/gameFolder.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
   /// A zenity on PATH that writes each argument followed by a 0x1E byte to
   /// $FAKE_ZENITY_ARGS, prints $FAKE_ZENITY_ANSWER and exits with
   /// $FAKE_ZENITY_EXIT.
   const char* const FakeZenity =
      "#!/bin/sh\n"
      "for a in \"$@\"; do printf '%s\\036' \"$a\"; done > \"$FAKE_ZENITY_ARGS\"\n"
      "printf '%s' \"$FAKE_ZENITY_ANSWER\"\n"
      "exit \"${FAKE_ZENITY_EXIT:-0}\"\n";

   class FakeZenityRun
   {
   public:
      FakeZenityRun()
         : mPath("PATH", (mBin.path() + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "")).c_str()),
           mArgsFile("FAKE_ZENITY_ARGS", mBin.file("args").c_str())
      {
         mBin.write("zenity", FakeZenity, true);
      }
      void answer(const std::string& text, int exitCode = 0)
      {
         setenv("FAKE_ZENITY_ANSWER", text.c_str(), 1);
         setenv("FAKE_ZENITY_EXIT", std::to_string(exitCode).c_str(), 1);
      }
      /// The arguments of the last run, the program name left out.
      std::vector<std::string> arguments() const
      {
         std::vector<std::string> args;
         std::string text = readWholeFile(mBin.file("args")), one;
         for (char c : text)
            if (c == '\x1e')
            {
               args.push_back(one);
               one.clear();
            }
            else
               one += c;
         return args;
      }
      ~FakeZenityRun()
      {
         unsetenv("FAKE_ZENITY_ANSWER");
         unsetenv("FAKE_ZENITY_EXIT");
      }

   private:
      TempFolder mBin;
      ScopedEnv mPath;
      ScopedEnv mArgsFile;
   };
}

TEST(FileDialog, FieldsStartWithTheClassDefaultsAndKeepTheirRules)
{
   GameFolder game;
   std::filesystem::create_directories(game.path("art/tiles"));

   // Start values: the flags of each class and the working folder.
   game.eval("new SaveFileDialog(SaveD); new OpenFileDialog(OpenD); new OpenFolderDialog(FolderD);");
   EXPECT_EQ(game.eval("return SaveD.OverwritePrompt SPC SaveD.ChangePath;"), "true false");
   EXPECT_EQ(game.eval("return OpenD.MustExist SPC OpenD.MultipleFiles;"), "true false");
   EXPECT_EQ(game.eval("return FolderD.MustExist SPC FolderD.fileMustExist;"), "true ");
   EXPECT_EQ(game.eval("return OpenD.DefaultPath;"), game.root());

   // DefaultPath: an existing folder, made absolute, without a trailing '/';
   // a missing one is refused with a message; "" is taken.
   game.eval("OpenD.DefaultPath = \"art/tiles/\";");
   EXPECT_EQ(game.eval("return OpenD.DefaultPath;"), game.path("art/tiles"));
   game.clear();
   game.eval("OpenD.DefaultPath = \"no/such/folder\";");
   EXPECT_EQ(game.eval("return OpenD.DefaultPath;"), game.path("art/tiles"));
   EXPECT_FALSE(game.lines().empty());
   game.eval("OpenD.DefaultPath = \"\";");
   EXPECT_EQ(game.eval("return OpenD.DefaultPath;"), "");

   // DefaultFile is made absolute; FileName refuses assignments; the
   // boolean fields read "true" and "false".
   game.eval("SaveD.DefaultFile = \"saves/slot1.sav\"; SaveD.FileName = \"/etc/passwd\";"
             "SaveD.OverwritePrompt = 0; SaveD.ChangePath = \"true\";");
   EXPECT_EQ(game.eval("return SaveD.DefaultFile;"), game.path("saves/slot1.sav"));
   EXPECT_EQ(game.eval("return SaveD.FileName;"), "");
   EXPECT_EQ(game.eval("return SaveD.OverwritePrompt SPC SaveD.ChangePath;"), "false true");

   // The start folder comes from $Tools::FileDialogs::LastFilePath when it names a folder.
   game.eval("$Tools::FileDialogs::LastFilePath = \"" + game.path("art") + "\"; new OpenFileDialog(Remembered);");
   EXPECT_EQ(game.eval("return Remembered.DefaultPath;"), game.path("art"));
   game.eval("SaveD.delete(); OpenD.delete(); FolderD.delete(); Remembered.delete();");
}

TEST(FileDialog, ExecuteRunsZenityWithOneArgumentPerValue)
{
   GameFolder game;
   FakeZenityRun zenity;
   game.write("art/a.png", "png");
   game.write("art/b.png", "png");
   game.write("art/c.jpg", "jpg");

   // One file: the arguments, the answer in FileName, the working folder following.
   game.eval("new OpenFileDialog(Pick) { Title = \"--help me\"; Filters = \"Images|*.png;*.jpg|All files|*.*\";"
             "ChangePath = true; DefaultPath = \"art\"; };");
   zenity.answer(game.path("art/a.png") + "\n");
   EXPECT_EQ(game.eval("return Pick.Execute();"), "1");
   EXPECT_EQ(zenity.arguments(), (std::vector<std::string>{"--file-selection", "--title=--help me",
                                                           "--filename=" + game.path("art") + "/",
                                                           "--file-filter=Images | *.png *.jpg",
                                                           "--file-filter=All files | *"}));
   EXPECT_EQ(game.eval("return Pick.FileName;"), game.path("art/a.png"));
   EXPECT_EQ(std::string(Platform::workingDirectory()), game.path("art"));
   Platform::changeWorkingDirectory(game.root().c_str());

   // Several files: files0.. and fileCount; FileName stays.
   game.eval("Pick.MultipleFiles = true; Pick.ChangePath = false;");
   zenity.answer(game.path("art/a.png") + "\n" + game.path("art/b.png") + "\n" + game.path("art/c.jpg") + "\n");
   EXPECT_EQ(game.eval("return Pick.Execute();"), "1");
   EXPECT_EQ(game.eval("return Pick.fileCount SPC Pick.files2 SPC Pick.FileName;"),
             "3 " + game.path("art/c.jpg") + " " + game.path("art/a.png"));
   const std::vector<std::string> args = zenity.arguments();
   EXPECT_NE(std::find(args.begin(), args.end(), "--multiple"), args.end());
   EXPECT_NE(std::find(args.begin(), args.end(), "--separator=\n"), args.end());
   zenity.answer(game.path("art/b.png") + "\n");
   EXPECT_EQ(game.eval("return Pick.Execute() SPC Pick.fileCount SPC Pick.files0;"), "1 1 " + game.path("art/b.png"));

   // Cancelled, or a file that does not exist although it must: false, nothing changes.
   zenity.answer("", 1);
   EXPECT_EQ(game.eval("return Pick.Execute() SPC Pick.fileCount;"), "0 1");
   game.eval("Pick.MultipleFiles = false;");
   zenity.answer(game.path("art/gone.png") + "\n");
   EXPECT_EQ(game.eval("return Pick.Execute() SPC Pick.FileName;"), "0 " + game.path("art/a.png"));

   // A save dialog asks before overwriting and preselects DefaultFile.
   game.eval("new SaveFileDialog(Keep) { DefaultFile = \"saves/one.sav\"; };");
   zenity.answer(game.path("saves/one.sav") + "\n");
   EXPECT_EQ(game.eval("return Keep.Execute() SPC Keep.FileName;"), "1 " + game.path("saves/one.sav"));
   EXPECT_EQ(zenity.arguments(), (std::vector<std::string>{"--file-selection", "--save", "--confirm-overwrite",
                                                           "--filename=" + game.path("saves/one.sav")}));

   // A folder picker takes only a folder that holds fileMustExist.
   std::filesystem::create_directories(game.path("mods/empty"));
   game.write("mods/full/mod.cs", "");
   game.eval("new OpenFolderDialog(Folder) { fileMustExist = \"mod.cs\"; };");
   zenity.answer(game.path("mods/empty") + "\n");
   game.clear();
   EXPECT_EQ(game.eval("return Folder.Execute();"), "0");
   EXPECT_FALSE(game.lines().empty());
   zenity.answer(game.path("mods/full") + "\n");
   EXPECT_EQ(game.eval("return Folder.Execute() SPC Folder.FileName;"), "1 " + game.path("mods/full"));
   EXPECT_EQ(zenity.arguments()[1], "--directory");
   game.eval("Pick.delete(); Keep.delete(); Folder.delete();");
}

TEST(FileDialog, BadFiltersMissingFoldersAndNoZenity)
{
   GameFolder game;
   std::filesystem::create_directories(game.path("vanishing"));
   {
      FakeZenityRun zenity;
      game.eval("new OpenFileDialog(Odd) { Filters = \"Images|*.png|Broken\"; DefaultPath = \"vanishing\"; };");
      std::filesystem::remove(game.path("vanishing"));
      zenity.answer("", 1);
      game.clear();
      EXPECT_EQ(game.eval("return Odd.Execute();"), "0");
      EXPECT_EQ(game.lines().size(), 2u);   // the gone folder, the filter without a pattern
      EXPECT_EQ(zenity.arguments(), (std::vector<std::string>{"--file-selection", "--filename=" + game.root() + "/",
                                                              "--file-filter=Images | *.png"}));
      game.eval("Odd.Filters = \"\";");
      EXPECT_EQ(game.eval("return Odd.Execute();"), "0");
      EXPECT_EQ(zenity.arguments().size(), 2u);
   }

   // Without zenity the dialog cannot be shown: false and a message.
   TempFolder emptyBin;
   ScopedEnv path("PATH", emptyBin.path().c_str());
   game.clear();
   EXPECT_EQ(game.eval("return Odd.Execute();"), "0");
   EXPECT_FALSE(game.lines().empty());
   game.eval("Odd.delete();");
}
