// qelSpriteDraw.h -- a sprite's quad handed to dgl's batch, which the scene flushes after each layer.
#pragma once

#include "scene2d/sprites/qelSpriteQuad.h"

/// Queues the quad, with its blend state (dglQueueQuad).
void qelBatchSpriteQuad(const qelSpriteQuad& quad);
