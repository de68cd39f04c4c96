// swfFeaturesTest.cpp -- the SWF kit's sprites, buttons, masks, gradients, sounds and glyph cache files.
#include "swfKitSupport.h"

#include "swf/swfShape.h"

using namespace swfTest;
using swfFixture::Movie;

namespace
{
   /// A sound handler that remembers what it was given and asked.
   class RecordingSound : public swf::sound_handler
   {
   public:
      struct Sound
      {
         std::vector<uint8_t> bytes;
         int frames;
         swf::SoundFormat format;
         int rate;
         bool stereo;
      };
      // The index into this list is the handle that createSound returns, so the first sound made
      // is 0 and appears in calls as "play 0x0" when started with no loops.
      std::vector<Sound> sounds;
      std::vector<std::string> calls;
      int createSound(const void* data, int bytes, int frames, swf::SoundFormat format, int rate, bool stereo) override
      {
         // The data is copied, because the caller's buffer need not outlive the call.
         const uint8_t* p = static_cast<const uint8_t*>(data);
         sounds.push_back({std::vector<uint8_t>(p, p + bytes), frames, format, rate, stereo});
         return int(sounds.size()) - 1;
      }
      void playSound(int index, int loops) override { calls.push_back("play " + std::to_string(index) + "x" + std::to_string(loops)); }
      void stopSound(int index) override { calls.push_back("stop " + std::to_string(index)); }
      void releaseSound(int) override {}
   };

   /// Glyph cache bytes, little-endian.
   struct Cache
   {
      // Three letters and a version byte; the version case below overwrites bytes[3].
      std::vector<uint8_t> bytes{'g', 's', 'c', 4};
      void u16(uint16_t v) { bytes.push_back(uint8_t(v)), bytes.push_back(uint8_t(v >> 8)); }
      void u32(uint32_t v) { u16(uint16_t(v)), u16(uint16_t(v >> 16)); }
      void f32(float f)
      {
         uint32_t v;
         std::memcpy(&v, &f, 4);
         u32(v);
      }
      // A record takes 30 bytes: a 4-byte index, a 2-byte bitmap number and the floats 0, 0.25,
      // 0.5, 0.75, 1 and 1.25. The values differ so that a field read from the wrong place shows
      // up; the third one is the 0.5 expected in textureRect.x1.
      void glyph(uint32_t index, uint16_t bitmap)
      {
         u32(index), u16(bitmap);
         for (int i = 0; i < 6; ++i)
            f32(0.25f * float(i));
      }
      /// One mesh set of one triangle strip (a square of side 100 twips), no line strips.
      void squareMesh(uint16_t id)
      {
         u16(id);
         u32(1);
         f32(1.0f);
         u32(1);
         // Eight counts coordinates, not vertices: four x, y pairs.
         u32(8);
         // Strip order, not outline order: (0,0) (100,0) (0,100) and (100,0) (0,100) (100,100) are
         // the two triangles, 5000 square twips each.
         for (int16_t v : {0, 0, 100, 0, 0, 100, 100, 100})
            u16(uint16_t(v));
         u32(0);
      }
   };
}

TEST_F(KitTest, SpritesRunTheirOwnTimelineAndHoldVariables)
{
   Movie inner;
   inner.place(1, 1);
   inner.showFrame();
   // The depth is emptied first, because the fixture's place() writes the placement of a new
   // character, not the replacement of one already there.
   inner.remove(1);
   inner.place(2, 1);
   inner.showFrame();
   Movie m;
   m.solidRect(1, 0, 0, 200, 200, 255, 0, 0);
   m.solidRect(2, 0, 0, 200, 200, 0, 255, 0);
   m.sprite(3, inner);
   m.place(3, 1, 1000, 0, "clip");
   // One variable is set by a slash path and the other by a dotted one; below, each is read back
   // in the other notation, so both must lead to the same sprite.
   std::vector<uint8_t> a;
   swfFixture::setVariable(a, "clip/:v", "inside");
   swfFixture::setVariable(a, "_root.clip.w", "dotted");
   swfFixture::stop(a);
   m.doAction(a);
   m.showFrame();
   auto instance = read(m.bytes())->createInstance();
   instance->display();
   // An ASSERT, since the lines after it index strips[0].
   ASSERT_EQ(handler.strips.size(), 1u);
   EXPECT_EQ(handler.strips[0].color.r, 255);
   EXPECT_FLOAT_EQ(handler.strips[0].xy[0], 1000.0f);   // the sprite's placement moves its contents
   // One frame at the fixture's default rate of 12 a second, which takes the sprite to its second
   // frame, where the green square replaces the red one.
   instance->advance(1.0f / 12);   // the root is stopped; the sprite plays on
   instance->display();
   ASSERT_EQ(handler.strips.size(), 1u);
   EXPECT_EQ(handler.strips[0].color.g, 255);
   EXPECT_EQ(instance->getVariable("clip.v"), "inside");
   EXPECT_EQ(instance->getVariable("/clip/:w"), "dotted");
   // The variable belongs to the sprite and must not leak into the root.
   EXPECT_EQ(instance->getVariable("v"), "");
}

