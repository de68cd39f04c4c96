// tsRenderStages.cpp -- the texture stages of a shape's detail draw: the mode choice, combine set-up of the extra units, and the environment pass.
#include "shapes3d/tsRenderState.h"

#include "dgl/gl/glEntryPoints.h"
#include "dgl/textureManager.h"
#include "shapes3d/tsMaterialList.h"

namespace
{
   // Texture combining (GL_EXT_texture_env_combine).
   constexpr GLenum CombineRGB = 0x8571;
   constexpr GLenum CombineAlpha = 0x8572;
   constexpr GLenum RGBScale = 0x8573;
   constexpr GLenum Interpolate = 0x8575;
   constexpr GLenum Constant = 0x8576;
   constexpr GLenum PrimaryColour = 0x8577;
   constexpr GLenum Previous = 0x8578;
   constexpr GLenum Source0RGB = 0x8580;
   constexpr GLenum Source0Alpha = 0x8588;
   constexpr GLenum Operand0RGB = 0x8590;
   constexpr GLenum Operand0Alpha = 0x8598;
   constexpr GLenum SphereMap = 0x2402;  // GL_SPHERE_MAP

   // One combiner input: where the value comes from, and whether its colour or its alpha is used.
   struct Arg
   {
      GLenum source;
      GLenum operand;
   };

   /// One combine stage on the active unit: rgb = op(args), alpha = op(args).
   void combine(GLenum rgbOp, std::initializer_list<Arg> rgb, GLenum alphaOp, std::initializer_list<Arg> alpha,
                F32 scale = 1.0f)
   {
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_EXT);
      glTexEnvi(GL_TEXTURE_ENV, CombineRGB, GLint(rgbOp));
      glTexEnvi(GL_TEXTURE_ENV, CombineAlpha, GLint(alphaOp));
      GLenum i = 0;
      for (const Arg& a : rgb)
      {
         // The enumerants for arguments 0, 1 and 2 are consecutive, so adding i selects the slot.
         // Interpolate takes all three, as arg0 * arg2 + arg1 * (1 - arg2), so the order in the
         // list matters.
         glTexEnvi(GL_TEXTURE_ENV, Source0RGB + i, GLint(a.source));
         glTexEnvi(GL_TEXTURE_ENV, Operand0RGB + i, GLint(a.operand));
         ++i;
      }
      i = 0;
      for (const Arg& a : alpha)
      {
         glTexEnvi(GL_TEXTURE_ENV, Source0Alpha + i, GLint(a.source));
         glTexEnvi(GL_TEXTURE_ENV, Operand0Alpha + i, GLint(a.operand));
         ++i;
      }
      // Written on every call, even at 1, so that a doubling set earlier on this unit cannot
      // linger.
      glTexEnvf(GL_TEXTURE_ENV, RGBScale, scale);
   }

   // Selects the unit that coordinate-array calls apply to. GL keeps it apart from the unit
   // tsActiveUnit selects, so changing one leaves the other where it was.
   void clientUnit(S32 unit)
   {
      if (gGLState.suppARBMultitexture)
         glClientActiveTextureARB(GLenum(GL_TEXTURE0_ARB + U32(unit)));
   }

   // Works on the active unit, which the caller selects first. While on, S and T are generated per
   // vertex from the eye-space position and normal, in place of the coordinate array.
   void sphereMap(bool on)
   {
      if (on)
      {
         glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, SphereMap);
         glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, SphereMap);
         glEnable(GL_TEXTURE_GEN_S);
         glEnable(GL_TEXTURE_GEN_T);
      }
      else
      {
         glDisable(GL_TEXTURE_GEN_S);
         glDisable(GL_TEXTURE_GEN_T);
      }
   }

   /// The units that read the mesh's texture coordinates.
   template <typename F>
   void eachCoordUnit(const TSRenderModes& m, F f)
   {
      // The environment unit is left out because its coordinates are generated, and the colour
      // unit because its combine reads no texel. Units at -1 are skipped.
      for (S32 unit : {m.baseUnit, m.detailUnit, m.reflectanceUnit, m.baseAlphaUnit})
         if (unit >= 0)
            f(unit);
   }

   S32 highestUnit(const TSRenderModes& m)
   {
      // Unused units are -1 and cannot raise the maximum, so a result of 0 means that unit 0 works
      // alone and no extra stages exist.
      S32 top = m.baseUnit;
      for (S32 unit : {m.environmentUnit, m.reflectanceUnit, m.baseAlphaUnit, m.detailUnit, m.colourUnit})
         top = std::max(top, unit);
      return top;
   }
}

