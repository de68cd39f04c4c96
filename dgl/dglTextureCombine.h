// dglTextureCombine.h -- several texture units in one draw: choosing the unit, combine stages and sphere-mapped coordinates.
#pragma once

#include "platform/types.h"

#include <initializer_list>

// Calls flush a batch first (see dglFlush).  Leave unit 0 active, and the
// units above it switched off with the Modulate environment, when done.

/// The unit that binding, the environment, texturing on or off and the
/// texture matrix apply to from now on.  Without multitexturing (see
/// dglIsMultitextureSupported) there is only unit 0 and this does nothing.
void dglSetActiveTextureUnit(S32 unit);
/// The unit whose coordinate array DglArray::TexCoord names; same rule.
void dglSetClientTextureUnit(S32 unit);

/// Combine stages (combine environment extension; see dglIsTextureCombineSupported).
enum class DglCombineOp : U32
{
   Replace = 0x1E01,       ///< argument 0
   Modulate = 0x2100,      ///< argument 0 times argument 1
   Interpolate = 0x8575,   ///< argument 0 and 1 mixed by argument 2
};
enum class DglCombineSource : U32
{
   Texture = 0x1702,        ///< this unit's texel
   Constant = 0x8576,       ///< the environment colour
   PrimaryColor = 0x8577,   ///< the vertex colour
   Previous = 0x8578,       ///< what the unit below made
};
enum class DglCombineOperand : U32
{
   Color = 0x0300,
   Alpha = 0x0302,
};
struct DglCombineArg
{
   DglCombineSource source;
   DglCombineOperand operand;
};

/// The active unit combines: colour = rgbOp(rgb arguments) times rgbScale,
/// alpha = alphaOp(alpha arguments).  At most three arguments each.
void dglSetTextureCombine(DglCombineOp rgbOp, std::initializer_list<DglCombineArg> rgb, DglCombineOp alphaOp,
                          std::initializer_list<DglCombineArg> alpha, F32 rgbScale = 1.0f);
/// Only the colour scale of the active unit's combine stage (1 to undo one).
void dglSetTextureCombineScale(F32 rgbScale);
/// Texture coordinates s and t generated as a sphere map of the eye-space
/// normals (environment mapping); generation is DglCapability::TextureGenS and TextureGenT.
void dglSetTexCoordSphereMap();
