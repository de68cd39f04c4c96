// tsRenderState.h -- internal to shapes3d: the state of the one detail level being drawn, shared by the instance and the meshes.
#pragma once

#include "core/vector.h"
#include "math/matrix.h"

class TextureHandle;
class TSMaterialList;

/// How one detail level layers its environment map and detail maps.
///
/// Environment modes: 0 none; 1 on an extra unit, blended by the base
/// texture's alpha; 2 on extra units, blended by the reflectance map; 3 in a
/// pass of its own.  Material modes: 4 base texture only; 5 detail map on one
/// extra unit; 6 detail map on unit 0 faded toward grey, the base texture and
/// the environment units one unit up, and one more unit for the colour; 7
/// detail map in a pass of its own.  A unit of -1 is not used.
struct TSRenderModes
{
   S32 environmentMode = 0;
   S32 materialMode = 4;
   S32 baseUnit = 0;
   S32 environmentUnit = -1;   ///< modes 1 and 2: the sphere-mapped environment map
   S32 reflectanceUnit = -1;   ///< mode 2: the material's reflectance map
   S32 baseAlphaUnit = -1;     ///< mode 2: the base texture again, to give back its alpha
   S32 detailUnit = -1;        ///< modes 5 and 6
   S32 colourUnit = -1;        ///< mode 6: modulates by the lit colour last
   F32 detailAlpha = 1.0f;
   F32 environmentAlpha = 1.0f;
};

/// What the mode choice depends on (see tsChooseRenderModes).
struct TSRenderModeInputs
{
   bool environmentUsed = false;
   bool environmentFromTextureAlpha = true;
   bool environmentSeparatePass = false;
   bool detailMapsAllowed = false;
   bool detailMapsWanted = true;
   F32 detailAlpha = 1.0f;
   F32 environmentAlpha = 1.0f;
   bool multitexture = false;
   bool combine = false;
   S32 textureUnits = 1;
};

/// Picks the modes and texture units of one detail draw from what the GL
/// state offers: the single-pass stages need multitexture and texture
/// combining, and fall back to the separate passes (or to nothing) without.
TSRenderModes tsChooseRenderModes(const TSRenderModeInputs& in);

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
   TSRenderModes modes;
   U32 environmentTexture = 0;  ///< GL name of the instance's environment map

   /// Makes `matWord`'s material current (texture, blending, depth writes,
   /// lighting, wrapping, and the material's maps on the extra units of the
   /// modes) unless it already is in bits 0-28.
   void setMaterial(U32 matWord, TSMaterialList* materials);
   /// Points the texture-coordinate array of every unit that reads the
   /// mesh's coordinates (base, detail, reflectance) at `tverts`.
   void pointTexCoords(const Point2F* tverts) const;
};

extern TSRenderState gTSRender;

/// Makes `unit` the active texture unit (a no-op without multitexture).
void tsActiveUnit(S32 unit);
/// Binds `texture` on `unit` with texturing on, or switches the unit off
/// for an empty handle; `unit` stays active.
void tsBindOnUnit(S32 unit, const TextureHandle& texture);

/// The texture stages of the chosen modes (tsRenderStages.cpp): set up after
/// the common state of a detail draw, restored (units back to 0, coordinates
/// and generation off, combine scale 1) before its extra passes.
void tsSetUpStages();
void tsRestoreStages();
/// The environment pass (mode 3) around the objects' environment draws:
/// the reflectance map on unit 0, the sphere-mapped environment on unit 1.
void tsBeginEnvironmentPass();
void tsEndEnvironmentPass();
