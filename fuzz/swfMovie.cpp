// swfMovie.cpp -- fuzz target: the SWF player kit on arbitrary bytes (reading, playing, drawing, glyph cache).
#include "swf/swfInstance.h"
#include "swf/swfKit.h"
#include "swf/swfMovieDefinition.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
   // Being volatile, it forces the reads that feed it to happen; an optimizer could otherwise drop
   // them, and with them the out of bounds access they are meant to show. The sum may wrap, as its
   // value is never used.
   volatile uint32_t gSink = 0;

   /// Touches every vertex and pixel it is given, so bad sizes show as reads out of bounds.
   class TouchingHandler : public swf::render_handler
   {
   public:
      // Carries no pixels: it only gives each texture request a distinct object to return.
      struct Bitmap : swf::bitmap_info
      {
      };
      std::shared_ptr<swf::bitmap_info> makeEmptyTexture() override { return std::make_shared<Bitmap>(); }
      std::shared_ptr<swf::bitmap_info> makeAlphaTexture(int w, int h, const uint8_t* bytes) override
      {
         // Both sizes are widened before the multiplication, so where size_t has 64 bits, 65536 by
         // 65536 does not overflow as it would in int.
         for (size_t i = 0; i < size_t(w) * size_t(h); ++i)
            gSink += bytes[i];
         return std::make_shared<Bitmap>();
      }
      std::shared_ptr<swf::bitmap_info> makeRgbTexture(const swf::Image& image) override
      {
         // Reads just the last byte of each row, the furthest one a row of this width should
         // reach: a width of 10 at 3 bytes per pixel reads index 29.
         for (int y = 0; y < image.height; ++y)
            gSink += image.row(y)[image.width * image.bytesPerPixel - 1];
         return std::make_shared<Bitmap>();
      }
      // The row check takes its pixel size from the image, so it serves four byte pixels as well.
      std::shared_ptr<swf::bitmap_info> makeRgbaTexture(const swf::Image& image) override { return makeRgbTexture(image); }
      void beginDisplay(swf::Rgba, int, int, int, int, float, float, float, float) override {}
      void endDisplay() override {}
      void setShapeMatrix(const swf::Matrix&) override {}
      void setColorTransform(const swf::ColorTransform&) override {}
      void drawMeshStrip(const int16_t* xy, int count) override { touch(xy, count); }
      void drawLineStrip(const int16_t* xy, int count) override { touch(xy, count); }
      void clearFillStyle(int) override {}
      void setFillColor(int, swf::Rgba) override {}
      void setFillBitmap(int, swf::bitmap_info*, const swf::Matrix&, int) override {}
      void clearLineStyle() override {}
      void setLineColor(swf::Rgba) override {}
      void setLineWidth(float) override {}
      void drawTexturedQuad(const swf::Matrix&, swf::bitmap_info*, const swf::Rect&, const swf::Rect&, swf::Rgba) override {}
      void setAntialiased(bool) override {}
      void beginMaskSubmit() override {}
      void endMaskSubmit() override {}
      void disableMask() override {}

   private:
      static void touch(const int16_t* xy, int count)
      {
         // The count is in points, each an x and a y: 4 points read xy[0] to xy[7].
         for (int i = 0; i < count * 2; ++i)
            gSink += uint16_t(xy[i]);
      }
   };

   class CountingSound : public swf::sound_handler
   {
   public:
      // Reads the whole sound buffer and returns a new number for each sound, from 0 up. The
      // handler lives across inputs, so the numbers go on rising and do not restart with each
      // movie.
      int createSound(const void* data, int bytes, int, swf::SoundFormat, int, bool) override
      {
         const uint8_t* p = static_cast<const uint8_t*>(data);
         for (int i = 0; i < bytes; ++i)
            gSink += p[i];
         return count++;
      }
      void playSound(int, int) override {}
      void stopSound(int) override {}
      void releaseSound(int) override {}
      int count = 0;
   };
}

