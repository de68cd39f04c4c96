// qelSpriteQuad.cpp -- building a sprite's textured quad.
#include "scene2d/sprites/qelSpriteQuad.h"

// Gathers what one sprite draw needs into a single record, copying the texture handle and corners
// and spreading the frame's area over the four texture coordinates.
void qelMakeSpriteQuad(const Point2F corners[4], const TextureHandle& texture, const qelImageMapFrameArea& area,
                       const DglBlend& blend, qelSpriteQuad& out)
{
   out.texture = texture;
   for (U32 i = 0; i < 4; ++i)
      out.corners[i] = corners[i];
   // Entries 0 and 2 must stay opposite corners of the area, because qelBatchSpriteQuad passes
   // only those two on.
   out.texCoords[0].set(area.left, area.top);
   out.texCoords[1].set(area.right, area.top);
   out.texCoords[2].set(area.right, area.bottom);
   out.texCoords[3].set(area.left, area.bottom);
   out.blend = blend;
   // Keeps a colour set for blending from travelling with a quad that does not blend.
   if (!blend.enabled)
      out.blend.color = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
}
