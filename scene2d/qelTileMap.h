// qelTileMap.h -- the tile map object every scene creates by name; a plain scene object until the tile layers exist.
#pragma once

#include "scene2d/qelSceneObject.h"

/// Holds the scene's tile layers once they exist.  For now it only takes
/// its place in the scene: no collisions, nothing to draw.
class qelTileMap : public qelSceneObject
{
   typedef qelSceneObject Parent;

public:
   DECLARE_CONOBJECT(qelTileMap);
};
