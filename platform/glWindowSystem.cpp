// glWindowSystem.cpp -- pixel-format requests and the choice of the best format a drawable offers.
#include "platform/glWindowSystem.h"

#include <cstring>

namespace Platform
{
   // Builds a pixel-format request and searches a drawable's formats for one that suits it. A
   // caller fills the request here, then hands it to chooseBestPixelFormat, which treats the flags
   // as mandatory and the colour, depth and stencil bits as preferences, and overwrites the
   // request with the winner.
   void initPixelFormat(PixelFormatDescriptor& request, U8 colorBits, U8 depthBits, U8 stencilBits, bool stereo)
   {
      std::memset(&request, 0, sizeof(request));
      request.size = sizeof(PixelFormatDescriptor);
      request.version = 1;
      request.flags = PixelFormatDescriptor::DrawToWindow | PixelFormatDescriptor::SupportOpenGL |
                      PixelFormatDescriptor::DoubleBuffer;
      if (stereo)
         request.flags |= PixelFormatDescriptor::Stereo;
      request.pixelType = PixelFormatDescriptor::TypeRGBA;
      request.colorBits = colorBits;
      request.depthBits = depthBits;
      request.stencilBits = stencilBits;
   }

   S32 chooseBestPixelFormat(GLDeviceContext dc, PixelFormatDescriptor& request, DescribePixelFormatFn describe)
   {
      S32 count = describe(dc, 1, sizeof(PixelFormatDescriptor), nullptr);
      if (count > 256)
         count = 256;
      // Formats count from 1, so 0 can mean that none has qualified; when it stays 0 the request
      // is left untouched.
      S32 best = 0;
      PixelFormatDescriptor bestFormat = {};
      for (S32 i = 1; i <= count; i++)
      {
         PixelFormatDescriptor candidate;
         if (!describe(dc, i, sizeof(candidate), &candidate))
            continue;
         // Software formats are accepted here (the platform's renderer may be one).
         if (candidate.pixelType != PixelFormatDescriptor::TypeRGBA ||
             (candidate.flags & request.flags) != request.flags)
            continue;
         if (best == 0)
         {
            best = i;
            bestFormat = candidate;
            continue;
         }
         // Only the first field in which the current best misses the request decides, and a best
         // that matches all three is never replaced. With 32 colour bits asked and 16 held, a
         // candidate of 24 wins as deeper, then one of 32 as exact.
         bool wins = false;
         if (bestFormat.colorBits != request.colorBits)
         {
            if (candidate.colorBits == request.colorBits || candidate.colorBits > bestFormat.colorBits)
               wins = true;
         }
         else if (bestFormat.depthBits != request.depthBits)
         {
            if (candidate.depthBits == request.depthBits || candidate.depthBits > bestFormat.depthBits)
               wins = true;
         }
         else if (bestFormat.stencilBits != request.stencilBits)
         {
            // Extra stencil counts only when some was asked for; with 0 requested, only a
            // candidate with 0 wins here.
            if (candidate.stencilBits == request.stencilBits ||
                (candidate.stencilBits > bestFormat.stencilBits && request.stencilBits > 0))
               wins = true;
         }
         if (wins)
         {
            best = i;
            bestFormat = candidate;
         }
      }
      if (best)
         request = bestFormat;
      return best;
   }
}