void tsActiveUnit(S32 unit)
{
   if (gGLState.suppARBMultitexture)
      glActiveTextureARB(GLenum(GL_TEXTURE0_ARB + U32(unit)));
}

void tsBindOnUnit(S32 unit, const TextureHandle& texture)
{
   tsActiveUnit(unit);
   if (texture.isNull())
      glDisable(GL_TEXTURE_2D);
   else
   {
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, texture.getGLName());
   }
}

TSRenderModes tsChooseRenderModes(const TSRenderModeInputs& in)
{
   TSRenderModes m;
   m.detailAlpha = in.detailAlpha;
   m.environmentAlpha = in.environmentAlpha;
   // The material mode to use when the detail map gets no unit of its own: a separate pass if
   // allowed and wanted, otherwise the base texture only.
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
      // The first unit still free. Unit 0 starts out with the base texture, and the environment
      // branches move this past the units they claim.
      S32 next = 1;
      if (in.environmentUsed && in.environmentFromTextureAlpha)
      {
         m.environmentMode = 1;
         m.environmentUnit = 1;
         next = 2;
      }
      else if (in.environmentUsed && u >= 4)
      {
         // The unit order matters: the reflectance unit leaves the blend factor in the alpha, the
         // environment unit blends by it, and the base alpha unit then replaces it.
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
         // This mode has no fade term, so it is kept for a detail alpha above 0.99. Values over
         // 0.9 and up to 0.99 match neither single-pass mode and take the fallback.
         m.materialMode = 5;
         m.detailUnit = next;
      }
      else if (in.detailAlpha <= 0.9f && u >= next + 2)
      {
         m.materialMode = 6;
         m.detailUnit = 0;
         m.baseUnit = 1;
         // The detail map takes unit 0, so the units already assigned move up by one. With
         // environment mode 1 and four units, next is 2: detail 0, base 1, environment 2, colour
         // 3.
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

void TSRenderState::pointTexCoords(const void* tverts) const
{
   // With only unit 0 in use the client unit is never switched, so one pointer call is enough.
   if (modes.baseUnit == 0 && highestUnit(modes) == 0)
   {
      glTexCoordPointer(2, GL_FLOAT, 0, tverts);
      return;
   }
   eachCoordUnit(modes, [&](S32 unit) {
      clientUnit(unit);
      glTexCoordPointer(2, GL_FLOAT, 0, tverts);
   });
   // Client unit 0 is selected again so that later array calls do not land on the last unit
   // visited.
   clientUnit(0);
}

void tsSetUpStages()
{
   const TSRenderModes& m = gTSRender.modes;
   if (highestUnit(m) == 0)
      return;
   eachCoordUnit(m, [](S32 unit) {
      clientUnit(unit);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
   });
   clientUnit(0);

   const Arg texColour{GL_TEXTURE, GL_SRC_COLOR}, texAlpha{GL_TEXTURE, GL_SRC_ALPHA};
   const Arg prevColour{Previous, GL_SRC_COLOR}, prevAlpha{Previous, GL_SRC_ALPHA};
   const Arg primColour{PrimaryColour, GL_SRC_COLOR}, primAlpha{PrimaryColour, GL_SRC_ALPHA};
   if (m.environmentUnit >= 0)
   {
      // Environment over what came before, by the alpha that came before.
      tsActiveUnit(m.environmentUnit);
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, gTSRender.environmentTexture);
      sphereMap(true);
      combine(Interpolate, {texColour, prevColour, prevAlpha}, GL_REPLACE, {prevAlpha});
   }
   if (m.reflectanceUnit >= 0)
   {
      // The reflectance map's alpha becomes the blend factor of the next unit.
      tsActiveUnit(m.reflectanceUnit);
      combine(GL_REPLACE, {prevColour}, GL_MODULATE, {texAlpha, primAlpha});
   }
   if (m.baseAlphaUnit >= 0)
   {
      // The base texture again, to give the fragment its own alpha back.
      tsActiveUnit(m.baseAlphaUnit);
      combine(GL_REPLACE, {prevColour}, GL_MODULATE, {texAlpha, primAlpha});
   }
   if (m.materialMode == 5)
   {
      // Doubling lets the detail map brighten as well as darken: over a colour of 0.4, a texel of
      // 0.5 gives 0.4, one of 0.75 gives 0.6 and one of 0.25 gives 0.2.
      tsActiveUnit(m.detailUnit);
      combine(GL_MODULATE, {prevColour, texColour}, GL_REPLACE, {prevAlpha}, 2.0f);
   }
   else if (m.materialMode == 6)
   {
      // The detail map leans toward mid grey (which the doubled modulate
      // leaves unchanged) as the detail alpha falls.
      tsActiveUnit(m.detailUnit);
      // The constant's alpha is the interpolation weight. With a detail alpha of 0.5, a texel of
      // 0.8 becomes 0.8 * 0.5 + 0.5 * 0.5 = 0.65, and a base colour of 0.4 then comes out as 2 *
      // 0.65 * 0.4 = 0.52.
      const F32 grey[4] = {0.5f, 0.5f, 0.5f, m.detailAlpha};
      glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, grey);
      combine(Interpolate, {texColour, {Constant, GL_SRC_COLOR}, {Constant, GL_SRC_ALPHA}}, GL_REPLACE, {primAlpha});
      tsActiveUnit(m.baseUnit);
      combine(GL_MODULATE, {texColour, prevColour}, GL_MODULATE, {texAlpha, prevAlpha}, 2.0f);
      // The two units before this one take only the alpha of the lit colour, so its rgb has to be
      // multiplied in here.
      tsActiveUnit(m.colourUnit);
      glEnable(GL_TEXTURE_2D);
      combine(GL_MODULATE, {prevColour, primColour}, GL_REPLACE, {prevAlpha});
   }
   tsActiveUnit(m.baseUnit);
}

