// imageMapTest.cpp -- image maps: frame capture by mode, errors and callbacks, packing onto pages, dumps, LINK maps, locking.
#include "imageMapTestSupport.h"

#include "core/fileStream.h"
#include "dgl/gBitmap.h"
#include "scene2d/qelDatablockPtrTypes.h"

#include <vector>

namespace
{
   // A frame's position and size in its source bitmap, in pixels. The expected frame lists below
   // are written in this form.
   struct SourceRect
   {
      S32 x, y, w, h;
   };

   // Copies the source rectangles in frame order, so comparing the result with an expected list
   // checks the number of frames and the capture order as well as each rectangle.
   std::vector<SourceRect> sources(const qelImageMapDatablock* map)
   {
      std::vector<SourceRect> out;
      for (const qelImageMapFrame& f : map->getFrames())
         out.push_back({ f.sourceX, f.sourceY, f.sourceWidth, f.sourceHeight });
      return out;
   }

   // An aggregate has no comparison of its own. The vector comparisons behind EXPECT_EQ need this
   // one, and find it because it sits in the same namespace as SourceRect.
   bool operator==(const SourceRect& a, const SourceRect& b)
   {
      return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
   }
}

// A border texel on each side would make the 256 x 128 frame 258 x 130, too big for a page of the
// picture's own size. The map therefore has to turn filterPad off by itself, and the script field
// reads 0 afterwards although the declaration never set it.
TEST_F(ImageMapTest, FullMapOfPowerOfTwoImageDropsItsPadding)
{
   makeMap("Full", "full.png", "imageMode = FULL;");
   qelImageMapDatablock* m = map("Full");
   ASSERT_NE(m, nullptr);
   EXPECT_TRUE(m->getIsValid());
   ASSERT_EQ(m->getFrameCount(), 1);
   ASSERT_EQ(m->getPages().size(), 1u);
   EXPECT_EQ(m->getPages()[0].width, 256);
   EXPECT_EQ(m->getPages()[0].height, 128);
   EXPECT_EQ(call("return Full.filterPad;"), "0");
   EXPECT_EQ(call("return Full.getSrcBitmapSize();"), "256 128");
   EXPECT_EQ(call("return Full.getImageMapMode();"), "FULL");
   // Preloaded by default: built during the compile, the source bitmap already gone.
   EXPECT_TRUE(m->isLoaded());
   EXPECT_FALSE(m->getPages()[0].texture.isNull());
}

// The three 16 x 16 frames start at x = 0, 17 and 34, because one separator column stands between
// neighbours. They all start at y = 1, because row 0 is the separator row and belongs to no frame.
TEST_F(ImageMapTest, KeyMapFramesAreFoundLeftToRightBelowTheSeparatorRow)
{
   makeMap("Keys", "key.png", "imageMode = KEY;");
   qelImageMapDatablock* m = map("Keys");
   ASSERT_TRUE(m && m->getIsValid());
   std::vector<SourceRect> expected = { { 0, 1, 16, 16 }, { 17, 1, 16, 16 }, { 34, 1, 16, 16 } };
   EXPECT_EQ(sources(m), expected);
}

// The picture is 64 x 64, so 16 x 16 cells give 4 x 4 = 16 frames. Frame 1 tells the two orders
// apart: it is the cell to the right of frame 0 in row order and the cell below it in column
// order.
TEST_F(ImageMapTest, CellMapsCaptureInRowOrColumnOrderAndWalkNegativeStrides)
{
   makeMap("Rows", "grid.png", "cellWidth = 16; cellHeight = 16;");
   makeMap("Columns", "grid.png", "cellWidth = 16; cellHeight = 16; cellRowOrder = false;");
   // Starts at x = 48 and steps by -16, giving 48, 32, 16 and 0. The column count is left out, so
   // the map has to work out the four columns itself, while cellCountY = 1 keeps it to the top
   // row.
   makeMap("Leftwards", "grid.png",
           "cellWidth = 16; cellHeight = 16; cellStrideX = -16; cellOffsetX = 48; cellCountY = 1;");
   ASSERT_EQ(map("Rows")->getFrameCount(), 16);
   // The extra parentheses keep the commas inside the braces from being read as separators between
   // macro arguments.
   EXPECT_TRUE((sources(map("Rows"))[1] == SourceRect{ 16, 0, 16, 16 }));
   EXPECT_TRUE((sources(map("Columns"))[1] == SourceRect{ 0, 16, 16, 16 }));
   std::vector<SourceRect> leftwards = { { 48, 0, 16, 16 }, { 32, 0, 16, 16 }, { 16, 0, 16, 16 }, { 0, 0, 16, 16 } };
   EXPECT_EQ(sources(map("Leftwards")), leftwards);
}

