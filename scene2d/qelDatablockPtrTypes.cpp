// qelDatablockPtrTypes.cpp -- the 2D datablock pointer console types.
#include "scene2d/qelDatablockPtrTypes.h"

#include "console/objects/datablockPtrType.h"
#include "scene2d/imageMap/qelImageMapDatablock.h"
#include "scene2d/qelBaseDatablock.h"

// Defines the console type ids for pointers to 2D datablocks and builds one static type object for
// each, handing it the address of its id. The -1 is a constant initialiser, so it is in place
// before either constructor runs and cannot overwrite an id stored through that address.
S32 TypeqelBaseDatablockPtr = -1;
S32 TypeqelImageMapDatablockPtr = -1;
static DatablockPtrType<qelBaseDatablock> gTypeqelBaseDatablockPtr(&TypeqelBaseDatablockPtr, "TypeqelBaseDatablockPtr",
                                                                   "qelBaseDatablock",
                                                                   DatablockPtrType<qelBaseDatablock>::AsName);
static DatablockPtrType<qelImageMapDatablock> gTypeqelImageMapDatablockPtr(&TypeqelImageMapDatablockPtr,
                                                                           "TypeqelImageMapDatablockPtr",
                                                                           "qelImageMapDatablock",
                                                                           DatablockPtrType<qelImageMapDatablock>::AsName);
