// simObjectSaveTest.cpp -- objects as script text (format, saving into files, rebuilding) and as binary streams.
#include "console/objects/scriptObject.h"
#include "console/objects/simSet.h"
#include "core/memStream.h"
#include "simTestFixture.h"
#include "support/fileBytes.h"
#include "support/gameFolder.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
   /// A growable in-memory stream for the text writers.
   class TextStream : public Stream
   {
   public:
      TextStream() { setStatus(Ok); }
      bool read(U32, void*) override { return false; }
      bool write(U32 size, const void* buffer) override
      {
         text.append(static_cast<const char*>(buffer), size);
         return true;
      }
      bool supports(U32 capability) const override { return capability == StreamWrite; }
      U32 getPosition() const override { return U32(text.size()); }
      bool setPosition(U32) override { return false; }
      U32 getStreamSize() const override { return U32(text.size()); }
      std::string text;
   };

   void writeFile(const std::string& path, const std::string& text)
   {
      std::ofstream(path, std::ios::binary) << text;
   }

   std::string tempFolder()
   {
      char pattern[] = "/tmp/simSaveTestXXXXXX";
      return mkdtemp(pattern);
   }

   /// A new object registered by name: a group container owns it; a plain
   /// set only lists it (the root group owns it then).
   template <class T>
   T* makeIn(SimSet* container, const char* name)
   {
      T* object = new T;
      object->registerObjectWithName(name);
      if (SimGroup* group = dynamic_cast<SimGroup*>(container))
         group->addObject(object);
      else
      {
         Sim::getRootGroup()->addObject(object);
         if (container)
            container->addObject(object);
      }
      return object;
   }

   /// G { internalName; dynamic b, A; } holding an empty set and an object.
   SimGroup* makeTree()
   {
      SimGroup* group = makeIn<SimGroup>(nullptr, "SaveTop");
      group->setInternalName("top");
      group->setDataField(StringTable::insert("zeta"), nullptr, "last");
      group->setDataField(StringTable::insert("Alpha"), nullptr, "quote\"and\ttab");
      makeIn<SimSet>(group, "");
      ScriptObject* child = makeIn<ScriptObject>(group, "SaveChild");
      child->setDataField(StringTable::insert("value"), nullptr, "42");
      return group;
   }

   const char* const TreeText =
      "new SimGroup(SaveTop) {\r\n"
      "   canSaveDynamicFields = \"1\";\r\n"
      "   internalName = \"top\";\r\n"
      "      Alpha = \"quote\\\"and\\ttab\";\r\n"
      "      zeta = \"last\";\r\n"
      "\r\n"
      "   new SimSet() {\r\n"
      "      canSaveDynamicFields = \"1\";\r\n"
      "   };\r\n"
      "   new ScriptObject(SaveChild) {\r\n"
      "      canSaveDynamicFields = \"1\";\r\n"
      "         value = \"42\";\r\n"
      "   };\r\n"
      "};\r\n";
}

TEST_F(SimTest, ObjectsWriteAsScriptText)
{
   SimGroup* tree = makeTree();
   TextStream out;
   tree->write(out, 0);
   EXPECT_EQ(out.text, TreeText);

   // Selected only: an unselected group writes its selected members at its own level.
   SimObject* child = Sim::findObject("SaveChild");
   child->setSelected(true);
   TextStream selected;
   tree->write(selected, 1, 1);
   EXPECT_EQ(selected.text, "   new ScriptObject(SaveChild) {\r\n"
                            "      canSaveDynamicFields = \"1\";\r\n"
                            "         value = \"42\";\r\n"
                            "   };\r\n");

   // A set that holds itself is written once.
   SimSet* loop = makeIn<SimSet>(nullptr, "SaveLoop");
   loop->addObject(loop);
   TextStream looped;
   loop->write(looped, 0);
   EXPECT_EQ(looped.text, "new SimSet(SaveLoop) {\r\n   canSaveDynamicFields = \"1\";\r\n\r\n};\r\n");
}

