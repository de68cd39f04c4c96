// qelSceneGraphDatablock.h -- the datablock that seeds a scene graph's container and layer sorting.
#pragma once

#include "scene2d/qelBaseDatablock.h"

/// Named by a scene graph's "config" field; the graph initialises its
/// container from these values when it is added.
class qelSceneGraphDatablock : public qelBaseDatablock
{
   typedef qelBaseDatablock Parent;

public:
   DECLARE_CONOBJECT(qelSceneGraphDatablock);
   static void initPersistFields();

   F32 containerBinSize = 20.0f;
   S32 containerBinCount = 256;
   bool useLayerSorting = true;
   bool lastInFrontSorting = true;
};
