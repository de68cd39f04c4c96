// swfFixture.h -- test helper: writes small SWF movies (header, shapes, bitmaps, placements, actions, sounds) byte by byte.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace swfFixture
{
   /// Bits most significant first, then bytes little-endian, as SWF stores them.
   class Bits
   {
   public:
      std::vector<uint8_t> bytes;

      void ubits(uint32_t value, int n)
      {
         for (int i = n - 1; i >= 0; --i)
         {
            if (mUsed == 0)
               bytes.push_back(0);
            if ((value >> i) & 1)
               bytes.back() |= uint8_t(0x80 >> mUsed);
            mUsed = (mUsed + 1) & 7;
         }
      }
      void sbits(int32_t value, int n) { ubits(uint32_t(value) & (n == 32 ? ~0u : ((1u << n) - 1)), n); }
      void align() { mUsed = 0; }
      void u8(uint8_t v)
      {
         align();
         bytes.push_back(v);
      }
      void u16(uint16_t v)
      {
         u8(uint8_t(v));
         u8(uint8_t(v >> 8));
      }
      void u32(uint32_t v)
      {
         u16(uint16_t(v));
         u16(uint16_t(v >> 16));
      }
      void str(const std::string& s)
      {
         align();
         bytes.insert(bytes.end(), s.begin(), s.end());
         bytes.push_back(0);
      }
      void raw(const std::vector<uint8_t>& data)
      {
         align();
         bytes.insert(bytes.end(), data.begin(), data.end());
      }
      /// A RECT of twips.
      void rect(int x0, int x1, int y0, int y1)
      {
         align();
         ubits(16, 5);
         sbits(x0, 16), sbits(x1, 16), sbits(y0, 16), sbits(y1, 16);
         align();
      }
      /// A MATRIX of a scale (16.16 in 20 bits) and a translation (twips).
      void matrix(double scaleX = 1, double scaleY = 1, int tx = 0, int ty = 0)
      {
         align();
         const bool scaled = scaleX != 1 || scaleY != 1;
         ubits(scaled, 1);
         if (scaled)
         {
            ubits(24, 5);
            sbits(int32_t(scaleX * 65536), 24), sbits(int32_t(scaleY * 65536), 24);
         }
         ubits(0, 1);
         ubits(17, 5);
         sbits(tx, 17), sbits(ty, 17);
         align();
      }

   private:
      int mUsed = 0;
   };

   /// A movie being written: tags go in order; bytes() adds the header.
   class Movie
   {
   public:
      int widthPixels = 100, heightPixels = 50;
      int rate = 12;          ///< frames a second
      int headerFrames = -1;  ///< the header's frame count; -1: the ShowFrame tags counted
      int version = 6;

      void tag(int code, const std::vector<uint8_t>& body)
      {
         Bits b;
         if (body.size() < 63)
            b.u16(uint16_t(code << 6 | int(body.size())));
         else
         {
            b.u16(uint16_t(code << 6 | 63));
            b.u32(uint32_t(body.size()));
         }
         b.raw(body);
         mTags.insert(mTags.end(), b.bytes.begin(), b.bytes.end());
         if (code == 1)
            ++mFrames;
      }
      void showFrame() { tag(1, {}); }
      void background(uint8_t r, uint8_t g, uint8_t b) { tag(9, {r, g, b}); }
      void label(const std::string& name)
      {
         Bits b;
         b.str(name);
         tag(43, b.bytes);
      }

      /// DefineShape3 of a rectangle (twips) filled with one solid RGBA colour.
      void solidRect(uint16_t id, int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
      {
         Bits s;
         s.u16(id);
         s.rect(x0, x1, y0, y1);
         s.u8(1);
         s.u8(0x00);
         s.u8(r), s.u8(g), s.u8(b), s.u8(a);
         s.u8(0);   // no line styles
         rectRecords(s, x0, y0, x1, y1);
         tag(32, s.bytes);
      }

      /// DefineShape of a rectangle filled with a bitmap (one bitmap pixel = 20 twips), clipped or repeated.
      void bitmapRect(uint16_t id, uint16_t bitmapId, int x0, int y0, int x1, int y1, bool clipped = true)
      {
         Bits s;
         s.u16(id);
         s.rect(x0, x1, y0, y1);
         s.u8(1);
         s.u8(clipped ? 0x41 : 0x40);
         s.u16(bitmapId);
         s.matrix(20, 20, x0, y0);
         s.u8(0);
         rectRecords(s, x0, y0, x1, y1);
         tag(2, s.bytes);
      }

      /// DefineBitsLossless2 of 32-bit ARGB pixels (given as RGBA rows).
      void losslessRgba(uint16_t id, int w, int h, const std::vector<uint8_t>& rgba)
      {
         std::vector<uint8_t> argb;
         for (size_t i = 0; i + 3 < rgba.size(); i += 4)
         {
            const uint8_t a = rgba[i + 3];
            argb.push_back(a);
            for (int c = 0; c < 3; ++c)
               argb.push_back(uint8_t(rgba[i + size_t(c)] * a / 255));   // stored premultiplied
         }
         Bits b;
         b.u16(id);
         b.u8(5);
         b.u16(uint16_t(w)), b.u16(uint16_t(h));
         b.raw(deflate(argb));
         tag(36, b.bytes);
      }

      /// PlaceObject2 of a new character at depth, moved by (tx, ty) twips.
      void place(uint16_t id, int depth, int tx = 0, int ty = 0, const std::string& name = "")
      {
         Bits b;
         b.u8(uint8_t(0x02 | 0x04 | (name.empty() ? 0 : 0x20)));
         b.u16(uint16_t(depth));
         b.u16(id);
         b.matrix(1, 1, tx, ty);
         if (!name.empty())
            b.str(name);
         tag(26, b.bytes);
      }
      void remove(int depth)
      {
         Bits b;
         b.u16(uint16_t(depth));
         tag(28, b.bytes);
      }
      void doAction(const std::vector<uint8_t>& actions)
      {
         std::vector<uint8_t> body = actions;
         body.push_back(0);
         tag(12, body);
      }

      /// DefineSprite of the inner movie's tags (its header is not used).
      void sprite(uint16_t id, const Movie& inner)
      {
         Bits b;
         b.u16(id);
         b.u16(uint16_t(inner.mFrames));
         b.raw(inner.mTags);
         b.u16(0);   // End
         tag(39, b.bytes);
      }

      struct ButtonRecord
      {
         uint8_t states;   ///< 1 up, 2 over, 4 down, 8 hit test
         uint16_t id;
         uint16_t depth;
      };
      /// DefineButton2 with its records and one action list for the conditions (first condition byte).
      void button(uint16_t id, const std::vector<ButtonRecord>& records, uint8_t conditions,
                  const std::vector<uint8_t>& actions, uint8_t key = 0)
      {
         Bits b;
         b.u16(id);
         b.u8(0);
         Bits recs;
         for (const ButtonRecord& r : records)
         {
            recs.u8(r.states);
            recs.u16(r.id);
            recs.u16(r.depth);
            recs.matrix();
            recs.u8(0);   // colour transform with nothing in it
         }
         recs.u8(0);
         b.u16(uint16_t(2 + recs.bytes.size()));
         b.raw(recs.bytes);
         b.u16(0);   // the last condition record
         b.u8(conditions);
         b.u8(uint8_t(key << 1));
         b.raw(actions);
         b.u8(0);
         tag(34, b.bytes);
      }

      /// DefineSound: format 0 raw, 1 ADPCM, 2 MP3, 3 little-endian PCM; rate index 0..3.
      void sound(uint16_t id, int format, int rate, bool sixteen, bool stereo, uint32_t samples,
                 const std::vector<uint8_t>& data)
      {
         Bits b;
         b.u16(id);
         b.ubits(uint32_t(format), 4), b.ubits(uint32_t(rate), 2), b.ubits(sixteen, 1), b.ubits(stereo, 1);
         b.u32(samples);
         b.raw(data);
         tag(14, b.bytes);
      }
      void startSound(uint16_t id, bool stop = false)
      {
         Bits b;
         b.u16(id);
         b.u8(stop ? 0x20 : 0);
         tag(15, b.bytes);
      }
      /// PlaceObject2 of a mask: the depths up to clipDepth show only inside it.
      void placeMask(uint16_t id, int depth, int clipDepth)
      {
         Bits b;
         b.u8(0x02 | 0x40);
         b.u16(uint16_t(depth));
         b.u16(id);
         b.u16(uint16_t(clipDepth));
         tag(26, b.bytes);
      }
      /// DefineShape3 of a rectangle with a linear gradient from one colour to another across it.
      void gradientRect(uint16_t id, int x0, int y0, int x1, int y1, const uint8_t from[4], const uint8_t to[4])
      {
         Bits s;
         s.u16(id);
         s.rect(x0, x1, y0, y1);
         s.u8(1);
         s.u8(0x10);
         // The gradient square (-16384..16384) onto the rectangle.
         s.matrix((x1 - x0) / 32768.0, (y1 - y0) / 32768.0, (x0 + x1) / 2, (y0 + y1) / 2);
         s.u8(2);   // pad spread, normal interpolation, two stops
         s.u8(0), s.u8(from[0]), s.u8(from[1]), s.u8(from[2]), s.u8(from[3]);
         s.u8(255), s.u8(to[0]), s.u8(to[1]), s.u8(to[2]), s.u8(to[3]);
         s.u8(0);
         rectRecords(s, x0, y0, x1, y1);
         tag(32, s.bytes);
      }
      /// DefineFont2 with a name and a glyph count (no outlines: the glyph cache provides them).
      void font(uint16_t id, const std::string& name, uint16_t glyphs)
      {
         Bits b;
         b.u16(id);
         b.u8(0), b.u8(0);
         b.u8(uint8_t(name.size()));
         b.raw(std::vector<uint8_t>(name.begin(), name.end()));
         b.u16(glyphs);
         tag(48, b.bytes);
      }

      std::vector<uint8_t> bytes(bool compressed = false) const
      {
         Bits h;
         h.rect(0, widthPixels * 20, 0, heightPixels * 20);
         h.u16(uint16_t(rate << 8));
         h.u16(uint16_t(headerFrames >= 0 ? headerFrames : mFrames));
         std::vector<uint8_t> body = h.bytes;
         body.insert(body.end(), mTags.begin(), mTags.end());
         body.push_back(0), body.push_back(0);   // End
         std::vector<uint8_t> out = {uint8_t(compressed ? 'C' : 'F'), 'W', 'S', uint8_t(version)};
         const uint32_t length = uint32_t(body.size() + 8);
         for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(length >> (8 * i)));
         const std::vector<uint8_t> stored = compressed ? deflate(body) : body;
         out.insert(out.end(), stored.begin(), stored.end());
         return out;
      }

      static std::vector<uint8_t> deflate(const std::vector<uint8_t>& data)
      {
         uLongf size = compressBound(uLong(data.size()));
         std::vector<uint8_t> out(size);
         compress(out.data(), &size, data.data(), uLong(data.size()));
         out.resize(size);
         return out;
      }

   private:
      /// Shape records of a closed rectangle with fill style 1 on its left (fill 0).
      static void rectRecords(Bits& s, int x0, int y0, int x1, int y1)
      {
         s.ubits(1, 4);   // fill bits
         s.ubits(0, 4);   // line bits
         s.ubits(0, 1);   // style change: move and fill 0
         s.ubits(0x03, 5);
         s.ubits(17, 5);
         s.sbits(x0, 17), s.sbits(y0, 17);
         s.ubits(1, 1);
         const auto line = [&](int dx, int dy) {
            s.ubits(1, 1), s.ubits(1, 1);   // edge, straight
            s.ubits(15, 4);                 // 17 bits
            s.ubits(1, 1);                  // general line
            s.sbits(dx, 17), s.sbits(dy, 17);
         };
         line(x1 - x0, 0);
         line(0, y1 - y0);
         line(x0 - x1, 0);
         line(0, y0 - y1);
         s.ubits(0, 6);   // end of shape
         s.align();
      }
      std::vector<uint8_t> mTags;
      int mFrames = 0;
   };

   // ---- Action records ---------------------------------------------------------------
   inline void pushString(std::vector<uint8_t>& a, const std::string& s)
   {
      a.push_back(0x96);
      const size_t n = s.size() + 2;
      a.push_back(uint8_t(n)), a.push_back(uint8_t(n >> 8));
      a.push_back(0);
      a.insert(a.end(), s.begin(), s.end());
      a.push_back(0);
   }
   inline void setVariable(std::vector<uint8_t>& a, const std::string& name, const std::string& value)
   {
      pushString(a, name);
      pushString(a, value);
      a.push_back(0x1D);
   }
   inline void getUrl(std::vector<uint8_t>& a, const std::string& url, const std::string& target)
   {
      a.push_back(0x83);
      const size_t n = url.size() + target.size() + 2;
      a.push_back(uint8_t(n)), a.push_back(uint8_t(n >> 8));
      a.insert(a.end(), url.begin(), url.end());
      a.push_back(0);
      a.insert(a.end(), target.begin(), target.end());
      a.push_back(0);
   }
   inline void stop(std::vector<uint8_t>& a) { a.push_back(0x07); }
}