// Each bad layout must show up in three places: the warning with the offending numbers, the script
// callback, and the error line that names the map, the bitmap and the code.
TEST_F(ImageMapTest, BadCellLayoutsFailWithTheirCodeAndAreReported)
{
   // Joins the three callback arguments into one global, so a single comparison below checks the
   // map name, the code and the text together.
   eval("function onImageMapError(%map, %code, %text) { $lastError = %map SPC %code SPC %text; }");
   struct Case
   {
      const char* fields;
      S32 code;
      const char* warning;
   };
   // All layouts are checked against the 64 x 64 grid. Offset 8 with four cells of 16 ends at 8 +
   // 64 = 72, past the right side. Offset 16 with stride -16 and three rows reaches y = 16, 0 and
   // -16, off the top. Cells 20 wide at stride 16 would put a fourth cell at 48 that ends at 68,
   // and a first cell at 56 would end at 72.
   const Case cases[] = {
      { "cellWidth = 0; cellHeight = 16;", 15, "Invalid Cell Width of 0." },
      { "cellWidth = 16; cellHeight = 65;", 15, "Invalid Cell Height of 65." },
      { "cellWidth = 16; cellHeight = 16; cellOffsetX = 64;", 13, "Invalid Cell OffsetX of 64." },
      { "cellWidth = 16; cellHeight = 16; cellOffsetY = -1;", 14, "Invalid Cell OffsetY of -1." },
      { "cellWidth = 16; cellHeight = 16; cellCountX = 0;", 16, "Invalid Cell CountX/Y of (0,4)." },
      { "cellWidth = 16; cellHeight = 16; cellOffsetX = 8; cellCountX = 4;", 17,
        "Invalid Cell OffsetX(8)/Width(16)/CountX(4); off bitmap right-hand-side." },
      { "cellWidth = 16; cellHeight = 16; cellStrideY = -16; cellOffsetY = 16; cellCountY = 3;", 17,
        "Invalid Cell OffsetY(16)/Height(16)/CountY(3); off bitmap top-side." },
      // Cells wider than their stride, and a first cell overhanging with a negative stride:
      // the far edges pass, the cells themselves would not.
      { "cellWidth = 20; cellHeight = 16; cellStrideX = 16;", 17, "off bitmap right-hand-side." },
      { "cellWidth = 16; cellHeight = 16; cellStrideX = -16; cellOffsetX = 56;", 17, "off bitmap right-hand-side." },
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.fields);
      // Several cases expect the same warning text, so the output and $lastError are emptied each
      // time. Otherwise a line left by the previous case could satisfy this one.
      capture.clear();
      eval("$lastError = \"\";");
      // Frees the name before the next declaration, since a failed map stays registered under it.
      call("if (isObject(Bad)) Bad.delete();");
      makeMap("Bad", "grid.png", c.fields);
      qelImageMapDatablock* m = map("Bad");
      ASSERT_NE(m, nullptr);   // registered, but invalid and empty
      EXPECT_FALSE(m->getIsValid());
      EXPECT_EQ(m->getFrameCount(), 0);
      EXPECT_TRUE(printed(c.warning));
      const std::string text = qelImageMapDatablock::getErrorText(c.code);
      EXPECT_EQ(call("return $lastError;"), "Bad " + std::to_string(c.code) + " " + text);
      EXPECT_TRUE(printed("ImageMap(Bad)SrcBitmap(" + (mFolder / "grid.png") + ") Error: '" + text + "' (" +
                          std::to_string(c.code) + ")"));
   }
}

