// swfMovieTest.cpp -- the SWF kit: headers, tags, shapes, bitmaps, the display list, frames, actions and bad input.
#include "swfKitSupport.h"

#include "swf/swfShape.h"

#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace swfTest;
using swfFixture::Movie;

namespace
{
   /// Red 10 x 10 pixel square at depth 1, a green one at depth 2, over three frames.
   Movie twoSquares()
   {
      // Sizes and offsets are in twips, 20 to a pixel, so 200 is 10 pixels and the 400 given to
      // the green square moves it 20 pixels right, clear of the red one. The display list carries
      // over from frame to frame: frame 0 shows red, frame 1 red and green, frame 2 green alone.
      Movie m;
      m.background(0, 0, 64);
      m.solidRect(1, 0, 0, 200, 200, 255, 0, 0);
      m.solidRect(2, 0, 0, 200, 200, 0, 255, 0);
      m.place(1, 1);
      m.showFrame();
      m.place(2, 2, 400, 0);
      m.label("Second");
      m.showFrame();
      m.remove(1);
      m.showFrame();
      return m;
   }

   // Counts the strips of the latest display only. The tests rely on this when they call display
   // several times on one handler and expect 2, then 1.
   int fills(const RecordingHandler& h) { return int(h.strips.size()); }
}

TEST_F(KitTest, HeadersPlainAndCompressedReadAlike)
{
   Movie m = twoSquares();
   m.headerFrames = 0;   // as ffmpeg writes it: the ShowFrame tags count
   for (bool compressed : {false, true})
   {
      files["movie.swf"] = m.bytes(compressed);
      const swf::MovieInfo info = swf::get_movie_info("movie.swf");
      EXPECT_EQ(info.version, 6) << compressed;
      EXPECT_EQ(info.width, 100);
      EXPECT_EQ(info.height, 50);
      EXPECT_FLOAT_EQ(info.frameRate, 12.0f);
      auto movie = swf::create_movie("movie.swf");
      ASSERT_TRUE(movie) << compressed;
      EXPECT_EQ(movie->frameCount(), 3);
      EXPECT_EQ(movie->width(), 100);
   }
   // A frame count of 0 in the header is accepted silently, in the plain and in the compressed
   // form.
   EXPECT_TRUE(messages.empty());
}

TEST_F(KitTest, BadFilesAreRefusedWithAMessage)
{
   // message is a fragment that must occur in what the reader reports; what only labels a failing
   // case.
   struct Case
   {
      const char* what;
      std::vector<uint8_t> bytes;
      const char* message;
   };
   // The first 8 bytes (signature, version, length) are never compressed. Damage from byte 8 on
   // leaves a valid compressed header, so the failure has to come from the zlib data.
   std::vector<uint8_t> badZlib = Movie().bytes(true);
   for (size_t i = 8; i < badZlib.size(); ++i)
      badZlib[i] ^= 0x5A;
   std::vector<uint8_t> hugeClaim = Movie().bytes(true);
   // Bytes 4 to 7 hold the unpacked length, lowest byte first. 0xFF in byte 7 makes the claim at
   // least 0xFF000000, about 4 GB, for a file of a few bytes.
   hugeClaim[7] = 0xFF;
   // The header cut case has a valid signature and claims 20 bytes, but stops after 9, inside the
   // frame rectangle.
   const Case cases[] = {
      {"garbage", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0}, "not an SWF file"},
      {"too short", {'F', 'W', 'S'}, "not an SWF file"},
      {"bad zlib", badZlib, "bad zlib data"},
      {"header cut", {'F', 'W', 'S', 6, 20, 0, 0, 0, 0x80}, "cut short"},
      {"huge claim", hugeClaim, "refused"},
   };
   for (const Case& c : cases)
   {
      // Without this a message from an earlier case could satisfy the check of a later one.
      messages.clear();
      EXPECT_FALSE(read(c.bytes)) << c.what;
      EXPECT_TRUE(said(c.message)) << c.what << ": " << (messages.empty() ? "" : messages[0]);
   }
   files["missing.swf.gsc"] = {};
   // The two entry points fail differently: get_movie_info returns an info with version 0,
   // create_movie returns null. Neither throws.
   EXPECT_EQ(swf::get_movie_info("missing.swf").version, 0);
   EXPECT_FALSE(swf::create_movie("missing.swf"));
   EXPECT_TRUE(said("missing.swf: the file cannot be opened"));
}

