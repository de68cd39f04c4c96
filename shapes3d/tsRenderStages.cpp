// tsRenderStages.cpp -- the texture stages of a shape's detail draw: the mode choice, combine set-up of the extra units, and the environment pass.
#include "shapes3d/tsRenderState.h"

#include "dgl/dglMatrixStack.h"
#include "dgl/dglRenderState.h"
#include "dgl/dglTextureCombine.h"
#include "dgl/dglTextureState.h"
#include "dgl/dglVertexArrays.h"
#include "dgl/textureManager.h"
#include "shapes3d/tsMaterialList.h"

namespace
{
   using Op = DglCombineOp;

   void sphereMap(bool on)
   {
      if (on)
         dglSetTexCoordSphereMap();
      dglSetEnabled(DglCapability::TextureGenS, on);
      dglSetEnabled(DglCapability::TextureGenT, on);
   }

   /// The units that read the mesh's texture coordinates.
   template <typename F>
   void eachCoordUnit(const TSRenderModes& m, F f)
   {
      for (S32 unit : {m.baseUnit, m.detailUnit, m.reflectanceUnit, m.baseAlphaUnit})
         if (unit >= 0)
            f(unit);
   }

   S32 highestUnit(const TSRenderModes& m)
   {
      S32 top = m.baseUnit;
      for (S32 unit : {m.environmentUnit, m.reflectanceUnit, m.baseAlphaUnit, m.detailUnit, m.colourUnit})
         top = std::max(top, unit);
      return top;
   }
}

void tsActiveUnit(S32 unit)
{
   dglSetActiveTextureUnit(unit);
}

void tsBindOnUnit(S32 unit, const TextureHandle& texture)
{
   tsActiveUnit(unit);
   if (texture.isNull())
      dglDisable(DglCapability::Texture2D);
   else
   {
      dglEnable(DglCapability::Texture2D);
      dglBindTexture(texture.getGLName());
   }
}

TSRenderModes tsChooseRenderModes(const TSRenderModeInputs& in)
{
   TSRenderModes m;
   m.detailAlpha = in.detailAlpha;
   m.environmentAlpha = in.environmentAlpha;
   const S32 separateDetail = in.detailMapsAllowed && in.detailMapsWanted ? 7 : 4;
   if (!in.multitexture || !in.combine)
   {
      // Only separate passes; the environment pass needs a second unit.
      m.environmentMode = in.multitexture && in.environmentUsed && in.environmentSeparatePass ? 3 : 0;
      m.materialMode = separateDetail;
   }
   else
   {
      const S32 u = in.textureUnits;
      S32 next = 1;
      if (in.environmentUsed && in.environmentFromTextureAlpha)
      {
         m.environmentMode = 1;
         m.environmentUnit = 1;
         next = 2;
      }
      else if (in.environmentUsed && u >= 4)
      {
         m.environmentMode = 2;
         m.reflectanceUnit = 1;
         m.environmentUnit = 2;
         m.baseAlphaUnit = 3;
         next = 4;
      }
      else
         m.environmentMode = in.environmentUsed && in.environmentSeparatePass ? 3 : 0;

      if (!in.detailMapsAllowed)
         m.materialMode = 4;
      else if (in.detailAlpha > 0.99f && u >= next + 1)
      {
         m.materialMode = 5;
         m.detailUnit = next;
      }
      else if (in.detailAlpha <= 0.9f && u >= next + 2)
      {
         m.materialMode = 6;
         m.detailUnit = 0;
         m.baseUnit = 1;
         for (S32* unit : {&m.environmentUnit, &m.reflectanceUnit, &m.baseAlphaUnit})
            if (*unit >= 0)
               ++*unit;
         m.colourUnit = next + 1;
      }
      else
         m.materialMode = separateDetail;
   }
   if (m.environmentMode == 0)
      m.environmentAlpha = 1.0f;
   return m;
}

void TSRenderState::pointTexCoords(const Point2F* tverts) const
{
   if (modes.baseUnit == 0 && highestUnit(modes) == 0)
   {
      dglSetTexCoordArray(tverts);
      return;
   }
   eachCoordUnit(modes, [&](S32 unit) {
      dglSetClientTextureUnit(unit);
      dglSetTexCoordArray(tverts);
   });
   dglSetClientTextureUnit(0);
}