// A file that is absent and a file that is present but unreadable both leave the map invalid, but
// only the absent one may be reported as not found.
TEST_F(ImageMapTest, MissingFilesAndWrongFrameCountsFail)
{
   makeMap("Missing", "nothing-here.png", "imageMode = FULL;");
   EXPECT_FALSE(map("Missing")->getIsValid());
   EXPECT_TRUE(printed("'Invalid Bitmap File!' (2)"));
   EXPECT_TRUE(printed("ImageMap(Missing)SrcBitmap(" + (mFolder / "nothing-here.png") + ") File not found"));
   // Cuts a good picture down to its first 20 bytes, so the file exists but cannot be decoded.
   std::filesystem::copy_file(mFolder / "key.png", mFolder / "broken.png");
   std::filesystem::resize_file(mFolder / "broken.png", 20);
   // SetUp added this folder before broken.png was written, so the folder is added again now that
   // the file is there.
   ResourceManager::get()->addResPath(mFolder.path().c_str());
   makeMap("Broken", "broken.png", "imageMode = FULL;");
   EXPECT_FALSE(map("Broken")->getIsValid());
   // The output still holds the "File not found" line of the Missing map, so the text searched for
   // includes the full path of broken.png.
   EXPECT_FALSE(printed("SrcBitmap(" + (mFolder / "broken.png") + ") File not found"));

   // The picture holds three key frames. Asking for five must fail with code 20 rather than give a
   // map with fewer frames than declared.
   makeMap("Counted", "key.png", "imageMode = KEY; frameCount = 5;");
   EXPECT_FALSE(map("Counted")->getIsValid());
   EXPECT_TRUE(printed("Failed to find the specified number of imageMap frames! (Expected:5 / Found:3)"));
   EXPECT_TRUE(printed("(20)"));

   // Fixing the field and compiling again makes it valid.
   eval("Counted.frameCount = 3;");
   EXPECT_EQ(call("return Counted.compile();"), "1");
   EXPECT_TRUE(map("Counted")->getIsValid());
}

// One map is compiled again and again while the limits change. The phases depend on each other:
// each starts from the preferences and the hardware limit that the one before it left behind.
TEST_F(ImageMapTest, TextureSizeLimitsChooseBetweenHardwareAndFixed)
{
   Con::setVariable("$pref::QEL::imageMapFixedMaxTextureSize", "4096");
   makeMap("Fixed", "odd.png", "imageMode = FULL;");
   EXPECT_TRUE(printed("'Selected Maximum Texture-Size is larger than the current hardware limit!' (12)"));

   // With the error preference off, the same oversized setting of 4096 only warns, and the compile
   // goes on with the hardware limit of 2048.
   Con::setVariable("$pref::QEL::imageMapFixedMaxTextureError", "0");
   EXPECT_EQ(call("return Fixed.compile();"), "1");
   EXPECT_TRUE(printed("Maximum Fixed Texture Size is greater than current hardware limit! (Fixed)"));
   EXPECT_TRUE(printed("Using Hardware Size Limit of 2048 instead of specified size: 4096"));

   // 64 is below the hardware limit and so is accepted as a limit, but the frame is wider than
   // that.
   Con::setVariable("$pref::QEL::imageMapFixedMaxTextureSize", "64");
   EXPECT_EQ(call("return Fixed.compile();"), "0");
   EXPECT_TRUE(printed("'Frame Width Too Big; Larger than selected limit!' (7)"));

   // A fixed size of 0 hands the choice back to the hardware limit. The same frame is now too big
   // for a hardware limit of 64 and gives code 3, where the fixed limit of 64 gave code 7.
   Con::setVariable("$pref::QEL::imageMapFixedMaxTextureSize", "0");
   sHardwareLimit = 64;
   EXPECT_EQ(call("return Fixed.compile();"), "0");
   EXPECT_TRUE(printed("(3)"));
   // A reported limit of 0 is an error in itself, unlike the NoDisplayLimit value used in the next
   // test.
   sHardwareLimit = 0;
   EXPECT_EQ(call("return Fixed.compile();"), "0");
   EXPECT_TRUE(printed("'Reported Maximum Hardware Texture Size is invalid!' (11)"));
}