TEST_F(KitTest, TruncatedMovieKeepsWhatCameBefore)
{
   std::vector<uint8_t> bytes = twoSquares().bytes();
   bytes.resize(bytes.size() - 20);   // the last tags run past the end
   auto movie = read(bytes);
   ASSERT_TRUE(movie);
   EXPECT_TRUE(said("runs past the end"));
   // How many frames survive depends on where the cut falls, so only the first is required. It is
   // complete, and its red square must still be drawn.
   EXPECT_GE(movie->frameCount(), 1);
   auto instance = movie->createInstance();
   instance->display();
   EXPECT_EQ(fills(handler), 1);
}

TEST_F(KitTest, UnknownTagsAreSkippedByLength)
{
   Movie m;
   // A short tag header has six bits for the length, and the value 63 there announces a 32-bit
   // length instead. 100 bytes therefore need the long form and the 3 bytes of the next tag the
   // short one. A wrong skip in either would misread the shape that follows and lose the fill.
   m.tag(77, std::vector<uint8_t>(100, 0xEE));   // long form header
   m.tag(255, {1, 2, 3});
   m.solidRect(1, 0, 0, 200, 200, 255, 0, 0);
   m.place(1, 1);
   m.showFrame();
   auto movie = read(m.bytes());
   ASSERT_TRUE(movie);
   movie->createInstance()->display();
   EXPECT_EQ(fills(handler), 1);
   EXPECT_TRUE(messages.empty());
}

TEST_F(KitTest, RectangleFillCoversItsAreaInOneStrip)
{
   auto movie = read(twoSquares().bytes());
   auto instance = movie->createInstance();
   // No advance comes first: a new instance already shows frame 0, which holds the red square
   // only.
   instance->display();
   ASSERT_EQ(fills(handler), 1);
   const RecordingHandler::Strip& s = handler.strips[0];
   EXPECT_EQ(s.color.r, 255);
   EXPECT_EQ(s.color.g, 0);
   // Strip coordinates stay in twips, so the 10 pixel square measures 200 x 200 = 40000.
   EXPECT_NEAR(RecordingHandler::stripArea(s), 200.0 * 200.0, 1.0);
   EXPECT_EQ(handler.background.b, 64);   // SetBackgroundColor
   // The tag carries no alpha; the reader has to supply the opaque 255.
   EXPECT_EQ(handler.background.a, 255);
}

TEST_F(KitTest, TessellatedRingLeavesItsHoleEmpty)
{
   // A 100 x 100 square with a 50 x 50 hole: edges with the fill on one side only.
   const int F = 1;
   // Each edge is its two end points, the fill on either side, and a line style. Fills count from
   // 1 and 0 means none, so F ends up in mesh.fills[0]. The outer square and the hole run in the
   // same direction, which is why the hole names its fill in the other side's column.
   std::vector<swf::Edge> edges = {
      {0, 0, 100, 0, F, 0, 0},     {100, 0, 100, 100, F, 0, 0}, {100, 100, 0, 100, F, 0, 0}, {0, 100, 0, 0, F, 0, 0},
      {25, 25, 75, 25, 0, F, 0},   {75, 25, 75, 75, 0, F, 0},   {75, 75, 25, 75, 0, F, 0},   {25, 75, 25, 25, 0, F, 0},
      {0, 0, 100, 100, F, F, 0},   // inside the fill on both sides: ignored
   };
   const swf::ShapeMesh mesh = swf::tessellate(edges, 1);
   ASSERT_EQ(mesh.fills.size(), 1u);
   RecordingHandler::Strip s;
   // A fill is a flat run of x, y, x, y; it is copied into a Strip only so that stripArea can
   // measure it.
   for (int16_t v : mesh.fills[0])
      s.xy.push_back(v);
   // 10000 - 2500 = 7500. A hole that was filled over would give 10000.
   EXPECT_NEAR(RecordingHandler::stripArea(s), 100.0 * 100 - 50.0 * 50, 1.0);
   EXPECT_TRUE(mesh.lines.empty());
}