// Sprite 3 places character 3 in its own first frame, so building it would recurse without end if
// no limit stopped it.
TEST_F(KitTest, SpriteThatPlacesItselfStopsAtTheNestingLimit)
{
   Movie inner;
   inner.place(3, 1);
   inner.showFrame();
   Movie m;
   m.sprite(3, inner);
   m.place(3, 1);
   m.showFrame();
   auto instance = read(m.bytes())->createInstance();
   // Checked before any advance: the message has to come from reading the movie or creating the
   // instance.
   EXPECT_TRUE(said("nested too deep"));
   // The cut-off tree must still survive twelve frames and a drawing; getting to the end of the
   // test is the check.
   instance->advance(1.0f);
   instance->display();
}

// Follows one click through the button: up, over, pressed, released, and out again.
TEST_F(KitTest, ButtonsShowTheirStateAndRunActionsOnRelease)
{
   Movie m;
   m.solidRect(1, 0, 0, 400, 400, 255, 0, 0);   // up
   m.solidRect(2, 0, 0, 400, 400, 0, 255, 0);   // over and down
   std::vector<uint8_t> a;
   swfFixture::setVariable(a, "clicked", "yes");
   // An FSCommand: address goes to the fscommand callback, which appends "pressed" to commands.
   swfFixture::getUrl(a, "FSCommand:pressed", "");
   // The records are {states, shape, depth}: red for up, green for both over and down, and the red
   // square again as hit area. Condition 0x08 is the change from pressed to released with the
   // pointer still over the button.
   m.button(5, {{1, 1, 1}, {2 | 4, 2, 1}, {8, 1, 2}}, 0x08, a);
   m.place(5, 1, 200, 200);
   m.showFrame();
   auto instance = read(m.bytes())->createInstance();
   // Draws again and names the state by colour: red 255 means up, and red 0 means the green
   // square. As over and down share that square, both give "over". The std::string in the first
   // branch makes the whole result a string.
   const auto shown = [&]() {
      instance->display();
      return handler.strips.empty() ? std::string("nothing") : handler.strips[0].color.r ? "up" : "over";
   };
   EXPECT_EQ(shown(), "up");
   instance->notifyMouseState(20, 20, 0);   // (400, 400) twips: inside the button at (200..600)
   // No time passes; the step only lets the movie act on the mouse state just given.
   instance->advance(0);
   EXPECT_EQ(shown(), "over");
   instance->notifyMouseState(20, 20, 1);
   instance->advance(0);
   // Pressing alone must not run the actions; they wait for the release.
   EXPECT_EQ(instance->getVariable("clicked"), "");
   instance->notifyMouseState(20, 20, 0);
   instance->advance(0);
   EXPECT_EQ(instance->getVariable("clicked"), "yes");
   EXPECT_EQ(commands, std::vector<std::string>{"pressed"});
   // (1800, 800) in twips, beyond the button's far corner at (600, 600).
   instance->notifyMouseState(90, 40, 0);   // outside
   instance->advance(0);
   EXPECT_EQ(shown(), "up");
}

