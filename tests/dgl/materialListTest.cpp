// materialListTest.cpp -- material lists (both stream forms, loading from a folder) and the material property map.
#include "textureSceneSupport.h"

#include "console/simTestFixture.h"
#include "core/memStream.h"
#include "dgl/materialList.h"
#include "dgl/materialPropertyMap.h"

#include <string>
#include <vector>

using glScene::TexturedSceneTest;

namespace
{
   // Builds the binary form of a list: a byte 1, the count as four bytes with the lowest first,
   // then each name behind a one-byte length. {"rock"} gives 1, 1, 0, 0, 0, 4 and the four
   // letters. A name over 255 bytes would wrap its length byte, so names given here must stay
   // shorter.
   std::vector<U8> counted(const std::vector<std::string>& names)
   {
      std::vector<U8> bytes = {1};
      const U32 count = U32(names.size());
      for (U32 i = 0; i < 4; ++i)
         bytes.push_back(U8(count >> (8 * i)));
      for (const std::string& name : names)
      {
         bytes.push_back(U8(name.size()));
         bytes.insert(bytes.end(), name.begin(), name.end());
      }
      return bytes;
   }

   // Drops bytes from the end to imitate a truncated file. The drop must not exceed the size, as
   // the unsigned subtraction would wrap to a huge length. The parameter is a copy, so the
   // caller's bytes stay whole.
   std::vector<U8> cutShort(std::vector<U8> bytes, size_t drop)
   {
      bytes.resize(bytes.size() - drop);
      return bytes;
   }

   std::vector<U8> text(const std::string& lines) { return std::vector<U8>(lines.begin(), lines.end()); }

   /// Reads over an exact-size copy; the names read (or "<fail>" appended when read is false).
   std::vector<std::string> readNames(MaterialList& list, std::vector<U8> bytes)
   {
      MemStream stream(U32(bytes.size()), bytes.empty() ? nullptr : bytes.data(), true, false);
      const bool ok = list.read(stream);
      std::vector<std::string> names;
      // Names are collected even when the read failed, so a case also pins down which entries stay
      // in the list after a refusal.
      for (U32 i = 0; i < list.size(); ++i)
         names.push_back(list.getMaterialName(i));
      if (!ok)
         names.push_back("<fail>");
      return names;
   }

   using MaterialListLoadTest = TexturedSceneTest;
}

// Each case reads its bytes into a new list and compares the names left there, with "<fail>" last
// when the read returned false.
TEST(MaterialList, BothStreamFormsKeepOnlyTheNamesAfterTheirLastSlash)
{
   struct Case
   {
      const char* what;
      std::vector<U8> bytes;
      std::vector<std::string> names;
   };
   // Longer than the 1023 characters a text line keeps. The other 477 are dropped and must not
   // turn up as a name of their own before "next".
   const std::string longLine(1500, 'x');
   // The first byte picks the form: 1 means counted, 0 gives an empty list that still succeeds,
   // and other values start text. In the cut-short case the length byte says 5 but only "gra"
   // follows, so "rock" alone remains. With a count of 0xFFFFFFFF reading has to stop where the
   // data ends, after "abc". In "\x01rock" the escape ends at r because that is no hex digit; a
   // name starting with a to f would be swallowed into it.
   const std::vector<Case> cases = {
      {"counted", counted({"textures/rock", "grass"}), {"rock", "grass"}},
      {"counted, backslashes", counted({"c:\\art\\stone", "a/b\\c/d"}), {"stone", "d"}},
      {"counted, empty name", counted({"rock", ""}), {"rock", "<fail>"}},
      {"counted, cut short", cutShort(counted({"rock", "grass"}), 2), {"rock", "<fail>"}},
      {"counted, count larger than the data", {1, 0xFF, 0xFF, 0xFF, 0xFF, 3, 'a', 'b', 'c'}, {"abc", "<fail>"}},
      {"counted, no count", {1, 2, 0}, {"<fail>"}},
      // names the text form could not write back
      {"counted, line feed", counted({"rock", "gr\nass"}), {"rock", "<fail>"}},
      {"counted, carriage return", counted({"rock\r"}), {"<fail>"}},
      {"counted, nothing after the slash", counted({"rock", "textures/"}), {"rock", "<fail>"}},
      {"counted, first name starts with byte 1", counted({"\x01rock", "grass"}), {"<fail>"}},
      {"counted, byte 1 later is fine", counted({"rock", "\x01grass"}), {"rock", "\x01grass"}},
      {"zero byte", {0, 'r', 'o', 'c', 'k'}, {}},
      {"nothing at all", {}, {"<fail>"}},
      {"text up to an empty line", text("shapes/rock\ngrass\n\nignored\n"), {"rock", "grass"}},
      {"text with CR LF", text("rock\r\ngrass\r\n\r\nignored"), {"rock", "grass"}},
      {"text to the end", text("base/one\ntwo"), {"one", "two"}},
      {"text, long line cut", text(longLine + "\nnext\n"), {std::string(1023, 'x'), "next"}},
   };
   // Has to exist before the reads, since the message checked after the loop is printed during one
   // of them.
   ConsoleCapture console;
   for (const Case& c : cases)
   {
      MaterialList list;
      EXPECT_EQ(readNames(list, c.bytes), c.names) << c.what;
   }
   // Index 1 counts from zero: it is "gr\nass", the second name of the line feed case.
   EXPECT_TRUE(console.saw("MaterialList::read() - material name 1 holds a line break; the list is refused."));
}