TEST_F(KitTest, FramesPlaceRemoveLoopAndGoBack)
{
   auto movie = read(twoSquares().bytes());
   auto instance = movie->createInstance();
   EXPECT_EQ(instance->getCurrentFrame(), 0);
   // The movie runs at 12 frames a second, so 1/12 second is one frame.
   instance->advance(1.0f / 12);
   EXPECT_EQ(instance->getCurrentFrame(), 1);
   instance->display();
   EXPECT_EQ(fills(handler), 2);
   instance->advance(1.0f / 12);
   instance->display();
   EXPECT_EQ(fills(handler), 1);
   EXPECT_EQ(handler.strips[0].color.g, 255);   // only the green square is left
   instance->advance(1.0f / 12);   // loops to the first frame
   EXPECT_EQ(instance->getCurrentFrame(), 0);
   instance->display();
   // Nothing in frame 0 removes the green square, so looping must empty the display list before
   // the tags run again, or 2 fills would remain.
   EXPECT_EQ(fills(handler), 1);
   EXPECT_EQ(handler.strips[0].color.r, 255);

   instance->gotoFrame(2);
   // Tags record changes only, and the remove in frame 2 does not say what it took away. Frame 1
   // can therefore be reached only by replaying frames 0 and 1.
   instance->gotoFrame(1);   // backwards: built again from the first frame
   instance->display();
   EXPECT_EQ(fills(handler), 2);
   // The label was written as "Second": labels match whatever their case. An unknown label returns
   // false.
   EXPECT_TRUE(instance->gotoLabeledFrame("SECOND"));
   EXPECT_EQ(instance->getCurrentFrame(), 1);
   EXPECT_FALSE(instance->gotoLabeledFrame("none"));
   instance->gotoFrame(99);   // clamped
   EXPECT_EQ(instance->getCurrentFrame(), 2);

   instance->setPlayState(swf::MovieInstance::Stop);
   // One second would be 12 frames if the instance were playing.
   instance->advance(1.0f);
   EXPECT_EQ(instance->getCurrentFrame(), 2);
   instance->setPlayState(swf::MovieInstance::Play);
   // 100 seconds are 1200 frames, which is a multiple of 3 and would end on frame 2 again. The
   // expected 4 steps lead from 2 to (2 + 4) % 3 = 0, so the check tells the capped advance from
   // an uncapped one.
   instance->advance(100.0f);   // a long pause moves a few frames, not a hundred seconds of them
   EXPECT_EQ(instance->getCurrentFrame(), 0 + (2 + 4) % 3);
}

TEST_F(KitTest, UndefinedCharactersAreReportedAndSkipped)
{
   Movie m;
   m.place(42, 1);
   m.bitmapRect(1, 99, 0, 0, 200, 200);   // fills with a bitmap that never comes
   m.place(1, 2);
   m.showFrame();
   auto instance = read(m.bytes())->createInstance();
   // Reported before any display: the tags of frame 0 run while the instance is created.
   EXPECT_TRUE(said("character 42 is not defined"));
   instance->display();
   // The shape itself is defined and placed, but a fill whose bitmap is missing draws no strip.
   EXPECT_EQ(fills(handler), 0);

   // Read from a file, the movie's messages name it, also while it plays.
   m.showFrame();
   files["ui/holes.swf"] = m.bytes();
   messages.clear();
   auto named = swf::create_movie("ui/holes.swf")->createInstance();
   EXPECT_TRUE(said("ui/holes.swf: place: character 42 is not defined"));
   named->gotoFrame(1);
   // Cleared after the step forward, so the message can only come from the replay of frame 0.
   messages.clear();
   named->gotoFrame(0);   // going back places frame 0 again
   EXPECT_TRUE(said("ui/holes.swf: place: character 42 is not defined"));
   messages.clear();
   // A movie read from memory has no name to put in front, and the name of the movie before must
   // not stick to its messages.
   read(m.bytes())->createInstance();
   EXPECT_TRUE(said("place: character 42"));
   EXPECT_FALSE(said("holes.swf"));
}