TEST_F(KitTest, MasksWrapTheDepthsTheyClip)
{
   Movie m;
   m.solidRect(1, 0, 0, 200, 200, 255, 0, 0);
   // A mask at depth 1 that clips up to and including depth 3, so the shapes at 2 and 3 are masked
   // and the one at 4 is not.
   m.placeMask(1, 1, 3);
   m.place(1, 2);
   m.place(1, 3);
   m.place(1, 4);
   m.showFrame();
   read(m.bytes())->createInstance()->display();
   // The first fill is the mask's own shape, drawn between mask and endMask. Two masked fills
   // follow, and noMask must come before the last one.
   EXPECT_EQ(handler.calls, (std::vector<std::string>{"mask", "fill", "endMask", "fill", "fill", "noMask", "fill"}));
}

TEST_F(KitTest, GradientsBecomeTexturesAcrossTheShape)
{
   Movie m;
   const uint8_t black[4] = {0, 0, 0, 255}, white[4] = {255, 255, 255, 255};
   m.gradientRect(1, 0, 0, 400, 200, black, white);
   m.place(1, 1);
   m.showFrame();
   auto instance = read(m.bytes())->createInstance();
   instance->display();
   ASSERT_EQ(handler.strips.size(), 1u);
   FakeBitmap* texture = handler.strips[0].bitmap;
   ASSERT_NE(texture, nullptr);
   EXPECT_EQ(texture->image.width, 256);
   // Pixels take four bytes, so [x * 4] is the red of pixel x. From black to white over 256 pixels
   // red equals x: 0, 128 and 255 at the three places checked.
   EXPECT_EQ(texture->image.row(0)[0], 0);
   EXPECT_EQ(texture->image.row(0)[255 * 4], 255);
   EXPECT_EQ(texture->image.row(0)[128 * 4], 128);
   instance->display();
   EXPECT_EQ(handler.images, 1);   // made once
}

TEST_F(KitTest, SoundsReachTheHandlerInTheirOwnFormat)
{
   RecordingSound sound;
   swf::set_sound_handler(&sound);
   Movie m;
   // Six bytes at two channels of one byte each make the 3 frames.
   m.sound(1, 0, 1, false, true, 3, {10, 20, 30, 40, 50, 60});   // 8-bit stereo, 11 kHz
   m.sound(2, 3, 3, true, false, 2, {1, 0, 2, 0});                // 16-bit mono, 44 kHz
   // ADPCM, 2-bit codes, mono: a header sample of 1000 and index 0, then three codes of 0.
   m.sound(3, 1, 2, true, false, 4, {0x00 | (1000 >> 10), uint8_t(1000 >> 2), uint8_t((1000 & 3) << 6), 0x00, 0x00});
   m.sound(4, 2, 3, true, true, 10, {0xFF, 0xFB});   // MP3: not supported
   m.startSound(1);
   m.startSound(2);
   m.showFrame();
   // The second frame carries the stop flag for sound 1, which is handle 0 in the handler.
   m.startSound(1, true);
   m.showFrame();
   auto movie = read(m.bytes());
   // Four sounds are defined, but the MP3 one never reaches the handler. The other three are
   // created while the movie is read, before there is an instance.
   ASSERT_EQ(sound.sounds.size(), 3u);
   EXPECT_EQ(sound.sounds[0].format, swf::SoundPcm8);
   EXPECT_TRUE(sound.sounds[0].stereo);
   EXPECT_EQ(sound.sounds[0].frames, 3);
   EXPECT_EQ(sound.sounds[0].rate, 11025);
   EXPECT_EQ(sound.sounds[1].format, swf::SoundPcm16);
   EXPECT_FALSE(sound.sounds[1].stereo);
   EXPECT_EQ(sound.sounds[1].frames, 2);
   EXPECT_EQ(sound.sounds[2].format, swf::SoundPcm16);
   // The header sample counts as the first of the four, and each takes two bytes.
   ASSERT_EQ(sound.sounds[2].bytes.size(), 8u);   // four decoded samples
   EXPECT_EQ(int16_t(sound.sounds[2].bytes[0] | sound.sounds[2].bytes[1] << 8), 1000);
   EXPECT_TRUE(said("format 2 is not supported"));

   auto instance = movie->createInstance();
   // Creating the instance already runs the first frame, so both sounds start without an advance.
   EXPECT_EQ(sound.calls, (std::vector<std::string>{"play 0x0", "play 1x0"}));
   instance->advance(1.0f / 12);
   EXPECT_EQ(sound.calls.back(), "stop 0");
}

