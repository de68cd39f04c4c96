// qelSpriteQuad.h -- the one textured quad a sprite draws: page texture, world corners, texture coordinates and blend.
#pragma once

#include "dgl/textureManager.h"
#include "math/color.h"
#include "math/point.h"
#include "scene2d/imageMap/qelImageMapDatablock.h"

/// Corner i of the quad is the object's world corner p_i; its texture
/// coordinates are (left, top), (right, top), (right, bottom), (left, bottom)
/// of the frame's area for corners 0 to 3.  The texture handle keeps the
/// page alive for as long as the quad is held (an empty handle draws
/// untextured: a map may be valid without page textures).
struct qelSpriteQuad
{
   TextureHandle texture;
   Point2F corners[4];
   Point2F texCoords[4];
   bool blending = true;
   S32 srcBlendFactor = 0;
   S32 dstBlendFactor = 0;
   /// The blend colour, or white with blending off.
   ColorF color = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
};

/// The blend state of the object that draws the quad.
struct qelSpriteBlend
{
   bool enabled = true;
   S32 srcFactor = 0;
   S32 dstFactor = 0;
   ColorF color = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
};

/// Fills `out` from the object's world corners, the frame's page texture and area, and its blend state.
void qelMakeSpriteQuad(const Point2F corners[4], const TextureHandle& texture, const qelImageMapFrameArea& area,
                       const qelSpriteBlend& blend, qelSpriteQuad& out);