TEST(MaterialList, ReadingAgainReplacesTheListAndPushAppendsEmptySlots)
{
   MaterialList list;
   // push returns the index of the new slot, so the first is 0. A null name still takes up slot 1,
   // which then reads as an empty string.
   EXPECT_EQ(list.push("first"), 0u);
   EXPECT_EQ(list.push(nullptr), 1u);
   EXPECT_STREQ(list.getMaterialName(1), "");
   // Only slots 0 and 1 exist. An index past the end yields an empty name and a null handle, so
   // callers need no range check for these two getters.
   EXPECT_STREQ(list.getMaterialName(7), "");
   EXPECT_TRUE(list.getMaterial(7).isNull());
   // The two pushed slots are gone: read replaces the contents instead of appending "rock" as a
   // third entry.
   EXPECT_EQ(readNames(list, counted({"rock"})), std::vector<std::string>({"rock"}));
}

// Follows textures from names in a stream to loaded objects, then through copying and freeing a
// list, and ends with a load that fails in part.
TEST_F(MaterialListLoadTest, TexturesLoadFromTheFolderAndAMissingOneFailsTheLoad)
{
   writeSolidPNG("game/shapes/rock.png", 8, 8, ColorI(200, 10, 10));
   writeSolidPNG("game/shapes/grass.png", 4, 4, ColorI(10, 200, 10));
   // Comes after both files are written, so that adding the folder to the resource manager finds
   // them.
   scan();

   MaterialList list;
   // The stored name has lost "textures/", which is why the load below finds rock directly in
   // game/shapes.
   ASSERT_EQ(readNames(list, counted({"textures/rock", "grass"})), std::vector<std::string>({"rock", "grass"}));
   list.push("");   // a slot without a material needs no texture
   EXPECT_TRUE(list.load(path("game/shapes").c_str()));
   EXPECT_STREQ(list.getMaterial(0).getName(), StringTable::insert(path("game/shapes/rock").c_str()));
   EXPECT_STREQ(list.getMaterial(1).getName(), StringTable::insert(path("game/shapes/grass").c_str()));
   EXPECT_NE(list.getMaterial(0).getGLName(), 0u);
   EXPECT_EQ(list.getMaterial(0).getWidth(), 8u);
   EXPECT_TRUE(list.getMaterial(2).isNull());

   // The copy holds the same textures; the original's free leaves them to it.
   MaterialList* copy = new MaterialList(list);
   // Taken before the free, because the list has no slot to ask afterwards. The pointer stays
   // valid only while the copy holds the texture.
   TextureObject* rock = list.getMaterial(0).getTextureObject();
   // One hold belongs to the list and one to the copy. After the free only the copy's is left.
   EXPECT_EQ(rock->refCount, 2);
   list.free();
   EXPECT_EQ(list.size(), 0u);
   EXPECT_EQ(rock->refCount, 1);
   EXPECT_EQ(copy->getMaterial(0).getTextureObject(), rock);
   // Gives up the last hold counted above, so rock must not be used from here on.
   delete copy;

   MaterialList missing;
   missing.push("rock");
   missing.push("sand");
   // One missing file makes the whole load return false, yet the rock slot before it keeps its
   // texture. A false result therefore does not mean an empty list.
   EXPECT_FALSE(missing.load(path("game/shapes").c_str()));
   EXPECT_FALSE(missing.getMaterial(0).isNull());
   EXPECT_TRUE(missing.getMaterial(1).isNull());
   EXPECT_TRUE(saw("Could not locate texture: " + path("game/shapes/sand")));
}