/// The movie a glyph cache input is read into (written by the tests' fixture writer).
static const uint8_t cacheMovie[] = {
   0x46, 0x57, 0x53, 0x06, 0xA1, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x3E, 0x80, 0x00, 0x00, 0x1F,
   0x40, 0x00, 0x0C, 0x01, 0x00, 0x0C, 0x0C, 0x02, 0x00, 0x00, 0x00, 0x05, 0x53, 0x65, 0x72, 0x69,
   0x66, 0x04, 0x00, 0x2E, 0x08, 0x01, 0x00, 0x80, 0x00, 0x00, 0x0C, 0x80, 0x00, 0x00, 0x0C, 0x80,
   0x01, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x10, 0x0E, 0x20, 0x00, 0x00, 0x00, 0x07, 0xF8, 0x06,
   0x40, 0x00, 0x01, 0xFC, 0x00, 0x00, 0x01, 0x90, 0xFF, 0xFE, 0x70, 0x00, 0x00, 0x7F, 0x00, 0x00,
   0x7F, 0x9C, 0x00, 0x2E, 0x08, 0x07, 0x00, 0x80, 0x00, 0x00, 0x0C, 0x80, 0x00, 0x00, 0x0C, 0x80,
   0x01, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x10, 0x0E, 0x20, 0x00, 0x00, 0x00, 0x07, 0xF8, 0x06,
   0x40, 0x00, 0x01, 0xFC, 0x00, 0x00, 0x01, 0x90, 0xFF, 0xFE, 0x70, 0x00, 0x00, 0x7F, 0x00, 0x00,
   0x7F, 0x9C, 0x00, 0x8B, 0x06, 0x06, 0x01, 0x00, 0x01, 0x00, 0x22, 0x00, 0x00, 0x00, 0x00, 0x00,
   0x8B, 0x06, 0x06, 0x02, 0x00, 0x07, 0x00, 0x22, 0x01, 0x90, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   // The kit is given the addresses of both handlers, so they are static and outlive the call that
   // registers them.
   static TouchingHandler render;
   static CountingSound sound;
   // Reading the first character makes a bad message pointer show as well.
   swf::register_log_callback([](bool, const char* message) { gSink += uint8_t(message[0]); });
   swf::set_render_handler(&render);
   swf::set_sound_handler(&sound);

   std::shared_ptr<swf::MovieDefinition> movie;
   // The size test comes first so that shorter inputs are not read past their end. The three
   // letters only choose the path and stay part of the data that is passed on.
   if (size >= 3 && data[0] == 'g' && data[1] == 's' && data[2] == 'c')
   {
      // A glyph cache: read into a movie of one font of four glyphs and shapes 1 and 7.
      movie = swf::create_movie_from_bytes(cacheMovie, sizeof(cacheMovie));
      if (!movie)
         return 0;
      // The movie is played below whatever became of the cache, so glyphs taken from a damaged one
      // are also drawn.
      movie->readGlyphCache(data, size);
   }
   else
   {
      // The header reader gets the raw bytes on its own first, even when the full read that
      // follows refuses them.
      gSink += uint32_t(swf::MovieDefinition::readInfo(data, size).version);
      movie = swf::create_movie_from_bytes(data, size);
      if (!movie)
         return 0;
   }
   std::shared_ptr<swf::MovieInstance> instance = movie->createInstance();
   // The mouse moves from (0, 0) to (35, 25) while its button state alternates 0, 1, 0, 1, so
   // buttons under it see both presses and releases. Six steps of 0.1 play 0.6 seconds, with a
   // drawing after each.
   for (int i = 0; i < 6; ++i)
   {
      instance->notifyMouseState(i * 7, i * 5, i & 1);
      instance->advance(0.1f);
      instance->display();
   }
   // Jumps back after playing and draws without advancing, so the display list is rebuilt from a
   // state that play has already changed.
   instance->gotoFrame(0);
   instance->display();
   // A movie need not define "a" or "f", so the lookups of missing names are exercised too; adding
   // the sizes to the sink puts both results to use.
   gSink += uint32_t(instance->getVariable("a").size() + instance->callMethod("f", {}).size());
   return 0;
}
