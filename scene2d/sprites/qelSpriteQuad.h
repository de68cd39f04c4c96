// qelSpriteQuad.h -- the one textured quad a sprite draws: page texture, world corners, texture coordinates and blend.
#pragma once

#include "dgl/dglBlend.h"
#include "dgl/textureManager.h"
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
   /// The object's blend state; its colour is white with blending off.
   DglBlend blend;
};

/// Fills `out` from the object's world corners, the frame's page texture and area, and its blend state.
void qelMakeSpriteQuad(const Point2F corners[4], const TextureHandle& texture, const qelImageMapFrameArea& area,
                       const DglBlend& blend, qelSpriteQuad& out);