TEST_F(MaterialListLoadTest, TheListsTypeAndClampReachTheTexturesAndKeptBitmapsAreNotReloaded)
{
   writeSolidPNG("art/stone.png", 16, 16, ColorI(0, 0, 255));
   scan();

   MaterialList list;
   // Type and clamp are set before the load, because the load creates the texture with them.
   list.setTextureType(BitmapKeepTexture);
   list.setClampToEdge(true);
   list.push("stone");
   ASSERT_TRUE(list.load(path("art").c_str()));
   TextureObject* object = list.getMaterial(0).getTextureObject();
   ASSERT_NE(object, nullptr);
   EXPECT_EQ(object->type, BitmapKeepTexture);
   EXPECT_TRUE(object->clamp);
   ASSERT_NE(object->bitmap, nullptr);

   // Loading again from another folder leaves a texture that keeps its bitmap alone.
   list.loadMaterial(0, path("elsewhere").c_str());
   // The same pointer shows that the slot was not looked up again: art/stone has no counterpart in
   // "elsewhere", so a real reload would have lost the texture.
   EXPECT_EQ(list.getMaterial(0).getTextureObject(), object);
   list.loadMaterial(5, path("art").c_str());   // out of range: nothing

   // The texture draws: its blue fills the destination.
   dglDrawBitmapStretch(object, RectI(10, 10, 20, 20));
   glScene::Picture picture = glScene::readBack();
   // The first point lies inside the drawn rectangle and shows the texture's blue; the second lies
   // outside and must still be black.
   EXPECT_EQ(glScene::rgb(picture.at(15, 15)), "0,0,255");
   EXPECT_EQ(glScene::rgb(picture.at(35, 35)), "0,0,0");
}

// ---- The material property map --------------------------------------------------------

namespace
{
   class MaterialPropertyMapTest : public SimTest
   {
   protected:
      // Creates the map from script under the object name that addMaterialMapping looks for. The
      // result is null if no such object exists or it has another class, so callers assert on it
      // before use.
      MaterialPropertyMap* makeMap()
      {
         eval("new MaterialPropertyMap(MaterialPropertyMap);");
         return dynamic_cast<MaterialPropertyMap*>(Sim::findObject("MaterialPropertyMap"));
      }
      bool sawWarning(const std::string& text)
      {
         for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
            if (line.level == 1 && line.text == text)
               return true;
         return false;
      }
   };

   // Compares with float tolerance. A failure is reported at these lines rather than at the
   // caller's.
   void expectColor(const ColorF& c, F32 r, F32 g, F32 b, F32 a)
   {
      EXPECT_FLOAT_EQ(c.red, r);
      EXPECT_FLOAT_EQ(c.green, g);
      EXPECT_FLOAT_EQ(c.blue, b);
      EXPECT_FLOAT_EQ(c.alpha, a);
   }
}

