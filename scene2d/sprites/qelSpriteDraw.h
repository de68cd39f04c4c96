// qelSpriteDraw.h -- a sprite's quad handed to the quad batch that the scene flushes after each layer.
#pragma once

#include "scene2d/sprites/qelSpriteQuad.h"

/// Appends the quad, with its blend state, to the standard quad batch.
void qelBatchSpriteQuad(const qelSpriteQuad& quad);
