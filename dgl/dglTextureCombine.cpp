// dglTextureCombine.cpp -- texture units, combine stages and sphere mapping, to GL.
#include "dgl/dglTextureCombine.h"

#include "dgl/dgl.h"
#include "dgl/gl/glEntryPoints.h"

namespace
{
   // Combine environment parameters (texture-env-combine extension).
   constexpr GLenum CombineRgbParameter = 0x8571;
   constexpr GLenum CombineAlphaParameter = 0x8572;
   constexpr GLenum RgbScaleParameter = 0x8573;
   // The setter adds an argument's position to these four bases, because GL numbers the slots
   // consecutively: the third colour source is 0x8580 + 2 = 0x8582.
   constexpr GLenum Source0RgbParameter = 0x8580;
   constexpr GLenum Source0AlphaParameter = 0x8588;
   constexpr GLenum Operand0RgbParameter = 0x8590;
   constexpr GLenum Operand0AlphaParameter = 0x8598;
   constexpr GLenum SphereMapMode = 0x2402;   // GL_SPHERE_MAP
}

// The enum values are cast straight to GL constants with no lookup table, so a mismatch in a value
// named here has to stop the build.
static_assert(U32(DglCombineOp::Replace) == GL_REPLACE && U32(DglCombineOp::Modulate) == GL_MODULATE &&
                 U32(DglCombineSource::Texture) == GL_TEXTURE &&
                 U32(DglCombineOperand::Color) == GL_SRC_COLOR && U32(DglCombineOperand::Alpha) == GL_SRC_ALPHA,
              "combine values are GL's");

void dglSetActiveTextureUnit(S32 unit)
{
   if (!dglIsMultitextureSupported())
      return;
   // Vertices still queued belong to the unit state they were issued under, so they go out before
   // the switch.
   dglFlush();
   // Units count from 0, so unit 1 selects GL_TEXTURE1_ARB. The number is not range-checked here.
   glActiveTextureARB(GLenum(GL_TEXTURE0_ARB + U32(unit)));
}

void dglSetClientTextureUnit(S32 unit)
{
   if (!dglIsMultitextureSupported())
      return;
   dglFlush();
   glClientActiveTextureARB(GLenum(GL_TEXTURE0_ARB + U32(unit)));
}

// Writes the stage into whichever unit is active. Arguments fill slots by their order in the list,
// and a slot the list doesn't reach keeps its earlier value, which is harmless as long as the
// operation doesn't read it.
void dglSetTextureCombine(DglCombineOp rgbOp, std::initializer_list<DglCombineArg> rgb, DglCombineOp alphaOp,
                          std::initializer_list<DglCombineArg> alpha, F32 rgbScale)
{
   dglFlush();
   // The sources, operands and scale below take effect only while the unit's environment mode is
   // combine.
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_EXT);
   glTexEnvi(GL_TEXTURE_ENV, CombineRgbParameter, GLint(rgbOp));
   glTexEnvi(GL_TEXTURE_ENV, CombineAlphaParameter, GLint(alphaOp));
   GLenum i = 0;
   for (const DglCombineArg& a : rgb)
   {
      glTexEnvi(GL_TEXTURE_ENV, Source0RgbParameter + i, GLint(a.source));
      glTexEnvi(GL_TEXTURE_ENV, Operand0RgbParameter + i, GLint(a.operand));
      ++i;
   }
   // Alpha has its own set of slots, so the count starts again at 0.
   i = 0;
   for (const DglCombineArg& a : alpha)
   {
      glTexEnvi(GL_TEXTURE_ENV, Source0AlphaParameter + i, GLint(a.source));
      glTexEnvi(GL_TEXTURE_ENV, Operand0AlphaParameter + i, GLint(a.operand));
      ++i;
   }
   // GL accepts only 1, 2 or 4 as the scale. It is written on every call, so a scale left by an
   // earlier stage doesn't carry over.
   glTexEnvf(GL_TEXTURE_ENV, RgbScaleParameter, rgbScale);
}

void dglSetTextureCombineScale(F32 rgbScale)
{
   dglFlush();
   glTexEnvf(GL_TEXTURE_ENV, RgbScaleParameter, rgbScale);
}

// Shares the S and T generation mode with dglSetTexCoordPlanes, so whichever of the two ran last
// decides how coordinates are generated.
void dglSetTexCoordSphereMap()
{
   dglFlush();
   glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, SphereMapMode);
   glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, SphereMapMode);
}