// NoDisplayLimit says that there is no display to ask, so packing has to work without a hardware
// size. The last check makes sure that it is never taken for an invalid hardware limit, code 11.
TEST_F(ImageMapTest, WithoutADisplayMapsPackAgainstTheFixedSizeOr2048)
{
   sHardwareLimit = qelImageMapDatablock::NoDisplayLimit;
   makeMap("Headless", "odd.png", "imageMode = FULL;");
   EXPECT_TRUE(map("Headless")->getIsValid());
   EXPECT_EQ(map("Headless")->getFrameCount(), 1);

   // A fixed size is used as it is: nothing to compare it with.
   Con::setVariable("$pref::QEL::imageMapFixedMaxTextureSize", "4096");
   // With the fixture's limit of 2048 this setting failed with code 12 in the test above. Here
   // there is no hardware limit that it could exceed.
   EXPECT_EQ(call("return Headless.compile();"), "1");
   Con::setVariable("$pref::QEL::imageMapFixedMaxTextureSize", "16");
   EXPECT_EQ(call("return Headless.compile();"), "0");
   EXPECT_TRUE(printed("'Frame Width Too Big; Larger than selected limit!' (7)"));
   EXPECT_FALSE(printed("(11)"));
}

// The page has 128 x 64 = 8192 texels and 2192 stay unused, so the frame covers 6000. With a
// single frame there is nothing to trade off, and both preferPerf settings must reach the same
// page in the same number of iterations.
TEST_F(ImageMapTest, PackerPicksTheSmallestPageThatHoldsTheFrame)
{
   Con::setVariable("$pref::QEL::imageMapFixedMaxTextureSize", "1024");
   for (const char* perf : { "true", "false" })
   {
      SCOPED_TRACE(perf);
      call("if (isObject(Odd)) Odd.delete();");
      makeMap("Odd", "odd.png", std::string("imageMode = FULL; filterPad = false; preferPerf = ") + perf + ";");
      qelImageMapDatablock* m = map("Odd");
      ASSERT_EQ(m->getPages().size(), 1u);
      EXPECT_EQ(m->getPages()[0].width, 128);
      EXPECT_EQ(m->getPages()[0].height, 64);
      EXPECT_EQ(m->getUnusedTexels(), 2192);
      EXPECT_EQ(m->getPackIterations(), 4);
   }
}

// Frame 0 is 16 x 24 and frame 1 is 24 x 16, together 768 texels. One 32 x 64 page leaves 2048 -
// 768 = 1280 unused. Two pages of 64 x 16 and 16 x 32 hold 1536 texels and leave only 768 unused,
// which is what preferPerf = false settles for at the price of a second texture.
TEST_F(ImageMapTest, PreferPerfDecidesBetweenOnePageAndFewerUnusedTexels)
{
   Con::setVariable("$pref::QEL::imageMapFixedMaxTextureSize", "256");
   Con::setVariable("$pref::QEL::imageMapShowPacking", "1");
   makeMap("Fast", "pair.png", "imageMode = KEY; filterPad = false;");
   qelImageMapDatablock* fast = map("Fast");
   ASSERT_TRUE(fast->getIsValid());
   ASSERT_EQ(fast->getPages().size(), 1u);
   EXPECT_EQ(call("return Fast.getTexturePageSize(0);"), "32 64");
   EXPECT_EQ(fast->getFrames()[1].pageX, 0);   // 24 x 16, placed first
   EXPECT_EQ(fast->getFrames()[1].pageY, 0);
   EXPECT_EQ(fast->getFrames()[0].pageX, 0);
   EXPECT_EQ(fast->getFrames()[0].pageY, 16);
   // Texture coordinates are page pixels divided by the page size. Frame 0 lies at (0, 16) on the
   // 32 x 64 page, so top = 16 / 64, right = 16 / 32 and bottom = (16 + 24) / 64.
   EXPECT_FLOAT_EQ(fast->getFrames()[0].area.top, 0.25f);
   EXPECT_FLOAT_EQ(fast->getFrames()[0].area.right, 0.5f);
   EXPECT_FLOAT_EQ(fast->getFrames()[0].area.bottom, 0.625f);
   EXPECT_TRUE(printed("Fitted in 0001 texture(s) in 0006 iteration(s) occupying 2048 texel(s) with 1280 unused texel(s)."));
   EXPECT_TRUE(printed("Frame Input: 0000 is 0016(w) x 0024(h)"));

   makeMap("Tight", "pair.png", "imageMode = KEY; filterPad = false; preferPerf = false;");
   EXPECT_EQ(call("return Tight.getTexturePageCount();"), "2");
   EXPECT_EQ(call("return Tight.getTexturePageSize(0);"), "64 16");
   EXPECT_EQ(call("return Tight.getTexturePageSize(1);"), "16 32");
   // Frame 1 is placed first here too, so frame 0 ends up on the second page.
   EXPECT_EQ(call("return Tight.getFrameTexturePage(0);"), "1");
   EXPECT_EQ(call("return Tight.getTexturePageFrameCount(0);"), "1");
}

