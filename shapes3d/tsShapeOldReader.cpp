// tsShapeOldReader.cpp -- the reader of shape files up to version 18.
#include "shapes3d/tsShapeOldReader.h"

#include "core/stream.h"
#include "shapes3d/tsShape.h"

bool TSShapeOldReader::read(TSShape& shape, Stream& stream)
{
   return false;
}

bool TSShapeOldReader::convertKeyframes(TSShape& shape)
{
   return true;
}
