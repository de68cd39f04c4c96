// guiRenderSupport.h -- test helper: GUI tests on a real GL context (SDL off-screen, llvmpipe) with a texture manager.
#pragma once

#include "guiTestSupport.h"

#include "dgl/glSceneSupport.h"
#include "dgl/textureManager.h"

namespace guiRender
{
   /// A GuiTest whose suite opens the 640 x 480 display once.
   class GuiRenderTest : public GuiTest
   {
   protected:
      static void SetUpTestSuite()
      {
         ConsoleCapture console;
         Con::setVariable("$pref::Video::fullScreen", "0");
         Con::setVariable("$pref::Video::windowedRes", "640 480 32");
         sOpen = Platform::startVideo(glScene::Width, glScene::Height, "gui render");
      }
      static void TearDownTestSuite()
      {
         Platform::terminateWindowing();
         OpenGLBinding::unloadLibraries();
      }
      void SetUp() override
      {
         if (!sOpen)
            OMBRASTEL_WITHOUT_GL_CONTEXT("no GL context could be made");
         TextureManager::create();   // fonts draw from their sheet textures
         GuiTest::SetUp();
      }
      void TearDown() override
      {
         GuiTest::TearDown();
         if (TextureManager::isCreated())
         {
            TextureManager::preDestroy();
            TextureManager::destroy();
         }
      }
      inline static bool sOpen = false;
   };

   inline bool sameRgb(const ColorI& a, const ColorI& b)
   {
      return a.red == b.red && a.green == b.green && a.blue == b.blue;
   }
}

