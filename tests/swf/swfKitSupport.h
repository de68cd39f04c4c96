// swfKitSupport.h -- test helper: a render handler that records what the kit draws, and a kit hooked to memory files and a message list.
#pragma once

#include "swfFixture.h"

#include "swf/swfInstance.h"
#include "swf/swfKit.h"
#include "swf/swfMovieDefinition.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace swfTest
{
   struct FakeBitmap : swf::bitmap_info
   {
      // Filled by the RGB and RGBA paths only; empty and alpha textures leave it at its default.
      swf::Image image;
   };

   /// Records fills and strips: for every strip the fill colour (or bitmap) and its vertices in twips after the shape matrix.
   class RecordingHandler : public swf::render_handler
   {
   public:
      struct Strip
      {
         swf::Rgba color;
         // Borrowed, not owned: it can be followed only while the texture behind it is alive.
         FakeBitmap* bitmap = nullptr;
         std::vector<float> xy;   ///< transformed vertices
         bool line = false;
      };
      // Holds the strips since the last beginDisplay, that is, of one drawing.
      std::vector<Strip> strips;
      std::vector<std::string> calls;
      swf::Rgba background;
      // Not reset by beginDisplay, so it adds up over several drawings and shows whether a texture
      // is made again.
      int images = 0;

      std::shared_ptr<swf::bitmap_info> makeEmptyTexture() override { return std::make_shared<FakeBitmap>(); }
      std::shared_ptr<swf::bitmap_info> makeAlphaTexture(int, int, const uint8_t*) override
      {
         return std::make_shared<FakeBitmap>();
      }
      std::shared_ptr<swf::bitmap_info> makeRgbTexture(const swf::Image& image) override
      {
         auto b = std::make_shared<FakeBitmap>();
         b->image = image;
         ++images;
         return b;
      }
      // Shares the RGB path, so both kinds keep their pixels and count in images.
      std::shared_ptr<swf::bitmap_info> makeRgbaTexture(const swf::Image& image) override { return makeRgbTexture(image); }
      void beginDisplay(swf::Rgba bg, int, int, int, int, float, float, float, float) override
      {
         // Each drawing starts from empty lists, so a test that displays twice sees the second
         // result alone.
         strips.clear();
         calls.clear();
         background = bg;
      }
      void endDisplay() override {}
      void setShapeMatrix(const swf::Matrix& m) override { mMatrix = m; }
      void setColorTransform(const swf::ColorTransform& c) override { mTransform = c; }
      void drawMeshStrip(const int16_t* xy, int count) override { record(xy, count, false); }
      void drawLineStrip(const int16_t* xy, int count) override { record(xy, count, true); }
      void clearFillStyle(int) override {}
      void setFillColor(int, swf::Rgba c) override
      {
         // The transform is applied here and not in record(), so it has to be set before the fill
         // colour it should affect.
         mColor = mTransform.apply(c);
         // Without this a solid fill after a bitmap fill would be recorded with the old bitmap.
         mBitmap = nullptr;
      }
      void setFillBitmap(int, swf::bitmap_info* b, const swf::Matrix&, int) override
      {
         // The colour is left as it was, so for a bitmap strip the color field says nothing about
         // the fill.
         mBitmap = static_cast<FakeBitmap*>(b);
      }
      void clearLineStyle() override {}
      // Lines and fills share mColor, and a line colour is stored without the colour transform.
      void setLineColor(swf::Rgba c) override { mColor = c; }
      void setLineWidth(float) override {}
      void drawTexturedQuad(const swf::Matrix&, swf::bitmap_info*, const swf::Rect&, const swf::Rect&, swf::Rgba) override {}
      void setAntialiased(bool) override {}
      // The mask calls go into the same list as the fills, which lets a test check their order
      // against each other.
      void beginMaskSubmit() override { calls.push_back("mask"); }
      void endMaskSubmit() override { calls.push_back("endMask"); }
      void disableMask() override { calls.push_back("noMask"); }

      /// The area the triangle strips cover (twips squared), degenerate joins adding nothing.
      static double stripArea(const Strip& s)
      {
         double area = 0;
         // Each step moves on by one vertex and takes it with the next two as a triangle. Writing
         // i + 5 < size, with no subtraction, keeps strips of under three vertices from wrapping
         // around; they give 0.
         for (size_t i = 0; i + 5 < s.xy.size(); i += 2)
         {
            const double ax = s.xy[i], ay = s.xy[i + 1], bx = s.xy[i + 2], by = s.xy[i + 3], cx = s.xy[i + 4],
                         cy = s.xy[i + 5];
            // The absolute value is needed because winding alternates along a strip and signed
            // areas would cancel. For the 100-twip square both triangles give |10000| / 2 = 5000,
            // in total 10000.
            area += std::abs((bx - ax) * (cy - ay) - (cx - ax) * (by - ay)) / 2;
         }
         return area;
      }

   private:
      void record(const int16_t* xy, int count, bool line)
      {
         calls.push_back(line ? "line" : "fill");
         Strip s;
         s.color = mColor;
         // A line strip after a bitmap fill must not look as if it were filled.
         s.bitmap = line ? nullptr : mBitmap;
         s.line = line;
         for (int i = 0; i < count; ++i)
         {
            float x, y;
            // Transformed now, since the next setShapeMatrix overwrites mMatrix long before a test
            // looks at the strip.
            mMatrix.apply(xy[i * 2], xy[i * 2 + 1], x, y);
            s.xy.push_back(x), s.xy.push_back(y);
         }
         strips.push_back(s);
      }
      swf::Matrix mMatrix;
      swf::ColorTransform mTransform;
      swf::Rgba mColor;
      FakeBitmap* mBitmap = nullptr;
   };

   /// The kit hooked to files in memory, a message list and the recording handler.
   class KitTest : public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         // Set first, because the log and fscommand lambdas capture nothing and find the running
         // test through self(). The file opener gets the test as its user pointer instead.
         self() = this;
         // Drops what an earlier test left in the kit, and comes before the registrations so that
         // it cannot undo them.
         swf::clear();
         swf::register_file_opener_callback(&KitTest::open, this);
         swf::register_log_callback([](bool, const char* m) { self()->messages.push_back(m); });
         swf::register_fscommand_callback([](swf::MovieInstance*, const char* c, const char*) {
            self()->commands.push_back(c);
         });
         swf::set_render_handler(&handler);
      }
      // Runs while the handler and the lists still exist; they are members and go away with the
      // test object afterwards.
      void TearDown() override { swf::clear(); }

      std::shared_ptr<swf::MovieDefinition> read(const std::vector<uint8_t>& bytes)
      {
         // Takes the bytes directly, so files is not needed for the movie.
         return swf::create_movie_from_bytes(bytes.data(), bytes.size());
      }
      bool said(const std::string& part) const
      {
         // Any message that contains the part is enough, whatever its position in the list.
         for (const std::string& m : messages)
            if (m.find(part) != std::string::npos)
               return true;
         return false;
      }
      // Static, so that it fits a plain callback. A path not in files returns false, which is how
      // a file that does not exist looks to the kit.
      static bool open(void* user, const char* path, std::vector<uint8_t>& out)
      {
         auto& files = static_cast<KitTest*>(user)->files;
         auto it = files.find(path);
         if (it == files.end())
            return false;
         out = it->second;
         return true;
      }
      // Returns a reference to the pointer, so SetUp can assign through it.
      static KitTest*& self()
      {
         static KitTest* test = nullptr;
         return test;
      }

      RecordingHandler handler;
      std::map<std::string, std::vector<uint8_t>> files;
      std::vector<std::string> messages;
      std::vector<std::string> commands;
   };
}