void tsRestoreStages()
{
   const TSRenderModes& m = gTSRender.modes;
   const S32 top = highestUnit(m);
   if (top == 0)
      return;
   // Counting down leaves unit 0 selected on both the server and the client side when the loop
   // ends.
   for (S32 unit = top; unit >= 0; --unit)
   {
      tsActiveUnit(unit);
      if (unit > 0)
         glDisable(GL_TEXTURE_2D);
      sphereMap(false);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
      glTexEnvf(GL_TEXTURE_ENV, RGBScale, 1.0f);
      // Each unit has its own texture matrix, so it is reset inside the loop. The matrix mode goes
      // back to modelview at once, so that later matrix calls do not change a texture matrix.
      glMatrixMode(GL_TEXTURE);
      glLoadIdentity();
      glMatrixMode(GL_MODELVIEW);
      clientUnit(unit);
      if (unit > 0)
         glDisableClientState(GL_TEXTURE_COORD_ARRAY);
   }
   // The extra passes draw with unit 0 and the mesh's coordinates.
   glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void tsBeginEnvironmentPass()
{
   tsActiveUnit(1);
   glEnable(GL_TEXTURE_2D);
   glBindTexture(GL_TEXTURE_2D, gTSRender.environmentTexture);
   sphereMap(true);
   // An opaque environment texel replaces the colour; the alpha (reflection
   // amount times environment alpha times the reflectance map's) blends.
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
   // Unit 0 is set up second so that it is the active one when the pass starts drawing.
   tsActiveUnit(0);
   glEnable(GL_TEXTURE_2D);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void tsEndEnvironmentPass()
{
   // Undoes unit 1 only, while it is active, and then hands control back to unit 0. Generation
   // left on would override the coordinates of whatever uses that unit next.
   tsActiveUnit(1);
   glDisable(GL_TEXTURE_2D);
   sphereMap(false);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   tsActiveUnit(0);
}