TEST_F(SimTest, SaveReplacesOnlyTheObjectBlock)
{
   std::string folder = tempFolder();
   std::string file = folder + "/level.cs";
   const std::string before = "// header\r\n$x = 1;\n";
   const std::string oldBlock = "//--- OBJECT WRITE BEGIN ---\r\nold stuff\r\n//--- OBJECT WRITE END ---\r\n";
   const std::string after = "// trailer\r";
   SimGroup* tree = makeTree();

   writeFile(file, before + oldBlock + after);
   ASSERT_TRUE(tree->save(file.c_str()));
   const std::string block = std::string("//--- OBJECT WRITE BEGIN ---\r\n") + TreeText + "//--- OBJECT WRITE END ---\r\n";
   EXPECT_EQ(readFileBytes(file), "// header\r\n$x = 1;\r\n" + block + "// trailer\r\n");
   EXPECT_STREQ(Con::getVariable("$DocRoot"), "");

   // A begin line without an end line keeps what follows it, with a warning.
   writeFile(file, "head\r\n//--- OBJECT WRITE BEGIN ---\r\nkept 1\r\nkept 2\r\n");
   capture.clear();
   ASSERT_TRUE(tree->save(file.c_str()));
   EXPECT_EQ(readFileBytes(file), "head\r\n" + block + "kept 1\r\nkept 2\r\n");
   EXPECT_EQ(capture.count(), 1u);

   // A file that cannot be written leaves the old one as it was.
   chmod(folder.c_str(), 0555);
   bool writable = access(folder.c_str(), W_OK) == 0;   // root ignores modes
   if (!writable)
   {
      EXPECT_FALSE(tree->save(file.c_str()));
      EXPECT_EQ(readFileBytes(file), "head\r\n" + block + "kept 1\r\nkept 2\r\n");
   }
   chmod(folder.c_str(), 0755);
   EXPECT_FALSE(tree->save((folder + "/no/such/folder/x.cs").c_str()));

   tree->deleteObject();
   std::remove(file.c_str());
   rmdir(folder.c_str());
}

TEST_F(SimTest, ObjectStreamsRoundTripAndRefuseDamage)
{
   SimGroup* tree = makeTree();
   eval("function SaveTop::buildFilterList(%this) { %this.addFieldFilter(\"zeta\"); }");
   std::vector<char> buffer(4096);
   MemStream out(U32(buffer.size()), buffer.data());
   ASSERT_TRUE(Sim::saveObjectStream(tree, &out));
   U32 size = out.getPosition();
   tree->deleteObject();

   {
      MemStream in(size, buffer.data(), true, false);
      SimObject* restored = Sim::restoreObjectStream(&in);
      ASSERT_NE(restored, nullptr);
      EXPECT_EQ(Sim::findObject("SaveTop"), restored);
      EXPECT_STREQ(restored->getDataField(st("zeta"), nullptr), "");   // filtered out
      EXPECT_STREQ(restored->getDataField(st("Alpha"), nullptr), "quote\"and\ttab");
      EXPECT_STREQ(Sim::findObject("SaveTop/SaveChild")->getDataField(st("value"), nullptr), "42");
      EXPECT_EQ(static_cast<SimSet*>(restored)->size(), 2u);
      restored->deleteObject();
   }

   // Every cut of the stream fails cleanly and leaves no object behind.
   U32 objectsBefore = Sim::getRootGroup()->size();
   for (U32 cut = 0; cut < size; ++cut)
   {
      MemStream in(cut, buffer.data(), true, false);
      EXPECT_EQ(Sim::restoreObjectStream(&in), nullptr) << cut;
      EXPECT_EQ(Sim::findObject("SaveTop"), nullptr) << cut;
   }
   EXPECT_EQ(Sim::getRootGroup()->size(), objectsBefore);

   // Counts far beyond the data, unknown classes and endless nesting.
   std::vector<char> forged(64 * 1024);
   MemStream writer(U32(forged.size()), forged.data());
   writer.writeString("SimObject");
   writer.writeString("");
   writer.writeU32(0xFFFFFFFF);
   MemStream hugeCount(writer.getPosition(), forged.data(), true, false);
   EXPECT_EQ(Sim::restoreObjectStream(&hugeCount), nullptr);

   MemStream unknownWriter(U32(forged.size()), forged.data());
   unknownWriter.writeString("NoSuchClassAnywhere");
   MemStream unknown(unknownWriter.getPosition(), forged.data(), true, false);
   capture.clear();
   EXPECT_EQ(Sim::restoreObjectStream(&unknown), nullptr);
   EXPECT_TRUE(capture.saw("Sim::restoreObjectStream - Could not create object of class \"NoSuchClassAnywhere\""));

   // A class naming one of the object's own ancestors (34 bytes) would make
   // the namespace chain a circle: the link is refused, methods still answer.
   MemStream circleWriter(U32(forged.size()), forged.data());
   circleWriter.writeString("ScriptObject");
   circleWriter.writeString("");
   circleWriter.writeU32(1);
   circleWriter.writeString("class");
   circleWriter.writeString("SimObject");
   ASSERT_EQ(circleWriter.getPosition(), 34u);
   MemStream circle(circleWriter.getPosition(), forged.data(), true, false);
   capture.clear();
   SimObject* circled = Sim::restoreObjectStream(&circle);
   ASSERT_NE(circled, nullptr);
   EXPECT_TRUE(capture.saw("Error: cannot change namespace parent linkage of SimObject from  to ScriptObject."));
   std::string call = "return " + std::to_string(circled->getId()) + ".getClassName();";
   EXPECT_STREQ(Con::evaluate(call.c_str()), "ScriptObject");
   circled->deleteObject();

   MemStream nest(U32(forged.size()), forged.data());
   for (U32 i = 0; i < 2000; ++i)
   {
      nest.writeString("SimSet");
      nest.writeString("");
      nest.writeU32(0);
      nest.writeU32(1);
   }
   MemStream deep(nest.getPosition(), forged.data(), true, false);
   EXPECT_EQ(Sim::restoreObjectStream(&deep), nullptr);
}