void tsSetUpStages()
{
   const TSRenderModes& m = gTSRender.modes;
   if (highestUnit(m) == 0)
      return;
   eachCoordUnit(m, [](S32 unit) {
      dglSetClientTextureUnit(unit);
      dglEnableArray(DglArray::TexCoord);
   });
   dglSetClientTextureUnit(0);

   using Source = DglCombineSource;
   using Operand = DglCombineOperand;
   const DglCombineArg texColour{Source::Texture, Operand::Color}, texAlpha{Source::Texture, Operand::Alpha};
   const DglCombineArg prevColour{Source::Previous, Operand::Color}, prevAlpha{Source::Previous, Operand::Alpha};
   const DglCombineArg primColour{Source::PrimaryColor, Operand::Color};
   const DglCombineArg primAlpha{Source::PrimaryColor, Operand::Alpha};
   if (m.environmentUnit >= 0)
   {
      // Environment over what came before, by the alpha that came before.
      tsActiveUnit(m.environmentUnit);
      dglEnable(DglCapability::Texture2D);
      dglBindTexture(gTSRender.environmentTexture);
      sphereMap(true);
      dglSetTextureCombine(Op::Interpolate, {texColour, prevColour, prevAlpha}, Op::Replace, {prevAlpha});
   }
   if (m.reflectanceUnit >= 0)
   {
      // The reflectance map's alpha becomes the blend factor of the next unit.
      tsActiveUnit(m.reflectanceUnit);
      dglSetTextureCombine(Op::Replace, {prevColour}, Op::Modulate, {texAlpha, primAlpha});
   }
   if (m.baseAlphaUnit >= 0)
   {
      // The base texture again, to give the fragment its own alpha back.
      tsActiveUnit(m.baseAlphaUnit);
      dglSetTextureCombine(Op::Replace, {prevColour}, Op::Modulate, {texAlpha, primAlpha});
   }
   if (m.materialMode == 5)
   {
      tsActiveUnit(m.detailUnit);
      dglSetTextureCombine(Op::Modulate, {prevColour, texColour}, Op::Replace, {prevAlpha}, 2.0f);
   }
   else if (m.materialMode == 6)
   {
      // The detail map leans toward mid grey (which the doubled modulate
      // leaves unchanged) as the detail alpha falls.
      tsActiveUnit(m.detailUnit);
      dglSetTextureEnvColor(ColorF(0.5f, 0.5f, 0.5f, m.detailAlpha));
      dglSetTextureCombine(Op::Interpolate,
                           {texColour, {Source::Constant, Operand::Color}, {Source::Constant, Operand::Alpha}},
                           Op::Replace, {primAlpha});
      tsActiveUnit(m.baseUnit);
      dglSetTextureCombine(Op::Modulate, {texColour, prevColour}, Op::Modulate, {texAlpha, prevAlpha}, 2.0f);
      tsActiveUnit(m.colourUnit);
      dglEnable(DglCapability::Texture2D);
      dglSetTextureCombine(Op::Modulate, {prevColour, primColour}, Op::Replace, {prevAlpha});
   }
   tsActiveUnit(m.baseUnit);
}

void tsRestoreStages()
{
   const TSRenderModes& m = gTSRender.modes;
   const S32 top = highestUnit(m);
   if (top == 0)
      return;
   for (S32 unit = top; unit >= 0; --unit)
   {
      tsActiveUnit(unit);
      if (unit > 0)
         dglDisable(DglCapability::Texture2D);
      sphereMap(false);
      dglSetTextureEnv(DglTextureEnv::Modulate);
      dglSetTextureCombineScale(1.0f);
      dglSetMatrixMode(DglMatrixMode::Texture);
      dglLoadIdentity();
      dglSetMatrixMode(DglMatrixMode::Modelview);
      dglSetClientTextureUnit(unit);
      if (unit > 0)
         dglDisableArray(DglArray::TexCoord);
   }
   // The extra passes draw with unit 0 and the mesh's coordinates.
   dglEnableArray(DglArray::TexCoord);
}

void tsBeginEnvironmentPass()
{
   tsActiveUnit(1);
   dglEnable(DglCapability::Texture2D);
   dglBindTexture(gTSRender.environmentTexture);
   sphereMap(true);
   // An opaque environment texel replaces the colour; the alpha (reflection
   // amount times environment alpha times the reflectance map's) blends.
   dglSetTextureEnv(DglTextureEnv::Decal);
   tsActiveUnit(0);
   dglEnable(DglCapability::Texture2D);
   dglSetTextureEnv(DglTextureEnv::Modulate);
   dglEnableAlphaBlend();
}

void tsEndEnvironmentPass()
{
   tsActiveUnit(1);
   dglDisable(DglCapability::Texture2D);
   sphereMap(false);
   dglSetTextureEnv(DglTextureEnv::Modulate);
   tsActiveUnit(0);
}
