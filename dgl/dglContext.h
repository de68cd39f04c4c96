// dglContext.h -- inside dgl: all of dgl's drawing state in one structure, reached through dglContext().
//
// Only dgl's own files include this; everyone else reads and sets the state
// through the dgl functions of dgl.h.
#pragma once

#include "dgl/dglBatch.h"
#include "math/color.h"
#include "math/rect.h"
#include "platform/types.h"

/// The drawing state: lives for the whole program, needs no set-up, and its
/// colours start white.  Main thread only.
struct DglContext
{
   ColorI bitmapModulation{255, 255, 255, 255};   ///< what every blit and glyph is drawn with
   ColorI textAnchorColor{255, 255, 255, 255};    ///< what text code 15 returns to
   ColorI stackColor{255, 255, 255, 255};         ///< the colour text code 16 saves and 17 restores

   RectI clipRect;   ///< while batching, what queued quads are cut to; GL may not hold it yet
   RectI viewport;

   F64 frustLeft = 0.0;
   F64 frustRight = 1.0;
   F64 frustBottom = 0.0;
   F64 frustTop = 0.0;
   F64 frustNear = 0.0;
   F64 frustFar = 0.0;
   bool frustOrtho = false;

   F32 pixelScale = 1.0f;           ///< viewport width / 640
   F32 worldToScreenScale = 1.0f;   ///< from the frustum and viewport

   dglBatch::Queue batch;
};

/// The one drawing context.
DglContext& dglContext();
