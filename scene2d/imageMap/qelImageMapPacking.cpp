// qelImageMapPacking.cpp -- distributing an image map's frames over as few power-of-two pages as fit.
#include "scene2d/imageMap/qelImageMapDatablock.h"

#include "dgl/textureManager.h"
#include "scene2d/imageMap/qelImageMapShared.h"

#include <algorithm>

namespace
{
   // Empties the shared record list page by page. For each page, candidate shapes are tried as dry
   // runs on the shared split tree, the best one is kept, and a final run over the same records
   // turns those placed into frames with pixel and texture coordinates. Records that find no room
   // go back to the list for the next page. Both runs take records from the back of a list sorted
   // tallest first, and that order must stay the same in the two.
   S32 absolute(S32 v) { return v < 0 ? -v : v; }
}

void qelImageMapDatablock::packFrames()
{
   Vector<qelImageMapSourceFrame>& remaining = qelImageMapShared::sourceFrames();
   S32 pageNumber = 0;
   // Ends only if each page takes at least one record, so every padded frame has to fit a page of
   // mMaxTextureSize squared.
   while (!remaining.empty())
   {
      qelImageMapTexturePage page;
      page.index = pageNumber++;
      packPage(page);
      mTotalTexels += page.width * page.height;
      mPages.pushBack(page);
   }
   // Frames were appended in placement order; after this sort the frames of one page need not be
   // adjacent.
   std::sort(mFrames.begin(), mFrames.end(),
             [](const qelImageMapFrame& a, const qelImageMapFrame& b) { return a.index < b.index; });
}

void qelImageMapDatablock::packPage(qelImageMapTexturePage& page)
{
   Vector<qelImageMapSourceFrame>& records = qelImageMapShared::sourceFrames();
   if (records.size() > 1)
      std::stable_sort(records.begin(), records.end(), [](const qelImageMapSourceFrame& a, const qelImageMapSourceFrame& b) {
         return a.paddedHeight > b.paddedHeight;
      });

   const S32 limit = mMaxTextureSize;
   S32 height = S32(TextureManager::nextPow2(U32(records.last().paddedHeight)));
   S32 width = limit;
   S64 area = 0;
   S32 widest = 0;
   for (U32 i = 0; i < records.size(); ++i)
   {
      area += S64(records[i].paddedWidth) * records[i].paddedHeight;
      widest = getMax(widest, records[i].paddedWidth);
   }

   S32 bestWidth = limit, bestHeight = limit, bestCount = 0, bestDifference = limit;
   S64 bestUnused = S64(limit) * limit;
   S32 tests = 0;
   // Differs from height so that the first pass computes minWidth.
   S32 minWidthHeight = height - 1;
   S32 minWidth = 0;
   // Width only halves and height only doubles, and continue still runs the loop condition, so the
   // search ends. Ten padded 30 x 30 frames (area 9000) with a limit of 256 start at 256 x 32,
   // which is too small, then test 256 x 64, 128 x 128 and 64 x 256. Each holds all ten, and 128 x
   // 128 wins as the squarest.
   do
   {
      ++mPackIterations;
      if (S64(width) * height < area)
      {
         height *= 2;
         continue;
      }
      if (height != minWidthHeight)
      {
         minWidth = minPageWidth(height);
         minWidthHeight = height;
      }
      if (width < minWidth || minWidth > limit)
      {
         height *= 2;
         continue;
      }
      S32 placed = 0;
      const S32 unused = testPack(width, height, placed);
      const S32 difference = absolute(width - height);
      // One mode ranks by frames placed first, the other by fewest unused texels; the first shape
      // tested is taken whatever its score.
      bool take;
      if (mPreferPerf)
         take = tests == 0 || placed > bestCount ||
                (placed == bestCount && (difference < bestDifference || unused < bestUnused));
      else
         take = tests == 0 || unused < bestUnused ||
                (unused == bestUnused && (difference < bestDifference || placed > bestCount));
      ++tests;
      if (take)
      {
         bestWidth = width;
         bestHeight = height;
         bestUnused = unused;
         bestCount = placed;
         bestDifference = difference;
      }
      width /= 2;
   } while (height <= limit && width >= widest);

   // With no shape tested, for instance when the area exceeds limit squared, a full-size page
   // takes what it can.
   page.width = tests ? bestWidth : limit;
   page.height = tests ? bestHeight : limit;
   const S32 before = S32(mFrames.size());
   mUnusedTexels += placeFrames(page);
   page.frameCount = S32(mFrames.size()) - before;
}