TEST_F(KitTest, AdpcmDecodesStepsBothWays)
{
   // 4-bit codes, mono: start 0, index 0 (step 7); +7 code 0b0111, then -7 code 0b1111.
   swfFixture::Bits b;
   // The field holds the code size less two, so 2 means 4-bit codes.
   b.ubits(2, 2);
   b.sbits(0, 16);
   b.ubits(0, 6);
   b.ubits(0x7, 4);
   b.ubits(0xF, 4);
   const std::vector<int16_t> pcm = swf::decodeAdpcm(b.bytes.data(), b.bytes.size(), false, 3);
   ASSERT_EQ(pcm.size(), 3u);
   EXPECT_EQ(pcm[0], 0);
   // The three low bits of the code add the step, its half and its quarter to the constant eighth,
   // in whole numbers: 0 + 7 + 3 + 1 = 11.
   EXPECT_EQ(pcm[1], 7 / 8 + 7 + 7 / 2 + 7 / 4);
   // The top bit of the second code makes the change negative; just the direction is checked.
   EXPECT_LT(pcm[2], pcm[1]);
}

// Loads one movie with different cache files beside it. The movie's square is 400 twips wide and
// the cached mesh 100, so the area drawn tells which geometry was used: 160000 or 10000.
class GlyphCacheTest : public KitTest
{
protected:
   /// A movie of one font (4 glyphs) and a square shape, id 7.
   void SetUp() override
   {
      // The base goes first, as it hooks up the file opener and render handler that load() and
      // shapeArea() depend on.
      KitTest::SetUp();
      Movie m;
      m.font(2, "Serif", 4);
      m.solidRect(7, 0, 0, 400, 400, 255, 0, 0);
      m.place(7, 1);
      m.showFrame();
      files["ui/intro.swf"] = m.bytes();
   }
   std::shared_ptr<swf::MovieDefinition> load(const Cache& cache)
   {
      files["ui/intro.swf.gsc"] = cache.bytes;
      // Messages of earlier loads are dropped, so said() answers for this load alone.
      messages.clear();
      return swf::create_movie("ui/intro.swf");
   }
   double shapeArea(swf::MovieDefinition& movie)
   {
      // Measures the first strip of a new instance; nothing drawn counts as area 0.
      movie.createInstance()->display();
      return handler.strips.empty() ? 0 : RecordingHandler::stripArea(handler.strips[0]);
   }
};

TEST_F(GlyphCacheTest, GoodCacheGivesGlyphsAndMeshes)
{
   Cache c;
   // One bitmap of 2 x 2, followed by its four bytes.
   c.u16(1), c.u16(2), c.u16(2);
   c.bytes.insert(c.bytes.end(), 4, 0x80);
   c.u16(1);                 // one font
   c.u16(24), c.u32(2);      // nominal size, two glyphs
   c.glyph(0, 0);
   c.glyph(9, 0);            // outside the font: skipped with a message
   c.squareMesh(7);
   // Ends the list of character meshes.
   c.u16(0xFFFF);
   auto movie = load(c);
   ASSERT_TRUE(movie);
   EXPECT_EQ(movie->bitmapCount(), 1);
   ASSERT_EQ(movie->fonts().size(), 1u);
   const swf::FontCharacter& font = *movie->fonts()[0];
   EXPECT_EQ(font.nominalSize, 24);
   EXPECT_TRUE(font.glyphs[0].texture);
   EXPECT_FLOAT_EQ(font.glyphs[0].textureRect.x1, 0.5f);
   // The font has this glyph but the cache gives no record for it, so it stays without a texture.
   EXPECT_FALSE(font.glyphs[1].texture);
   EXPECT_TRUE(said("invalid glyph index 9 in cached font data, limit is 4, font is 'Serif'"));
   EXPECT_NEAR(shapeArea(*movie), 100.0 * 100.0, 1.0);   // the cached mesh, not the 400 x 400 square
}