// A 256 x 256 page takes 4 x 4 frames of 64 x 64, so the seventeenth needs a page of its own,
// which shrinks to 64 x 64. Padding has to be off: frames 66 wide would fit only three to a row.
TEST_F(ImageMapTest, FramesThatDoNotFitMoveToTheNextPage)
{
   Con::setVariable("$pref::QEL::imageMapFixedMaxTextureSize", "256");
   makeMap("Row", "row.png", "cellWidth = 64; cellHeight = 64; filterPad = false;");
   qelImageMapDatablock* m = map("Row");
   ASSERT_EQ(m->getPages().size(), 2u);
   EXPECT_EQ(m->getPages()[0].width, 256);
   EXPECT_EQ(m->getPages()[0].height, 256);
   EXPECT_EQ(m->getPages()[0].frameCount, 16);
   EXPECT_EQ(m->getPages()[1].width, 64);
   EXPECT_EQ(m->getPages()[1].height, 64);
   // The packer places frames in an order of its own, but the frame list must keep the capture
   // order, because scripts and sprites address frames by number.
   for (S32 i = 0; i < 17; ++i)
      EXPECT_EQ(m->getFrames()[U32(i)].index, i);
   // Placed lowest (here: last) first; a square node splits off a full-width band.
   EXPECT_EQ(m->getFrames()[0].page, 1);
   EXPECT_EQ(m->getFrames()[15].pageX, 64);
   EXPECT_EQ(m->getFrames()[15].pageY, 0);
}