// Needs the list sorted tallest first. If the two lowest records cannot stack within the height,
// no pair can, and the sum runs over all widths; otherwise it is the lowest one's width. Heights
// 60, 40, 30 with widths 20, 30, 40 give 90 at height 64, but 40 at height 128.
S32 qelImageMapDatablock::minPageWidth(S32 height) const
{
   const Vector<qelImageMapSourceFrame>& records = qelImageMapShared::sourceFrames();
   S32 sum = 0;
   for (S32 i = S32(records.size()) - 1; i >= 0; --i)
   {
      sum += records[U32(i)].paddedWidth;
      if (i == 0 || records[U32(i - 1)].paddedHeight + records[U32(i)].paddedHeight <= height)
         break;
   }
   return sum;
}

// The records stay listed, but the shared tree is overwritten, so placeFrames has to reset it and
// insert again.
S32 qelImageMapDatablock::testPack(S32 width, S32 height, S32& placed) const
{
   const Vector<qelImageMapSourceFrame>& records = qelImageMapShared::sourceFrames();
   qelPackTree& tree = qelImageMapShared::packTree();
   tree.reset(0, 0, width, height);
   S64 unused = S64(width) * height;
   placed = 0;
   for (S32 i = S32(records.size()) - 1; i >= 0; --i)
   {
      const qelImageMapSourceFrame& r = records[U32(i)];
      if (tree.insert(0, r.paddedWidth, r.paddedHeight) != -1)
      {
         unused -= S64(r.paddedWidth) * r.paddedHeight;
         ++placed;
      }
   }
   return S32(unused);
}

S32 qelImageMapDatablock::placeFrames(qelImageMapTexturePage& page)
{
   Vector<qelImageMapSourceFrame>& remaining = qelImageMapShared::sourceFrames();
   Vector<qelImageMapSourceFrame>& leftovers = qelImageMapShared::leftovers();
   qelPackTree& tree = qelImageMapShared::packTree();
   leftovers.clear();
   tree.reset(0, 0, page.width, page.height);
   S32 unused = page.width * page.height;
   const S32 border = mFilterPad ? 1 : 0;

   while (!remaining.empty())
   {
      const qelImageMapSourceFrame record = remaining.last();
      remaining.popBack();
      const S32 n = tree.insert(0, record.paddedWidth, record.paddedHeight);
      if (n == -1)
      {
         leftovers.pushBack(record);
         continue;
      }
      unused -= record.paddedWidth * record.paddedHeight;
      const qelPackNode& node = tree.node(n);
      qelImageMapFrame frame;
      frame.index = record.index;
      frame.page = page.index;
      frame.sourceX = record.x;
      frame.sourceY = record.y;
      frame.sourceWidth = record.width;
      frame.sourceHeight = record.height;
      // insert takes only leaves of the exact padded size, so a 34 x 34 node at 0,0 with a border
      // of 1 gives a 32 x 32 frame at 1,1; on a page 128 wide its left is 1/128.
      frame.pageX = node.x + border;
      frame.pageY = node.y + border;
      frame.pageWidth = node.width - 2 * border;
      frame.pageHeight = node.height - 2 * border;
      qelImageMapFrameArea& a = frame.area;
      a.left = F32(frame.pageX) / F32(page.width);
      a.top = F32(frame.pageY) / F32(page.height);
      a.width = F32(frame.pageWidth) / F32(page.width);
      a.height = F32(frame.pageHeight) / F32(page.height);
      a.right = a.left + a.width;
      a.bottom = a.top + a.height;
      mFrames.pushBack(frame);
   }
   // Back tallest first, lowest last, as they were.
   for (S32 i = S32(leftovers.size()) - 1; i >= 0; --i)
      remaining.pushBack(leftovers[U32(i)]);
   leftovers.clear();
   return unused;
}