TEST_F(GlyphCacheTest, BadCachesAreRefusedWhereTheyGoWrong)
{
   struct Case
   {
      const char* what;
      std::vector<uint8_t> bytes;
      const char* message;
      double area;   ///< the shape as drawn afterwards
   };
   Cache wrongVersion;
   wrongVersion.bytes[3] = 3;
   // One 1 x 1 bitmap, then a font count of 0 where the movie has one font.
   Cache fontCount;
   fontCount.u16(1), fontCount.u16(1), fontCount.u16(1), fontCount.bytes.push_back(9);
   fontCount.u16(0);
   // No bitmaps at all, so the glyph's bitmap index 3 points at nothing.
   Cache badBitmap;
   badBitmap.u16(0), badBitmap.u16(1), badBitmap.u16(1), badBitmap.u32(1), badBitmap.glyph(0, 3);
   // The mesh for shape 7 is complete before the unknown id 99 turns up, so it stays in use and
   // the area is the cached one.
   Cache sync;
   sync.u16(0), sync.u16(1), sync.u16(1), sync.u32(0);
   sync.squareMesh(7);
   sync.u16(99);
   Cache cut;
   cut.u16(0), cut.u16(1), cut.u16(1), cut.u32(0);
   cut.squareMesh(7);
   // Removes the 4-byte line strip count and the last 2-byte coordinate. The mesh is then
   // incomplete, and the movie's own shape is drawn.
   cut.bytes.resize(cut.bytes.size() - 6);
   const double full = 400.0 * 400, cached = 100.0 * 100;
   const Case cases[] = {
      {"not gsc", {'G', 'I', 'F', '8'}, "cache file does not have the correct format; skipping", full},
      {"version", wrongVersion.bytes, "cached data is version 3, but we require version 4; skipping", full},
      {"font count", fontCount.bytes, "error: mismatched font count (read 0, expected 1) in cached font data", full},
      {"bitmap index", badBitmap.bytes, "error: invalid bitmap index 3 in cached font data", full},
      {"unknown id", sync.bytes, "sync error in cache file (reading characters)!  Skipping rest of cache data.", cached},
      {"cut short", cut.bytes, "unexpected eof reading cache file (characters); skipping", full},
      {"empty", {}, "cache file does not have the correct format", full},
   };
   for (const Case& c : cases)
   {
      Cache cache;
      cache.bytes = c.bytes;
      auto movie = load(cache);
      // A bad cache must never cost the movie itself.
      ASSERT_TRUE(movie) << c.what;
      EXPECT_TRUE(said(c.message)) << c.what << ": " << (messages.empty() ? "(none)" : messages[0]);
      EXPECT_NEAR(shapeArea(*movie), c.area, 1.0) << c.what;
   }
   // A font count mismatch keeps the bitmaps as textures.
   Cache kept;
   kept.bytes = fontCount.bytes;
   // The bitmaps come before the font count in the file, so they have been read when the mismatch
   // is found.
   EXPECT_EQ(load(kept)->bitmapCount(), 1);
}

TEST_F(GlyphCacheTest, StreamMoviesLookForNoCache)
{
   // Too short to be a cache, so reading it would leave a message.
   files["ui/intro.swf.gsc"] = {'x'};
   files[""] = files["ui/intro.swf"];
   messages.clear();
   ASSERT_TRUE(swf::create_movie(""));
   EXPECT_TRUE(messages.empty());
}

TEST_F(KitTest, KeyPressesRunTheButtonsKeyActions)
{
   Movie m;
   m.solidRect(1, 0, 0, 400, 400, 255, 0, 0);
   std::vector<uint8_t> a;
   swfFixture::setVariable(a, "key", "pressed");
   // With no mouse conditions set, the key is the one thing that can run the actions.
   m.button(5, {{1 | 8, 1, 1}}, 0, a, 'a');
   m.place(5, 1);
   m.showFrame();
   auto instance = read(m.bytes())->createInstance();
   // The event names no instance; the advance after it lets the movie react.
   swf::notify_key_event(66, true);   // B
   instance->advance(0);
   EXPECT_EQ(instance->getVariable("key"), "");
   swf::notify_key_event(65, false);   // releases do nothing
   instance->advance(0);
   EXPECT_EQ(instance->getVariable("key"), "");
   // Key codes are those of the capital letters, so 65 has to match a condition written as 'a'
   // (97).
   swf::notify_key_event(65, true);    // A: the condition names 'a'
   instance->advance(0);
   EXPECT_EQ(instance->getVariable("key"), "pressed");
}