TEST_F(KitTest, LosslessBitmapFillsWithItsPixels)
{
   Movie m;
   std::vector<uint8_t> rgba;
   // Red encodes the pixel index: 0, 40, 80 in the first row and 120, 160, 200 in the second. Only
   // the last pixel is translucent.
   for (int i = 0; i < 6; ++i)
      rgba.insert(rgba.end(), {uint8_t(40 * i), 200, 10, uint8_t(i == 5 ? 128 : 255)});
   m.losslessRgba(7, 3, 2, rgba);
   // 60 x 40 twips are 3 x 2 pixels, the size of the bitmap.
   m.bitmapRect(1, 7, 0, 0, 60, 40);
   m.place(1, 1);
   m.showFrame();
   auto instance = read(m.bytes())->createInstance();
   instance->display();
   ASSERT_EQ(fills(handler), 1);
   FakeBitmap* b = handler.strips[0].bitmap;
   ASSERT_NE(b, nullptr);
   ASSERT_EQ(b->image.width, 3);
   ASSERT_EQ(b->image.bytesPerPixel, 4);
   // Row 1, column 2 is pixel 5, with red 200 and alpha 128.
   const uint8_t* last = b->image.row(1) + 2 * 4;
   EXPECT_EQ(b->image.row(0)[4], 40);
   // Red is stored as 200 * 128 / 255, about 100, and dividing back gives 100 * 255 / 128, about
   // 199. The tolerance of 2 covers this rounding.
   EXPECT_NEAR(last[0], 200, 2);   // premultiplied in the file, straight for drawing
   EXPECT_EQ(last[3], 128);
   EXPECT_EQ(instance->definition().bitmapCount(), 1);
}

TEST_F(KitTest, ActionsSetVariablesStopAndSendFsCommands)
{
   Movie m;
   std::vector<uint8_t> a;
   swfFixture::setVariable(a, "greeting", "hello");
   swfFixture::getUrl(a, "FSCommand:echo(\"hi\");", "");
   swfFixture::getUrl(a, "http://example.com", "_blank");
   swfFixture::stop(a);
   m.doAction(a);
   m.showFrame();
   m.showFrame();
   auto instance = read(m.bytes())->createInstance();
   // The actions of frame 0 have already run when createInstance returns. The ordinary URL adds no
   // command.
   ASSERT_EQ(commands.size(), 1u);
   // Only the "FSCommand:" prefix is taken off; quotes and semicolon arrive as written.
   EXPECT_EQ(commands[0], "echo(\"hi\");");
   EXPECT_EQ(instance->getVariable("greeting"), "hello");
   // The plain name, _root. and /: all reach the same variable of the main timeline, and names
   // ignore case.
   EXPECT_EQ(instance->getVariable("_root.GREETING"), "hello");
   EXPECT_EQ(instance->getVariable("/:greeting"), "hello");
   EXPECT_EQ(instance->getPlayState(), swf::MovieInstance::Stop);
   instance->setVariable("/:count", "3");
   EXPECT_EQ(instance->getVariable("count"), "3");
   // Unknown variables and paths through unknown clips both read as an empty string.
   EXPECT_EQ(instance->getVariable("nobody"), "");
   EXPECT_EQ(instance->getVariable("noclip.x"), "");
}

