// glSceneSupport.h -- test helper: one small GL window (SDL off-screen, llvmpipe) per test suite, pixels read back from the back buffer.
#pragma once

#include "console/consoleCapture.h"

#include "dgl/dgl.h"
#include "dgl/gl/displayStartup.h"
#include "dgl/gl/glEntryPoints.h"
#include "platform/platformVideo.h"
#include "platform/platformWindow.h"
#include "support/glRequirement.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace glScene
{
   constexpr S32 Width = 640;   // the smallest windowed mode the device takes
   constexpr S32 Height = 480;

   const ColorI Red(255, 0, 0);
   const ColorI Green(0, 255, 0);
   const ColorI Blue(0, 0, 255);
   const ColorI White(255, 255, 255);
   const ColorI Yellow(255, 255, 0);
   /// The characters asText shows these colours as.
   const std::vector<std::pair<char, ColorI>> Key = {
      {'R', Red}, {'G', Green}, {'B', Blue}, {'W', White}, {'Y', Yellow}};

   /// Opens the display once for a suite; every test starts on a black back buffer
   /// with the whole window as the clip rectangle.
   class GLSceneTest : public ::testing::Test
   {
   protected:
      inline static bool sOpen = false;

      static void SetUpTestSuite()
      {
         ConsoleCapture console;
         Con::setVariable("$pref::Video::fullScreen", "0");
         Con::setVariable("$pref::Video::windowedRes", "640 480 32");
         sOpen = DisplayStartup::startVideo(Width, Height, "dgl scene");
         if (!sOpen)
            for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
               std::printf("console: %s\n", line.text.c_str());
      }

      static void TearDownTestSuite()
      {
         Platform::terminateWindowing();
         OpenGLBinding::unloadLibraries();
         sOpen = false;
      }

      void SetUp() override
      {
         // The off-screen driver with llvmpipe is part of every build machine
         // (tools/install-deps.sh); only a machine that cannot make any GL
         // context skips these tests (a CI run fails them).  Subclasses
         // return when IsSkipped() or HasFatalFailure().
         if (!sOpen)
            OMBRASTEL_WITHOUT_GL_CONTEXT("no GL context could be made (SDL video driver \""
                                         << (std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "")
                                         << "\")");
         Resolution mode = Video::getResolution();
         ASSERT_EQ(mode.w, Width);
         ASSERT_EQ(mode.h, Height);
         dglResetGLState();
         dglClearBitmapModulation();
         dglSetTextAnchorColor(ColorF(1.0f, 1.0f, 1.0f, 1.0f));
         dglSetClipRect(RectI(0, 0, Width, Height));
         glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
         glClear(GL_COLOR_BUFFER_BIT);
      }
   };

   /// An RGBA picture of the back buffer, rows top-down as the engine counts them.
   struct Picture
   {
      S32 w = 0;
      S32 h = 0;
      std::vector<U8> bytes;

      ColorI at(S32 x, S32 y) const
      {
         const U8* p = &bytes[size_t((y * w + x) * 4)];
         return ColorI(p[0], p[1], p[2], p[3]);
      }
   };

   inline Picture readBack()
   {
      Picture picture;
      picture.w = Width;
      picture.h = Height;
      std::vector<U8> raw(size_t(Width * Height * 4));
      glFinish();
      glReadBuffer(GL_BACK);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
      picture.bytes.resize(raw.size());
      for (S32 y = 0; y < Height; ++y)
         std::copy(raw.begin() + (Height - 1 - y) * Width * 4, raw.begin() + (Height - y) * Width * 4,
                   picture.bytes.begin() + y * Width * 4);
      return picture;
   }

   /// Colour without alpha (the back buffer's alpha is not part of the picture).
   inline std::string rgb(const ColorI& c)
   {
      char text[32];
      std::snprintf(text, sizeof(text), "%d,%d,%d", c.red, c.green, c.blue);
      return text;
   }

   /// A picture as text, top row first (see asText).
   using Rows = std::vector<std::string>;

   /// The picture as rows of characters: '.' for black, else the key's
   /// character of the colour ('?' for one not in the key).
   inline Rows asText(const Picture& picture, const RectI& area, const std::vector<std::pair<char, ColorI>>& key)
   {
      Rows rows;
      for (S32 y = area.point.y; y < area.point.y + area.extent.y; ++y)
      {
         std::string row;
         for (S32 x = area.point.x; x < area.point.x + area.extent.x; ++x)
         {
            ColorI c = picture.at(x, y);
            char ch = '?';
            if (c.red == 0 && c.green == 0 && c.blue == 0)
               ch = '.';
            else
               for (const auto& entry : key)
                  if (entry.second.red == c.red && entry.second.green == c.green && entry.second.blue == c.blue)
                     ch = entry.first;
            row += ch;
         }
         rows.push_back(row);
      }
      return rows;
   }

   /// The state every dgl call promises to leave behind.
   inline void expectFlatState()
   {
      EXPECT_FALSE(glIsEnabled(GL_BLEND));
      EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
      EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
   }
}
