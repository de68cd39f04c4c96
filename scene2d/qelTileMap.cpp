// qelTileMap.cpp -- the tile map object's class record.
#include "scene2d/qelTileMap.h"

IMPLEMENT_CONOBJECT(qelTileMap);
