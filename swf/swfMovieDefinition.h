// swfMovieDefinition.h -- a parsed movie: header, dictionary of characters, root timeline, bitmaps and fonts.
#pragma once

#include "swf/swfCharacter.h"
#include "swf/swfKit.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace swf
{
   /// The SWF file as read:
   ///
   ///   | bytes | field                                                    |
   ///   |-------|----------------------------------------------------------|
   ///   | 3     | "FWS" (plain) or "CWS" (the rest zlib-compressed)        |
   ///   | 1     | version                                                  |
   ///   | 4     | U32 length of the whole file uncompressed                |
   ///   | var   | RECT frame size (twips), U16 8.8 frame rate, U16 frames  |
   ///   | var   | tags: U16 code << 6 | length (63: a U32 length follows)  |
   ///
   /// Tags the kit does not know are skipped by their length; a tag that runs
   /// past the end stops the reading with a message, keeping what came before.
   class MovieDefinition : public std::enable_shared_from_this<MovieDefinition>
   {
   public:
      /// Null, with a message, when the data is no SWF or cannot be inflated.
      static std::shared_ptr<MovieDefinition> read(const uint8_t* data, size_t size);
      /// Only the header; version 0 when the data is no SWF.
      static MovieInfo readInfo(const uint8_t* data, size_t size);

      /// The file the movie was read from; empty for one read from memory.
      const std::string& name() const { return mName; }
      void setName(const std::string& name) { mName = name; }
      int version() const { return mVersion; }
      int width() const { return int(mFrameRect.x1 - mFrameRect.x0) / 20; }
      int height() const { return int(mFrameRect.y1 - mFrameRect.y0) / 20; }
      const Rect& frameRect() const { return mFrameRect; }
      float frameRate() const { return mFrameRate; }
      /// Frames counted from the ShowFrame tags (the header's count may be 0); at least 1.
      int frameCount() const { return mTimeline.frameCount(); }
      const Timeline& timeline() const { return mTimeline; }

      std::shared_ptr<MovieInstance> createInstance();

      /// Textures made for this movie so far (bitmaps, gradients, cached glyphs).
      int bitmapCount() const { return int(mTextures.size()); }
      bitmap_info* bitmap(int index) const;
      void keepTexture(const std::shared_ptr<bitmap_info>& texture);

      /// The last character defined under id; null when none.
      Character* character(int id) const;
      const std::vector<std::shared_ptr<FontCharacter>>& fonts() const { return mFonts; }

      /// Reads a glyph cache file into this movie (fonts' glyph textures and
      /// shapes' meshes); messages through the log for what it refuses.
      void readGlyphCache(const uint8_t* data, size_t size);

   private:
      bool readTags(class Reader& in, Timeline& timeline, bool inSprite);

      std::string mName;
      int mVersion = 0;
      Rect mFrameRect;
      float mFrameRate = 12.0f;
      Timeline mTimeline;
      std::map<int, std::shared_ptr<Character>> mDictionary;
      std::vector<std::shared_ptr<FontCharacter>> mFonts;
      std::vector<uint8_t> mJpegTables;
      std::vector<std::weak_ptr<bitmap_info>> mTextures;
   };

   /// Decodes a JPEG stream (an empty leading start/end marker pair is skipped).
   bool decodeJpeg(const uint8_t* data, size_t size, Image& image);
   /// A DefineBits image joined with the movie's JPEGTables into one stream.
   std::vector<uint8_t> joinJpegTables(const std::vector<uint8_t>& tables, const uint8_t* data, size_t size);
   /// SWF ADPCM to signed 16-bit samples (interleaved when stereo).
   std::vector<int16_t> decodeAdpcm(const uint8_t* data, size_t size, bool stereo, int sampleCount);
}