TEST_F(KitTest, FunctionsDefinedByTheMovieCanBeCalled)
{
   // function join(a, b) { return a add b; }  then a loop that never ends.
   std::vector<uint8_t> body;
   // Each name is pushed and 0x1C replaces it with the variable's value; 0x21 joins the two
   // strings and 0x3E returns the result.
   swfFixture::pushString(body, "a");
   body.push_back(0x1C);
   swfFixture::pushString(body, "b");
   body.push_back(0x1C);
   body.push_back(0x21);
   body.push_back(0x3E);
   std::vector<uint8_t> a = {0x9B};
   // Name, parameter count, parameter names and body size, with numbers lowest byte first. The
   // record length below covers only these 13 bytes; the body follows the record and is found
   // through its own size.
   const std::vector<uint8_t> head = {'j', 'o', 'i', 'n', 0, 2, 0, 'a', 0, 'b', 0, uint8_t(body.size()), 0};
   a.push_back(uint8_t(head.size())), a.push_back(0);
   a.insert(a.end(), head.begin(), head.end());
   a.insert(a.end(), body.begin(), body.end());
   // The offset 0xFFFB is -5, counted from the end of this 5-byte record, so it leads back to the
   // record's own start.
   a.insert(a.end(), {0x99, 2, 0, 0xFB, 0xFF});   // jump to itself
   Movie m;
   m.doAction(a);
   m.showFrame();
   auto instance = read(m.bytes())->createInstance();
   // The action limit ends the loop, createInstance still returns, and the function defined before
   // the loop stays callable.
   EXPECT_TRUE(said("too many actions"));
   // The number 12 is turned into text before it is joined.
   EXPECT_EQ(instance->callMethod("join", {swf::Value::ofString("ab"), swf::Value::ofNumber(12)}), "ab12");
   EXPECT_EQ(instance->callMethod("nothing", {}), "");
}

TEST_F(KitTest, FfmpegJpegMovieShowsEachFrame)
{
   // The process id keeps test runs at the same time out of each other's folder.
   const std::string folder = "/tmp/ombrastel-swf-" + std::to_string(getpid());
   std::filesystem::create_directories(folder);
   const std::string path = folder + "/colors.swf";
   // Each colour lasts 0.4 seconds at 5 frames a second, which is 2 frames: red in 0 and 1, blue
   // in 2 and 3.
   const std::string command =
      "ffmpeg -loglevel error -y -filter_complex "
      "\"color=c=red:s=64x48:r=5:d=0.4[a];color=c=blue:s=64x48:r=5:d=0.4[b];[a][b]concat=n=2:v=1,format=yuvj420p\" "
      "-c:v mjpeg -f swf " + path + " 2>/dev/null";
   if (std::system(command.c_str()) != 0)
      GTEST_SKIP() << "ffmpeg cannot write SWF here";
   std::ifstream in(path, std::ios::binary);
   files["colors.swf"] = std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
   // The bytes are in memory by now, so the folder can go before a failing ASSERT leaves the test.
   std::filesystem::remove_all(folder);
   EXPECT_EQ(swf::get_movie_info("colors.swf").frameCount, 0);   // ffmpeg leaves the count at 0
   auto movie = swf::create_movie("colors.swf");
   ASSERT_TRUE(movie);
   EXPECT_EQ(movie->frameCount(), 4);
   auto instance = movie->createInstance();
   for (int frame = 0; frame < 4; ++frame)
   {
      instance->gotoFrame(frame);
      instance->display();
      // A picture left over from the previous frame would make this 2.
      ASSERT_EQ(fills(handler), 1) << frame;
      FakeBitmap* b = handler.strips[0].bitmap;
      ASSERT_NE(b, nullptr) << frame;
      ASSERT_EQ(b->image.width, 64);
      // The middle pixel, at three bytes each. JPEG is lossy, so the colours are checked against
      // limits, not exact values.
      const uint8_t* p = b->image.row(24) + 32 * 3;
      if (frame < 2)
         EXPECT_TRUE(p[0] > 200 && p[2] < 60) << frame;
      else
         EXPECT_TRUE(p[2] > 200 && p[0] < 60) << frame;
      EXPECT_NEAR(RecordingHandler::stripArea(handler.strips[0]), 64.0 * 20 * 48 * 20, 1.0);
   }
   EXPECT_TRUE(messages.empty()) << messages[0];
}