// The 30 x 30 picture grows by one texel on each side and exactly fills a 32 x 32 page, with the
// frame itself at (1, 1). The copied border matters for smooth filtering, which blends in
// neighbouring texels at a frame's edge.
TEST_F(ImageMapTest, PaddedFramesGetABorderCopiedFromTheirEdgesInTheDump)
{
   Con::setVariable("$pref::QEL::imageMapDumpTextures", "1");
   makeMap("Small", "small.png", "imageMode = FULL;");
   qelImageMapDatablock* m = map("Small");
   ASSERT_TRUE(m->getIsValid());
   EXPECT_EQ(m->getPages()[0].width, 32);
   EXPECT_EQ(m->getFrames()[0].pageX, 1);
   EXPECT_EQ(m->getFrames()[0].pageY, 1);

   // Reads the dumped page back and compares it with the source picture. PNG is lossless, so the
   // colours can be compared exactly. The dump lands in mFolder because the fixture made that the
   // working folder.
   GBitmap page, source;
   FileStream pageFile, sourceFile;
   ASSERT_TRUE(pageFile.open((mFolder / "imageMapDump/Small_Page_0.png").c_str(), FileStream::Read));
   ASSERT_TRUE(page.readPNG(pageFile));
   ASSERT_TRUE(sourceFile.open((mFolder / "small.png").c_str(), FileStream::Read));
   ASSERT_TRUE(source.readPNG(sourceFile));
   auto at = [](const GBitmap& b, S32 x, S32 y) {
      ColorI c;
      b.getColor(U32(x), U32(y), c);
      return c;
   };
   // The inside of the page is the source shifted by (1, 1). The assertion stops at the first
   // wrong texel instead of reporting up to 900 of them.
   for (S32 y = 0; y < 30; ++y)
      for (S32 x = 0; x < 30; ++x)
         ASSERT_EQ(at(page, x + 1, y + 1), at(source, x, y)) << x << "," << y;
   for (S32 i = 0; i < 30; ++i)
   {
      EXPECT_EQ(at(page, 0, i + 1), at(source, 0, i));       // left border
      EXPECT_EQ(at(page, 31, i + 1), at(source, 29, i));     // right border
      EXPECT_EQ(at(page, i + 1, 0), at(source, i, 0));       // top border
      EXPECT_EQ(at(page, i + 1, 31), at(source, i, 29));     // bottom border
   }
   // The four loops above leave out the corners. Each of these repeats the nearest corner texel of
   // the picture.
   EXPECT_EQ(at(page, 0, 0), at(source, 0, 0));
   EXPECT_EQ(at(page, 31, 31), at(source, 29, 29));
}

// A 32 x 32 page holds four unpadded 16 x 16 cells, so Two has 8 frames on 2 pages and Three has
// 12 frames on 3 pages. The link lists Two's pages and frames first and then Three's, 5 pages and
// 20 frames in all.
TEST_F(ImageMapTest, LinkMapsJoinPagesAndFramesAndHoldTheirMaps)
{
   Con::setVariable("$pref::QEL::imageMapFixedMaxTextureSize", "32");
   // Without preloading and with unloading allowed, these maps have textures only while something
   // locks them, so isLoaded() shows whether the link is holding them.
   const char* cells = "cellWidth = 16; cellHeight = 16; filterPad = false; preload = false; allowUnload = true;";
   makeMap("Two", "grid.png", std::string(cells) + "cellCountY = 2;");
   makeMap("Three", "grid.png", std::string(cells) + "cellCountY = 3;");
   ASSERT_EQ(map("Two")->getPages().size(), 2u);
   ASSERT_EQ(map("Three")->getPages().size(), 3u);
   EXPECT_FALSE(map("Two")->isLoaded());

   eval("datablock qelImageMapDatablock(Joined) { imageMode = LINK; linkImageMaps = \"Two Three\"; };");
   qelImageMapDatablock* joined = map("Joined");
   EXPECT_FALSE(joined->getIsValid());   // no image name: not compiled when added
   EXPECT_EQ(call("return Joined.compile();"), "1");
   EXPECT_EQ(joined->getPages().size(), 5u);
   ASSERT_EQ(joined->getFrameCount(), 20);
   // Joined frame 8 is Three's frame 0. Its page number moves up by 2, the number of pages Two put
   // in front.
   EXPECT_EQ(joined->getFrames()[8].page, map("Three")->getFrames()[0].page + 2);
   // The borrowed pages are built and held while the link refers to them.
   EXPECT_EQ(map("Two")->getLockCount(), 1);
   EXPECT_TRUE(map("Three")->isLoaded());
   ASSERT_NE(joined->getFrameTexture(19).getTextureObject(), nullptr);
   // Joined frame 19 is Three's frame 19 - 8 = 11. Both must give the same texture object, as the
   // link borrows pages and does not copy them.
   EXPECT_EQ(joined->getFrameTexture(19).getTextureObject(), map("Three")->getFrameTexture(11).getTextureObject());
   joined->lock();
   joined->unlock();   // unloading a link frees nothing of its maps
   EXPECT_TRUE(map("Three")->isLoaded());
   // Deleting the link gives up its lock on Three. That was the last one, so the map unloads.
   eval("Joined.delete();");
   EXPECT_FALSE(map("Three")->isLoaded());
}

