// tsBillboard.h -- billboard detail levels: pictures of a shape from a ring of directions, drawn as one turned square.
#pragma once

#include "core/vector.h"
#include "dgl/textureManager.h"
#include "math/point.h"

class TSShapeInstance;

/// The parameters packed into a billboard detail's object-detail word.
///
///   | bits  | meaning                                        |
///   |-------|------------------------------------------------|
///   | 0-6   | equator steps (directions about the vertical)  |
///   | 7-12  | polar steps p (2p+1 rings)                     |
///   | 13-18 | polar angle, in units of pi/128                |
///   | 19-22 | the detail level drawn for the pictures        |
///   | 23-30 | picture size in pixels                         |
///   | 31    | include the two pole pictures                  |
struct TSBillboardParams
{
   S32 equatorSteps = 0;
   S32 polarSteps = 0;
   F32 polarAngle = 0.0f;
   S32 detailLevel = 0;
   S32 size = 0;
   bool includePoles = false;

   static TSBillboardParams unpack(U32 word);
   /// (2p+1) pictures per equator step, plus two with poles.
   S32 pictureCount() const { return equatorSteps * (2 * polarSteps + 1) + (includePoles ? 2 : 0); }
};

/// The pictures of one billboard detail and the square they are drawn on.
class TSBillboardDetail
{
public:
   TSBillboardParams params;
   Vector<TextureHandle> textures;
   Point3F corners[4];
   Point3F center;

   /// The picture seen along the object-space view direction `v` (pointing
   /// from the shape to the viewer), clamped to the pictures that exist.
   S32 choosePicture(const Point3F& v) const;
   /// Draws the square facing the camera with the chosen picture at opacity `alpha`.
   void render(const TSShapeInstance& instance, F32 alpha) const;
};

/// Takes the pictures of every billboard detail of the instance's shape,
/// once per shape, by drawing the instance (needs a live GL context; without
/// one nothing is built and a later instance tries again).
void tsBuildBillboards(TSShapeInstance& instance);