TEST(SimObjectScriptSave, SavedTextRunsBackThroughExec)
{
   GameFolder game;
   game.eval("new SimGroup(LevelTop) { new ScriptObject(LevelKid) { hp = 7; }; };"
             "$saved = LevelTop.save(\"game/level.cs\"); LevelTop.delete();");
   EXPECT_STREQ(Con::getVariable("$saved"), "1");
   std::string text = GameFolder::readAbsolute(game.prefsFolder() + "/game/level.cs");
   EXPECT_EQ(text.find("//--- OBJECT WRITE BEGIN ---\r\nnew SimGroup(LevelTop) {\r\n"), 0u);
   ResourceManager::get()->addPath(game.prefsFolder().c_str(), false, false);
   EXPECT_EQ(game.eval("return exec(\"game/level.cs\");"), "1");
   EXPECT_EQ(game.eval("return LevelKid.hp @ \",\" @ (LevelKid.getGroup() == nameToID(LevelTop));"), "7,1");
}

TEST(SimObjectScriptSave, FilesGoThroughTheResourceTreeAndItsWriteRule)
{
   GameFolder game;
   ResourceManager* manager = ResourceManager::get();
   const std::string outside = (std::filesystem::path(game.root()).parent_path() /
                                (std::filesystem::path(game.root()).filename().string() + "-outside")).string();

   // Binary object files: written below the write path (folders made), read
   // back through the tree without a rescan; refused elsewhere.
   game.eval("new ScriptObject(StreamKid) { hp = 9; };");
   EXPECT_EQ(game.eval("return saveObject(StreamKid, \"" + game.path("saves/kid.bin") + "\");"), "1");
   EXPECT_NE(manager->find(game.path("saves/kid.bin").c_str()), nullptr);
   game.eval("StreamKid.delete();");
   EXPECT_EQ(game.eval("$kidId = loadObject(\"" + game.path("saves/kid.bin") + "\"); return $kidId == nameToID(StreamKid);"), "1");
   EXPECT_EQ(game.eval("return StreamKid.hp;"), "9");
   EXPECT_EQ(game.eval("return saveObject(StreamKid, \"" + outside + "/kid.bin\");"), "0");
   EXPECT_FALSE(std::filesystem::exists(outside));
   EXPECT_EQ(game.eval("return saveObject(StreamKid, \"" + game.path("saves/noExtension") + "\");"), "0");
   EXPECT_EQ(game.eval("return loadObject(\"" + game.path("saves/missing.bin") + "\");"), "0");

   // Script text saves: the saved file is an entry of the tree, its
   // temporary twin is neither on disk nor in the tree, and a save outside
   // the write path fails with a message and writes nothing.
   SimObject* kid = Sim::findObject("StreamKid");
   ASSERT_NE(kid, nullptr);
   game.write("level.cs", "// head\r\n");
   ASSERT_TRUE(kid->save(game.path("level.cs").c_str()));
   EXPECT_EQ(game.read("level.cs").find("// head\r\n//--- OBJECT WRITE BEGIN ---\r\nnew ScriptObject(StreamKid) {"), 0u);
   EXPECT_FALSE(game.exists("level.cs.tmp"));
   EXPECT_EQ(manager->find(game.path("level.cs.tmp").c_str()), nullptr);
   ASSERT_TRUE(kid->save(game.path("new/fresh.cs").c_str()));
   EXPECT_NE(manager->find(game.path("new/fresh.cs").c_str()), nullptr);
   game.clear();
   EXPECT_FALSE(kid->save((outside + "/level.cs").c_str()));
   EXPECT_FALSE(std::filesystem::exists(outside));
   EXPECT_FALSE(game.lines().empty());

   // A file the tree does not know yet keeps its text around the block.
   std::ofstream(game.path("late.cs"), std::ios::binary) << "// late\r\n";
   ASSERT_TRUE(kid->save(game.path("late.cs").c_str()));
   EXPECT_EQ(game.read("late.cs").find("// late\r\n//--- OBJECT WRITE BEGIN ---"), 0u);
   kid->deleteObject();
}
