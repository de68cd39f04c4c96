// tsBillboard.cpp -- billboard parameters and the choice of picture by view direction.
#include "shapes3d/tsBillboard.h"

#include "math/mathFn.h"

#include <algorithm>
#include <cmath>

TSBillboardParams TSBillboardParams::unpack(U32 word)
{
   TSBillboardParams p;
   p.equatorSteps = S32(word & 0x7F);
   p.polarSteps = S32((word >> 7) & 0x3F);
   p.polarAngle = F32((word >> 13) & 0x3F) * F32(M_PI) / 128.0f;
   p.detailLevel = S32((word >> 19) & 0xF);
   p.size = S32((word >> 23) & 0xFF);
   p.includePoles = (word & 0x80000000u) != 0;
   return p;
}

S32 TSBillboardDetail::choosePicture(const Point3F& v) const
{
   const TSBillboardParams& p = params;
   const F32 len = v.len();
   F32 f = 0.0f;
   if ((p.includePoles || p.polarSteps) && len > 0.0f)
      f = std::acos(std::clamp(v.z / len, -1.0f, 1.0f));
   S32 index;
   if (p.includePoles && (f < p.polarAngle || f > F32(M_PI) - p.polarAngle))
      index = (2 * p.polarSteps + 1) * p.equatorSteps + (f < p.polarAngle ? 0 : 1);
   else
   {
      const F32 step = p.equatorSteps > 0 ? 2.0f * F32(M_PI) / F32(p.equatorSteps) : 1.0f;
      index = S32((std::atan2(v.x, v.y) + F32(M_PI)) * 0.999f / step);
      index *= 2 * p.polarSteps + 1;
      if (p.polarSteps > 0)
      {
         const F32 ringStep = (F32(M_PI) / 2.0f - p.polarAngle) / F32(p.polarSteps);
         if (ringStep > 0.0f)
            index += S32((f - p.polarAngle) / ringStep);
      }
   }
   return std::clamp(index, 0, std::max(0, S32(textures.size()) - 1));
}
