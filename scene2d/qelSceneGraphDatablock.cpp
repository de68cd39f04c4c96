// qelSceneGraphDatablock.cpp -- the scene-graph datablock's class record and fields.
#include "scene2d/qelSceneGraphDatablock.h"

#include "console/objects/consoleTypes.h"

// Registers the datablock class with the console and exposes its four container and sorting values
// as script fields, each tied to a member by type and offset, after the parent class has added its
// own.
IMPLEMENT_CONOBJECT(qelSceneGraphDatablock);

void qelSceneGraphDatablock::initPersistFields()
{
   Parent::initPersistFields();
   addField("containerBinSize", TypeF32, Offset(containerBinSize, qelSceneGraphDatablock));
   addField("containerBinCount", TypeS32, Offset(containerBinCount, qelSceneGraphDatablock));
   addField("useLayerSorting", TypeBool, Offset(useLayerSorting, qelSceneGraphDatablock));
   addField("lastInFrontSorting", TypeBool, Offset(lastInFrontSorting, qelSceneGraphDatablock));
}
