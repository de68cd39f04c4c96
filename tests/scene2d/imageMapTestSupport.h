// imageMapTestSupport.h -- test helper: a Sim with resource and texture managers over a copy of the image map pictures.
#pragma once

#include "console/simTestFixture.h"
#include "core/resourceManager.h"
#include "core/resourceTestSupport.h"
#include "dgl/textureManager.h"
#include "scene2d/imageMap/qelImageMapDatablock.h"

#include <cstdio>
#include <filesystem>
#include <string>

/// Each test gets fresh managers, the pictures of data/imageMap in a
/// temporary folder (also the working folder, for dumps) and a hardware
/// texture limit of 2048 unless it sets another.
class ImageMapTest : public SimTest
{
protected:
   inline static S32 sHardwareLimit = 2048;
   static S32 hardwareLimit() { return sHardwareLimit; }

   void SetUp() override
   {
      SimTest::SetUp();
      mOldDirectory = std::filesystem::current_path();
      for (const auto& entry : std::filesystem::directory_iterator(OMBRASTEL_TEST_DATA "/imageMap"))
         std::filesystem::copy_file(entry.path(), mFolder / entry.path().filename().string());
      std::filesystem::current_path(mFolder.path());
      ResourceManager::create();
      ResourceManager::get()->addResPath(mFolder.path().c_str());
      TextureManager::create();
      sHardwareLimit = 2048;
      qelImageMapDatablock::setMaxTextureSizeQuery(&hardwareLimit);
      for (const char* name : { "imageMapFixedMaxTextureSize", "imageMapShowPacking", "imageMapDumpTextures" })
         Con::setVariable((std::string("$pref::QEL::") + name).c_str(), "0");
      Con::setVariable("$pref::QEL::imageMapFixedMaxTextureError", "1");
      Con::setVariable("$pref::QEL::imageMapEchoErrors", "1");
      Con::setVariable("$pref::QEL::imageMapPreloadDefault", "1");
      Con::setVariable("$pref::QEL::imageMapAllowUnloadDefault", "0");
   }

   void TearDown() override
   {
      SimTest::TearDown();
      qelImageMapDatablock::setMaxTextureSizeQuery(nullptr);
      TextureManager::preDestroy();
      TextureManager::destroy();
      ResourceManager::destroy();
      std::filesystem::current_path(mOldDirectory);
      if (HasFailure())
         for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
            std::printf("console: %s\n", line.text.c_str());
   }

   /// Declares an image map of the picture with extra field assignments.
   void makeMap(const char* name, const char* picture, const std::string& fields)
   {
      std::string text = std::string("datablock qelImageMapDatablock(") + name + ") { imageName = \"" +
                         (mFolder / picture) + "\"; " + fields + " };";
      eval(text.c_str());
   }

   static qelImageMapDatablock* map(const char* name)
   {
      qelImageMapDatablock* found = nullptr;
      Sim::findObject(name, found);
      return found;
   }

   static std::string call(const std::string& text) { return Con::evaluate(text.c_str(), false, "test.cs"); }

   /// True when some console line contains the text.
   static bool printed(const std::string& text)
   {
      for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
         if (line.text.find(text) != std::string::npos)
            return true;
      return false;
   }

   resourceTest::TempFolder mFolder;
   std::filesystem::path mOldDirectory;
};
