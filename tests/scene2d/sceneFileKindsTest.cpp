// sceneFileKindsTest.cpp -- the six 2D file kinds fail alike: a file that cannot be opened or read is named in one exact message.
#include "tileTestSupport.h"

#include "core/fileStream.h"
#include "scene2d/particles/qelParticleEffect.h"

#include <string>

namespace
{
   /// One file kind: the script call that loads or saves it (the file name
   /// follows) and its messages, with "%s" where the file name stands.
   struct FileKind
   {
      const char* load;
      const char* save;
      const char* cannotOpenForLoad;
      const char* cannotRead;
      const char* cannotOpenForSave;
   };

   const FileKind Kinds[] = {
      { "Ship.loadCopy", "Ship.saveCopy", "qelSceneObject::loadCopy() - Could not Open File '%s' for Copy.",
        "qelSceneObject::loadCopy() - Error Loading Copy!",
        "qelSceneObject::saveCopy() - Could not open File '%s' for Copy." },
      { "Em.loadEmitter", "Em.saveEmitter",
        "qelParticleEmitter::loadEmitter() - Could not Open File '%s' for Emitter Load.",
        "qelParticleEmitter::loadEmitter() - Error Loading Emitter!",
        "qelParticleEmitter::saveEmitter() - Could not open File '%s' for Emitter Save." },
      { "Fx.loadEffect", "Fx.saveEffect", "qelParticleEffect::loadEffect() - Could not Open File '%s' for Effect Load.",
        "qelParticleEffect::loadEffect() - Error Loading Effect/Emitter(s)!",
        "qelParticleEffect::saveEffect() - Could not open File '%s' for Effect Save." },
      { "Layer.loadTileLayer", "Layer.saveTileLayer",
        "qelTileMap::loadTileLayer() - Could not Open File '%s' for Tile-Layer Load.",
        "qelTileMap::loadTileLayer() - Could not Read from Stream '%s' for Tile-Layer Load.",
        "qelTileMap::saveTileLayer() - Could not open File '%s' for Tile-Layer Save." },
      { "Scene.getGlobalTileMap().loadTileMap", "Scene.getGlobalTileMap().saveTileMap",
        "qelTileMap::loadTileMap() - Could not Open File '%s' for TileMap Load.",
        "qelTileMap::loadTileMap() - Could not Read from Stream '%s' for TileMap Load.",
        "qelTileMap::saveTileMap() - Could not open File '%s' for TileMap Save." },
      { "Scene.loadScene", "Scene.saveScene", "qelSceneGraph::loadScene() - Could not Open File '%s' for Scene-Load.",
        "qelSceneGraph::loadScene() - Could not read SceneGraph contents from file '%s' for Scene-Load.",
        "qelSceneGraph::saveScene() - Could not open File '%s' for Scene-Save." },
   };

   class SceneFileKindsTest : public TileTest
   {
   protected:
      void SetUp() override
      {
         TileTest::SetUp();
         ASSERT_NE(newLayer(2, 2), nullptr);
         eval("new qelSceneObject(Ship) { scenegraph = Scene; };"
              "new qelParticleEffect(Fx) { scenegraph = Scene; };"
              "$em = Fx.addEmitter(); $em.setName(Em);");
         ResourceManager::get()->setWriteablePath(mFolder.path().c_str());
         FileStream junk;
         ASSERT_TRUE(ResourceManager::openSave(junk, (mFolder / "junk.bin").c_str(), FileStream::Write));
         ASSERT_TRUE(junk.write(8, "JUNK0000"));
         ASSERT_TRUE(junk.finish());
      }

      /// The result of `call("<file>")`, the console emptied before it.
      static std::string run(const char* call, const std::string& file)
      {
         ConsoleCapture::lines().clear();
         return value(std::string(call) + "(\"" + file + "\");");
      }

      /// True when a console line is exactly `format` with the file in place of "%s".
      static bool printedExactly(std::string format, const std::string& file)
      {
         const size_t at = format.find("%s");
         if (at != std::string::npos)
            format.replace(at, 2, file);
         for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
            if (line.text == format)
               return true;
         return false;
      }
   };
}

TEST_F(SceneFileKindsTest, FilesThatCannotBeOpenedOrReadAreNamed)
{
   const std::string missing = mFolder / "missing.bin";
   const std::string junk = mFolder / "junk.bin";
   const std::string unwritable = "/proc/kind.bin";
   // Each kind saves before it loads, and the kinds whose failed load empties
   // what the others need come last.
   for (const FileKind& kind : Kinds)
   {
      SCOPED_TRACE(kind.load);
      EXPECT_EQ(run(kind.save, unwritable), "0");
      EXPECT_TRUE(printedExactly(kind.cannotOpenForSave, unwritable));
      EXPECT_EQ(run(kind.load, missing), "0");
      EXPECT_TRUE(printedExactly(kind.cannotOpenForLoad, missing));
      EXPECT_EQ(run(kind.load, junk), "0");
      EXPECT_TRUE(printedExactly(kind.cannotRead, junk));
   }
}