TEST_F(MaterialPropertyMapTest, ParametersSetColoursSoundDetailAndEnvironment)
{
   MaterialPropertyMap* map = makeMap();
   ASSERT_NE(map, nullptr);
   // The keyword may be in capitals and a tab may separate it from its value. Of the five colour
   // numbers the first three are shared, the fourth is the alpha of colors[0] and the fifth the
   // alpha of colors[1].
   eval("$ok = addMaterialMapping(\"stone\", \"color: 1 0.5 0 1 0.25\", \"SOUND:\t3\", "
        "\"detail: details/rough grain\", \"environment: env/sky 0.4\");");
   EXPECT_TRUE(Con::getBoolVariable("$ok"));

   // Looked up in capitals although it was added as "stone": names are matched without regard to
   // case.
   const MaterialPropertyMap::MapEntry* entry = map->getMapEntry("STONE");
   ASSERT_NE(entry, nullptr);
   expectColor(entry->colors[0], 1, 0.5f, 0, 1);
   expectColor(entry->colors[1], 1, 0.5f, 0, 0.25f);
   EXPECT_EQ(entry->sound, 3);
   // A detail name keeps its space, while the environment text is split there into a name and a
   // factor.
   EXPECT_STREQ(entry->detailMapName, "details/rough grain");
   EXPECT_STREQ(entry->environMapName, "env/sky");
   EXPECT_FLOAT_EQ(entry->environMapFactor, 0.4f);

   // Missing words count as zero; a new entry starts from the defaults.
   eval("addMaterialMapping(\"glass\", \"color: 0.5\", \"environment: env/room\");");
   const MaterialPropertyMap::MapEntry* glass = map->getMapEntry("glass");
   ASSERT_NE(glass, nullptr);
   // Only red was given, so green, blue and both alphas become 0, not the defaults of an entry
   // without a colour.
   expectColor(glass->colors[0], 0.5f, 0, 0, 0);
   expectColor(glass->colors[1], 0.5f, 0, 0, 0);
   EXPECT_EQ(glass->sound, -1);
   EXPECT_EQ(glass->detailMapName, nullptr);
   EXPECT_FLOAT_EQ(glass->environMapFactor, 0.0f);
   EXPECT_EQ(map->getMapEntry("wood"), nullptr);
}

TEST_F(MaterialPropertyMapTest, MappingAgainWarnsKeepsColoursAndClearsTheMaps)
{
   MaterialPropertyMap* map = makeMap();
   ASSERT_NE(map, nullptr);
   eval("addMaterialMapping(\"stone\", \"color: 1 0.5 0 1 0.25\", \"detail: d\", \"sound: 2\");");
   // "Stone" hits the existing entry, so the count stays 1 and the warnings name it "stone". An
   // unknown parameter is reported but does not undo the mapping.
   eval("addMaterialMapping(\"Stone\", \"bump: x\", \"\");");
   EXPECT_TRUE(sawWarning("Warning, overwriting material properties for: stone"));
   EXPECT_TRUE(sawWarning("Warning, misunderstood material parameter: bump: x in materialEntry stone"));
   EXPECT_EQ(map->getEntryCount(), 1u);

   const MaterialPropertyMap::MapEntry* entry = map->getMapEntry("stone");
   ASSERT_NE(entry, nullptr);
   // The second call named neither colour, sound nor detail. Colours and sound survive from the
   // first call, but the detail name "d" is reset to null.
   expectColor(entry->colors[1], 1, 0.5f, 0, 0.25f);
   EXPECT_EQ(entry->sound, 2);
   EXPECT_EQ(entry->detailMapName, nullptr);
}

TEST_F(MaterialPropertyMapTest, WithoutTheMapObjectTheFunctionReportsAndFails)
{
   // makeMap is deliberately not called here, so the name leads to no object and the function must
   // return false.
   eval("$ok = addMaterialMapping(\"stone\", \"sound: 1\");");
   EXPECT_FALSE(Con::getBoolVariable("$ok"));
   bool sawError = false;
   for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
      sawError |= line.level == 2 && line.text == "Error, cannot find the global material map object";
   EXPECT_TRUE(sawError);

   // An object of another class under that name is not the map.
   eval("new ScriptObject(MaterialPropertyMap);");
   eval("$ok = addMaterialMapping(\"stone\");");
   EXPECT_FALSE(Con::getBoolVariable("$ok"));
}
