// dglBlend.h -- how a run of textured quads meets what is drawn: the one blend state of the GUI's and the scene's quads.
#pragma once

#include "math/color.h"
#include "platform/types.h"

/// With blending on, source and destination are combined by
/// glBlendFunc(srcFactor, dstFactor) (GL blend-factor enums); off, the
/// texels replace what is there.  The texels are multiplied by color (white
/// leaves them as they are).  The default is the GUI's: alpha blending in white.
struct DglBlend
{
   bool enabled = true;
   S32 srcFactor = 770;   ///< GL_SRC_ALPHA
   S32 dstFactor = 771;   ///< GL_ONE_MINUS_SRC_ALPHA
   ColorF color = ColorF(1.0f, 1.0f, 1.0f, 1.0f);

   bool operator==(const DglBlend& o) const
   {
      return enabled == o.enabled && srcFactor == o.srcFactor && dstFactor == o.dstFactor && color == o.color;
   }
   bool operator!=(const DglBlend& o) const { return !(*this == o); }
};