TEST_F(KitTest, JpegTablesJoinTheImagesThatFollow)
{
   // Split a real JPEG into its tables and the rest, as DefineBits stores it.
   swf::Image image;
   const std::string folder = "/tmp/ombrastel-swfj-" + std::to_string(getpid());
   std::filesystem::create_directories(folder);
   const std::string jpg = folder + "/green.jpg";
   if (std::system(("ffmpeg -loglevel error -y -f lavfi -i color=c=green:s=16x16 -frames:v 1 " + jpg + " 2>/dev/null")
                      .c_str()) != 0)
      GTEST_SKIP() << "no ffmpeg";
   std::ifstream in(jpg, std::ios::binary);
   std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
   std::filesystem::remove_all(folder);
   // Tables: everything up to the first start-of-frame marker (C0/C2), then EOI.
   size_t sof = 2;
   // Starts behind the two-byte start marker and hops from segment to segment. A segment's length
   // is stored high byte first and counts itself but not its marker: a length of 67 moves sof by
   // 69. The bound keeps all four bytes read here inside the file.
   while (sof + 4 < bytes.size() && !(bytes[sof] == 0xFF && (bytes[sof + 1] == 0xC0 || bytes[sof + 1] == 0xC2)))
      sof += 2 + size_t(bytes[sof + 2] << 8 | bytes[sof + 3]);
   // The loop also stops when it runs out of file; this tells that apart from a marker that was
   // found.
   ASSERT_LT(sof + 4, bytes.size());
   std::vector<uint8_t> tables(bytes.begin(), bytes.begin() + long(sof));
   tables.insert(tables.end(), {0xFF, 0xD9});
   std::vector<uint8_t> rest = {0xFF, 0xD8};
   rest.insert(rest.end(), bytes.begin() + long(sof), bytes.end());
   // Each half has its own start and end marker, so simply appending them would put an end marker
   // ahead of the picture.
   const std::vector<uint8_t> joined = swf::joinJpegTables(tables, rest.data(), rest.size());
   ASSERT_TRUE(swf::decodeJpeg(joined.data(), joined.size(), image));
   EXPECT_EQ(image.width, 16);
   EXPECT_GT(image.row(8)[8 * 3 + 1], 100);
   // Without the tables and cut to 40 bytes, the data must be refused with a message.
   EXPECT_FALSE(swf::decodeJpeg(rest.data(), 40, image));
   EXPECT_TRUE(said("bad JPEG data"));

   // The same through the tags: JPEGTables then DefineBits; and DefineBitsJPEG3 with an alpha plane.
   Movie m;
   m.tag(8, tables);
   // Character id 1, lowest byte first; the JPEG3 tag below uses id 2.
   std::vector<uint8_t> bits = {1, 0};
   bits.insert(bits.end(), rest.begin(), rest.end());
   m.tag(6, bits);
   std::vector<uint8_t> withAlpha = {2, 0};
   // The 32-bit size of the JPEG, lowest byte first, tells the reader where the alpha data begins.
   // This tag takes the whole file, tables included.
   for (int i = 0; i < 4; ++i)
      withAlpha.push_back(uint8_t(bytes.size() >> (8 * i)));
   withAlpha.insert(withAlpha.end(), bytes.begin(), bytes.end());
   // One alpha byte for each of the 16 x 16 pixels, zlib-compressed.
   const std::vector<uint8_t> alpha = Movie::deflate(std::vector<uint8_t>(16 * 16, 77));
   withAlpha.insert(withAlpha.end(), alpha.begin(), alpha.end());
   m.tag(35, withAlpha);
   m.bitmapRect(3, 1, 0, 0, 320, 320);
   m.bitmapRect(4, 2, 0, 0, 320, 320);
   m.place(3, 1);
   m.place(4, 2, 400, 0);
   m.showFrame();
   // Drops the message provoked by the bad JPEG above, so the last check speaks for this movie
   // only.
   messages.clear();
   auto instance = read(m.bytes())->createInstance();
   instance->display();
   ASSERT_EQ(handler.strips.size(), 2u);
   ASSERT_NE(handler.strips[0].bitmap, nullptr);
   EXPECT_EQ(handler.strips[0].bitmap->image.width, 16);
   EXPECT_GT(handler.strips[0].bitmap->image.row(8)[8 * 3 + 1], 100);
   ASSERT_NE(handler.strips[1].bitmap, nullptr);
   // The alpha plane widens the pixels to four bytes, while the DefineBits picture above stays at
   // three.
   EXPECT_EQ(handler.strips[1].bitmap->image.bytesPerPixel, 4);
   EXPECT_EQ(handler.strips[1].bitmap->image.row(3)[3 * 4 + 3], 77);
   // The streamed text is evaluated only when the check fails, so messages[0] is read only when
   // there is one.
   EXPECT_TRUE(messages.empty()) << messages[0];
}