TEST_F(ImageMapTest, LinkMapErrors)
{
   makeMap("Only", "grid.png", "cellWidth = 16; cellHeight = 16;");
   eval("datablock qelImageMapDatablock(Empty) { imageMode = LINK; };"
        "datablock qelImageMapDatablock(Unbuilt) { imageMode = LINK; };");
   struct Case
   {
      const char* links;
      S32 code;
   };
   // A link needs at least two different maps. A map named twice counts once, so "Only Only" gives
   // the same code 22 as "Only" alone, while a name that finds no object gives 23.
   const Case cases[] = { { "", 21 }, { "Only", 22 }, { "Only Only", 22 }, { "Only Nowhere", 23 },
                          // Two linked maps that never compiled gather nothing.
                          { "Empty Unbuilt", 19 } };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.links);
      capture.clear();
      call("if (isObject(L)) L.delete();");
      eval((std::string("datablock qelImageMapDatablock(L) { imageMode = LINK; linkImageMaps = \"") + c.links + "\"; };").c_str());
      EXPECT_EQ(call("return L.compile();"), "0");
      EXPECT_TRUE(printed("(" + std::to_string(c.code) + ")"));
   }
   capture.clear();
   // The duplicate is also reported by name, with its position in the list counted from 0.
   eval("datablock qelImageMapDatablock(D) { imageMode = LINK; linkImageMaps = \"Only Only\"; }; D.compile();");
   EXPECT_TRUE(printed("qelImageMapDatablock::calculateLinkImageMap() - Duplicate Linked ImageMap 'Only' (index 1) in imageMap 'D'."));
}

// Kept and Freed differ only in allowUnload, which the fixture's preference turns off for Kept.
// Both load at the first lock, but only Freed drops its textures after the last unlock.
TEST_F(ImageMapTest, TexturesLiveWhileLockedOrKept)
{
   makeMap("Kept", "grid.png", "cellWidth = 16; cellHeight = 16; preload = false;");
   makeMap("Freed", "grid.png", "cellWidth = 16; cellHeight = 16; preload = false; allowUnload = true;");
   for (const char* name : { "Kept", "Freed" })
   {
      qelImageMapDatablock* m = map(name);
      EXPECT_FALSE(m->isLoaded());
      EXPECT_TRUE(m->getPages()[0].texture.isNull());
      // These holders live for one pass of the loop and release their locks at its end. The checks
      // after the loop rely on that.
      qelImageMapDatablock::lockPointer a, b;
      a.set(m);
      b.set(m);
      a.set(m);   // the same map again: no second lock
      EXPECT_EQ(m->getLockCount(), 2);
      EXPECT_TRUE(m->isLoaded());
      EXPECT_FALSE(m->getPages()[0].texture.isNull());
   }
   EXPECT_TRUE(map("Kept")->isLoaded());
   EXPECT_FALSE(map("Freed")->isLoaded());
   EXPECT_TRUE(map("Freed")->getPages()[0].texture.isNull());

   // A recompile while locked builds again; deleting the map empties its holders.
   qelImageMapDatablock::lockPointer holder;
   // The compile replaces the pages, so a map that is still locked must have its textures again
   // straight afterwards, without a new lock. Deleting the map then sets the holder to null, so it
   // is not left with a dangling pointer.
   holder.set(map("Freed"));
   EXPECT_EQ(call("return Freed.compile();"), "1");
   EXPECT_TRUE(map("Freed")->isLoaded());
   eval("Freed.delete();");
   EXPECT_EQ(holder.get(), nullptr);
}

