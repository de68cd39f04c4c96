// qelImageMapShared.h -- the scratch state every image map compile shares (internal to the image map files).
#pragma once

#include "core/vector.h"
#include "scene2d/imageMap/qelImageMapDatablock.h"
#include "scene2d/imageMap/qelPackTree.h"

/// One compile at a time (main thread, no script runs inside a compile), so
/// all maps share the acquisition records, the leftover list and the pool.
namespace qelImageMapShared
{
   /// The frames found in the source bitmap, waiting to be placed.
   Vector<qelImageMapSourceFrame>& sourceFrames();
   /// Records the current page could not place.
   Vector<qelImageMapSourceFrame>& leftovers();
   qelPackTree& packTree();
}
