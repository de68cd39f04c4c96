// qelSpriteQuad.cpp -- building and drawing a sprite's textured quad.
#include "scene2d/sprites/qelSpriteQuad.h"

#include "platform/glEntryPoints.h"

void qelMakeSpriteQuad(const Point2F corners[4], const TextureHandle& texture, const qelImageMapFrameArea& area,
                       const qelSpriteBlend& blend, qelSpriteQuad& out)
{
   out.texture = texture;
   for (U32 i = 0; i < 4; ++i)
      out.corners[i] = corners[i];
   out.texCoords[0].set(area.left, area.top);
   out.texCoords[1].set(area.right, area.top);
   out.texCoords[2].set(area.right, area.bottom);
   out.texCoords[3].set(area.left, area.bottom);
   out.blending = blend.enabled;
   out.srcBlendFactor = blend.srcFactor;
   out.dstBlendFactor = blend.dstFactor;
   out.color = blend.enabled ? blend.color : ColorF(1.0f, 1.0f, 1.0f, 1.0f);
}

void qelDrawSpriteQuad(const qelSpriteQuad& quad)
{
   if (!OpenGLBinding::isLoaded())
      return;
   const U32 name = quad.texture.getGLName();
   if (name)
   {
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, name);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   }
   if (quad.blending)
   {
      glEnable(GL_BLEND);
      glBlendFunc(GLenum(quad.srcBlendFactor), GLenum(quad.dstBlendFactor));
   }
   else
      glDisable(GL_BLEND);
   glColor4f(quad.color.red, quad.color.green, quad.color.blue, quad.color.alpha);
   glBegin(GL_QUADS);
   for (U32 i = 0; i < 4; ++i)
   {
      glTexCoord2f(quad.texCoords[i].x, quad.texCoords[i].y);
      glVertex2f(quad.corners[i].x, quad.corners[i].y);
   }
   glEnd();
   if (name)
      glDisable(GL_TEXTURE_2D);
}