// The map has three frames and one page, so the valid numbers are 0 to 2 and 0 to 0. A number
// outside its range prints that range and returns an empty string, or 0 for the frame count of a
// page.
TEST_F(ImageMapTest, ScriptQueriesCheckTheirRanges)
{
   makeMap("Keys", "key.png", "imageMode = KEY;");
   EXPECT_EQ(call("return Keys.getFrameCount();"), "3");
   EXPECT_EQ(call("return Keys.getFrameSize(2);"), "16 16");
   EXPECT_EQ(call("return Keys.getFrameSize(-1);"), "");
   EXPECT_TRUE(printed("qelImageMapDatablock::getImageMapFrameSize() - Invalid Frame; Allowed range is 0 to 2"));
   EXPECT_EQ(call("return Keys.getTexturePageSize(1);"), "");
   EXPECT_TRUE(printed("qelImageMapDatablock::getImageMapTextureSize() - Invalid Texture Page; Allowed range is 0 to 0"));
   EXPECT_EQ(call("return Keys.getTexturePageFrameCount(7);"), "0");
   EXPECT_TRUE(printed("qelImageMapDatablock::getTexturePageFrameCount() - Invalid Texture Page; Allowed range is 0 to 0"));
   eval("Keys.setFilterMode(blurry);");
   EXPECT_TRUE(printed("qelImageMapDatablock::setFilterMode() - Invalid Filter Mode Specified! (blurry)"));
   EXPECT_TRUE(printed("'blurry' is not a valid value; the valid ones are: NONE, SMOOTH."));
   // The rejected mode must leave the old one in place.
   EXPECT_EQ(call("return Keys.getFilterMode();"), "SMOOTH");
   EXPECT_EQ(call("return Keys.getDatablockClassName();"), "qelImageMapDatablock");

   // Past-the-end frame numbers read the last frame.
   qelImageMapDatablock* m = map("Keys");
   // Unlike the script queries, the C++ accessor reports nothing for a bad number. Both 99 and -1
   // give the area of frame 2.
   EXPECT_EQ(m->getFramePixelArea(99).x, m->getFramePixelArea(2).x);
   EXPECT_EQ(m->getFramePixelArea(-1).y, m->getFramePixelArea(2).y);

   // Keys is the only map in this test, so compiling all of them must log exactly one start and
   // one end, in that order.
   eval("function onImageMapPackStart(%m) { $log = $log @ \"start \" @ %m @ \";\"; }"
        "function onImageMapPackEnd(%m) { $log = $log @ \"end \" @ %m @ \";\"; }"
        "$log = \"\"; recompileAllImageMaps();");
   EXPECT_EQ(call("return $log;"), "start Keys;end Keys;");
}

// Drives the field types directly, with a local pointer standing in for the field. Walk exists and
// is a datablock, but of another class, so the image map field must refuse it while a field of the
// base type accepts it.
TEST_F(ImageMapTest, DatablockPointerFieldsTakeOnlyTheirClass)
{
   makeMap("Keys", "key.png", "imageMode = KEY;");
   eval("datablock qelAnimationDatablock(Walk) { imageMap = Keys; };");
   qelImageMapDatablock* slot = nullptr;
   const char* text[] = { "Walk" };
   Con::parseTypedValue(TypeqelImageMapDatablockPtr, &slot, 0, 1, text, nullptr, 0);
   EXPECT_EQ(slot, nullptr);
   EXPECT_TRUE(printed("Object 'Walk' is not a member of the 'qelImageMapDatablock' data block class"));
   text[0] = "Keys";
   Con::parseTypedValue(TypeqelImageMapDatablockPtr, &slot, 0, 1, text, nullptr, 0);
   EXPECT_EQ(slot, map("Keys"));
   EXPECT_STREQ(Con::formatTypedValue(TypeqelImageMapDatablockPtr, &slot, 0, nullptr, 0), "Keys");
   qelBaseDatablock* base = nullptr;
   text[0] = "Walk";
   Con::parseTypedValue(TypeqelBaseDatablockPtr, &base, 0, 1, text, nullptr, 0);
   EXPECT_NE(base, nullptr);
   // The slot still points to Keys here, so the null below shows that empty text clears a field.
   // Clearing is a normal assignment and must print nothing, hence the emptied capture.
   capture.clear();
   text[0] = "";
   Con::parseTypedValue(TypeqelImageMapDatablockPtr, &slot, 0, 1, text, nullptr, 0);
   EXPECT_EQ(slot, nullptr);
   EXPECT_EQ(capture.count(), 0u);
}
