// qelPackTree.h -- the binary split tree that places rectangles on a texture page.
#pragma once

#include "core/vector.h"
#include "platform/types.h"

/// One node: a rectangle of the page, used by exactly one frame or split in two.
struct qelPackNode
{
   S32 index = 0;
   bool used = false;
   S32 x = 0;
   S32 y = 0;
   S32 width = 0;
   S32 height = 0;
   S32 first = -1;    ///< pool positions of the children; -1 for a leaf
   S32 second = -1;
};

/// The node pool of one page at a time; reset empties it for the next page.
/// Nodes are addressed by pool position, so growing the pool never leaves a
/// stale reference.
class qelPackTree
{
public:
   /// Deletes every node and makes the root (index 0) over the rectangle.
   void reset(S32 x, S32 y, S32 width, S32 height);
   void clear();
   /// The next free node, growing the pool by two when it has none.
   S32 allocNode();
   /// Places a w x h rectangle under the node: the first child first, a leaf
   /// of exactly that size is taken, a larger free leaf is split along its
   /// longer remainder (a tie splits off a full-width band).  The node's
   /// position, or -1 when it does not fit.
   S32 insert(S32 node, S32 w, S32 h);
   const qelPackNode& node(S32 index) const { return mNodes[U32(index)]; }

private:
   Vector<qelPackNode> mNodes;
   S32 mNextFree = 0;
};
