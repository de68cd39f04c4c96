// swfGlyphCache.cpp -- reading a movie's glyph cache file (".gsc"): glyph textures of its fonts and shape meshes.
//
//   | part              | content                                                       |
//   |-------------------|---------------------------------------------------------------|
//   | header            | 'g' 's' 'c' and the version byte 4                            |
//   | font block        | U16 B, B x (U16 w, U16 h, w*h alpha bytes), U16 F, F fonts    |
//   | font              | U16 nominal size, U32 G, G x 30-byte glyph records            |
//   | glyph record      | U32 glyph, U16 bitmap, F32 x min, y min, x max, y max, origin x, y |
//   | character records | U16 id, then for shapes: U32 mesh sets, each: F32 tolerance,  |
//   |                   | U32 meshes (U32 n, n S16), U32 strips (U32 style, U32 n, n S16) |
//   | end               | U16 0xFFFF                                                    |
#include "swf/swfMovieDefinition.h"

#include "swf/swfReader.h"
#include "swf/swfShape.h"

namespace swf
{
   namespace
   {
      constexpr int CacheVersion = 4;

      bool readCoordinates(Reader& in, std::vector<int16_t>& out)
      {
         const uint32_t n = in.u32();
         if (in.overrun() || size_t(n) * 2 > in.remaining())
            return false;
         out.resize(n);
         for (uint32_t i = 0; i < n; ++i)
            out[i] = in.s16();
         return true;
      }

      /// One shape's mesh sets; the first (finest) replaces the shape's mesh.
      bool readMeshSets(Reader& in, ShapeMesh* target)
      {
         const uint32_t sets = in.u32();
         for (uint32_t s = 0; s < sets && !in.overrun(); ++s)
         {
            ShapeMesh mesh;
            in.f32();   // the tolerance the set was made for
            const uint32_t meshes = in.u32();
            for (uint32_t m = 0; m < meshes; ++m)
            {
               std::vector<int16_t> strip;
               if (!readCoordinates(in, strip))
                  return false;
               mesh.fills.push_back(std::move(strip));
            }
            const uint32_t strips = in.u32();
            for (uint32_t l = 0; l < strips; ++l)
            {
               ShapeMesh::LineStrip strip;
               strip.style = int(in.u32());
               if (!readCoordinates(in, strip.coordinates))
                  return false;
               mesh.lines.push_back(std::move(strip));
            }
            if (in.overrun())
               return false;
            if (s == 0 && target)
               *target = std::move(mesh);
         }
         return !in.overrun();
      }
   }

   void MovieDefinition::readGlyphCache(const uint8_t* data, size_t size)
   {
      Reader in(data, size);
      const uint8_t g = in.u8(), s = in.u8(), c = in.u8(), version = in.u8();
      if (in.overrun() || g != 'g' || s != 's' || c != 'c')
      {
         log_error("cache file does not have the correct format; skipping\n");
         return;
      }
      if (version != CacheVersion)
      {
         log_error("cached data is version %d, but we require version %d; skipping\n", version, CacheVersion);
         return;
      }

      // Font block: the glyph textures, then each font's glyph records.
      std::vector<std::shared_ptr<bitmap_info>> textures;
      const int bitmaps = in.u16();
      for (int b = 0; b < bitmaps; ++b)
      {
         const int w = in.u16(), h = in.u16();
         if (in.overrun() || size_t(w) * size_t(h) > in.remaining())
         {
            log_error("unexpected eof reading cache file (fonts); skipping\n");
            return;
         }
         std::shared_ptr<bitmap_info> texture;
         if (render_handler* handler = get_render_handler())
            texture = handler->makeAlphaTexture(w, h, in.current());
         if (texture)
            keepTexture(texture);
         textures.push_back(texture);
         in.skip(size_t(w) * size_t(h));
      }
      const int fontCount = in.u16();
      bool fontsOk = !in.overrun();
      if (fontsOk && fontCount != int(mFonts.size()))
      {
         log_error("error: mismatched font count (read %d, expected %d) in cached font data\n", fontCount,
                   int(mFonts.size()));
         return;   // the records that follow belong to other fonts: nothing after can be trusted
      }
      for (int f = 0; fontsOk && f < fontCount; ++f)
      {
         FontCharacter& font = *mFonts[size_t(f)];
         const int nominal = in.u16();
         const uint32_t count = in.u32();
         if (in.overrun() || size_t(count) * 30 > in.remaining())
         {
            log_error("unexpected eof reading cache file (fonts); skipping\n");
            return;
         }
         font.nominalSize = nominal < 2 ? 1 : nominal;
         font.glyphs.resize(size_t(font.glyphCount));
         for (uint32_t i = 0; i < count; ++i)
         {
            const uint32_t glyph = in.u32();
            const int bitmap = in.u16();
            FontCharacter::Glyph record;
            record.textureRect.x0 = in.f32();
            record.textureRect.y0 = in.f32();
            record.textureRect.x1 = in.f32();
            record.textureRect.y1 = in.f32();
            record.originX = in.f32();
            record.originY = in.f32();
            if (bitmap >= bitmaps)
            {
               log_error("error: invalid bitmap index %d in cached font data\n", bitmap);
               fontsOk = false;
               break;
            }
            if (glyph >= uint32_t(font.glyphCount))
            {
               log_error("error: invalid glyph index %u in cached font data, limit is %d, font is '%s'\n", glyph,
                         font.glyphCount, font.name.c_str());
               continue;
            }
            record.texture = textures[size_t(bitmap)];
            font.glyphs[glyph] = record;
         }
      }
      if (!fontsOk)
         return;

      // Character records.
      for (;;)
      {
         const uint16_t id = in.u16();
         if (in.overrun())
         {
            log_error("unexpected eof reading cache file (characters); skipping\n");
            return;
         }
         if (id == 0xFFFF)
            return;
         Character* character = this->character(id);
         if (!character)
         {
            log_error("sync error in cache file (reading characters)!  Skipping rest of cache data.\n");
            return;
         }
         if (character->kind() != CharacterKind::Shape)
            continue;   // only shapes carry cached data
         ShapeMesh mesh;
         if (!readMeshSets(in, &mesh))
         {
            log_error("unexpected eof reading cache file (characters); skipping\n");
            return;
         }
         static_cast<ShapeCharacter*>(character)->mesh = std::move(mesh);
      }
   }
}
