// tsRenderState.h -- internal to shapes3d: the state of the one detail level being drawn, shared by the instance and the meshes.
#pragma once

#include "core/vector.h"
#include "math/matrix.h"

class TextureHandle;
class TSMaterialList;

/// Set at the start of each detail draw and cleared at its end (main thread
/// only, one detail draw at a time).
struct TSRenderState
{
   const Vector<MatrixF>* nodeTransforms = nullptr;
   F32 intraDetail = 1.0f;
   bool scaled = false;
   F32 scale = 1.0f;
   /// Visibility times opacity: below 1 every material blends.
   F32 alpha = 1.0f;
   bool overrideOn = false;
   const TextureHandle* overrideTexture = nullptr;
   U32 currentMaterial = 0x10000000u;
   U32 currentFlags = 3;
   bool lightingWasOn = false;

   /// Makes `matWord`'s material current (texture, blending, depth writes,
   /// lighting, wrapping) unless it already is in bits 0-28.
   void setMaterial(U32 matWord, TSMaterialList* materials);
};

extern TSRenderState gTSRender;
