// tsShapeRender.cpp -- drawing shape instances: detail fading, the per-detail pass, material state and mesh drawing through GL arrays.
#include "shapes3d/tsShapeInstance.h"

#include "dgl/gl/glEntryPoints.h"
#include "dgl/textureManager.h"
#include "shapes3d/tsBillboard.h"
#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsMesh.h"
#include "shapes3d/tsRenderState.h"

#include <cmath>

// Draws a shape instance with fixed-function OpenGL, cross-fading neighbouring detail levels and
// laying extra texture passes over the first. TSShapeInstance::render works out the fade and calls
// renderDetail for one or two levels; renderDetail picks the texture modes, sets up GL and visits
// each visible mesh under its node's matrix. In the first pass the meshes point GL at their arrays
// and ask setMaterial for state before drawing each primitive. They all share gTSRender, which
// renderDetail fills before the first mesh and resets at the end, so meshes have to be drawn
// inside that span.
TSRenderState gTSRender;

namespace
{
   constexpr GLenum DepthFunc = 0x0B74;  // GL_DEPTH_FUNC
}

namespace
{
   // Multiplies onto the current matrix rather than replacing it, so the caller's transform stays
   // in effect. GL stores matrices by column, hence the transposed copy.
   void loadMatrix(const MatrixF& m)
   {
      MatrixF t = m;
      t.transpose();
      glMultMatrixf(t.data());
   }

   /// The current modelview in the engine's row-major layout.
   MatrixF currentModelview()
   {
      MatrixF m;
      glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
      m.transpose();
      return m;
   }
}

// Remembers the last material word so that a run of primitives with the same material skips all
// the state calls. The blend choice also depends on alpha, which the early return does not look
// at, so code that changes alpha must reset currentMaterial as well.
void TSRenderState::setMaterial(U32 matWord, TSMaterialList* materials)
{
   // The top three bits, which include the primitive type, are left out: 0x40000005 and 0x80000005
   // both compare as 5 and share their state.
   if ((matWord & 0x1FFFFFFFu) == (currentMaterial & 0x1FFFFFFFu))
      return;
   currentMaterial = matWord;
   if ((matWord & TSMesh::Primitive::NoMaterial) || !materials)
   {
      if (modes.detailUnit >= 0)
      {
         tsBindOnUnit(modes.detailUnit, TextureHandle());
         tsActiveUnit(modes.baseUnit);
      }
      glDisable(GL_TEXTURE_2D);
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
      return;
   }
   const U32 index = matWord & TSMesh::Primitive::MaterialMask;
   const U32 flags = materials->getFlags(index);
   currentFlags = flags;
   const TextureHandle& own = materials->getMaterial(index);
   const TextureHandle& texture =
      overrideOn && overrideTexture && !(flags & TSMaterialList::Translucent) ? *overrideTexture : own;

   // The extra units first, so that the base unit is left active.
   if (modes.environmentMode == 1)
   {
      tsActiveUnit(modes.environmentUnit);
      if (flags & TSMaterialList::NeverEnvMap)
         glDisable(GL_TEXTURE_2D);
      else
         glEnable(GL_TEXTURE_2D);
   }
   if (modes.environmentMode == 2)
   {
      tsBindOnUnit(modes.reflectanceUnit, materials->getReflectanceMap(index));
      tsBindOnUnit(modes.baseAlphaUnit, texture);
   }
   if (modes.detailUnit >= 0)
   {
      tsBindOnUnit(modes.detailUnit, materials->getDetailMap(index));
      const F32 scale = materials->getDetailScale(index);
      // With a scale of 4, texture coordinate 0.5 becomes 2.0, so the detail map repeats more
      // often. The texture matrix belongs to the active unit, so this must come before the switch
      // to the base unit.
      glMatrixMode(GL_TEXTURE);
      glLoadIdentity();
      glScalef(scale, scale, scale);
      glMatrixMode(GL_MODELVIEW);
   }
   if (modes.colourUnit >= 0)
      tsBindOnUnit(modes.colourUnit, texture);
   tsActiveUnit(modes.baseUnit);

   glEnable(GL_TEXTURE_2D);
   glBindTexture(GL_TEXTURE_2D, texture.getGLName());

   // Additive gives dst + src * alpha; subtractive gives dst * (1 - src), so a source of 0.25
   // leaves 0.75 of what was there. Opaque materials blend too while alpha is below 1. Blended
   // surfaces write no depth, so they cannot hide what is drawn behind them later.
   if ((flags & TSMaterialList::Translucent) || alpha < 1.0f)
   {
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
      if (flags & TSMaterialList::Additive)
         glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      else if (flags & TSMaterialList::Subtractive)
         glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
      else
         glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   }
   else
   {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
   }
   if (flags & TSMaterialList::SelfIlluminating)
      glDisable(GL_LIGHTING);
   else if (lightingWasOn)
      glEnable(GL_LIGHTING);
   // Wrap modes belong to the bound texture object, so these calls must follow the bind on the
   // base unit.
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, (flags & TSMaterialList::SWrap) ? GL_REPEAT : GL_CLAMP);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, (flags & TSMaterialList::TWrap) ? GL_REPEAT : GL_CLAMP);
}

// ---------------------------------------------------------------------------
// Meshes

void TSMesh::drawPrimitives(U32 vertexStart, U32 tvertStart, S32 first, S32 end, TSMaterialList* materials)
{
   glVertexPointer(3, GL_FLOAT, 0, verts.address + vertexStart);
   glNormalPointer(GL_FLOAT, 0, norms.address + vertexStart);
   gTSRender.pointTexCoords(tvertStart < tverts.size ? tverts.address + tvertStart : tverts.address);
   // A lock lets the driver reuse transformed vertices between draw calls, which pays off only if
   // more than one follows. The array pointers must be set before it and left alone until the
   // unlock.
   const bool lock = gGLState.suppLockedArrays && end - first > 1;
   if (lock)
      glLockArraysEXT(0, vertsPerFrame);
   for (S32 i = first; i < end; ++i)
   {
      const Primitive& p = primitives[U32(i)];
      gTSRender.setMaterial(p.matIndex, materials);
      // The top two bits are an offset from GL_TRIANGLES (4): 0 is a triangle list, 1 gives 5,
      // GL_TRIANGLE_STRIP, and 2 gives 6, GL_TRIANGLE_FAN.
      const GLenum mode = GL_TRIANGLES + ((p.matIndex & Primitive::TypeMask) >> 30);
      glDrawElements(mode, p.numElements, GL_UNSIGNED_SHORT, indices.address() + p.start);
   }
   if (lock)
      glUnlockArraysEXT();
}

namespace
{
   /// A billboard replaces the rotation of the modelview (kept on the caller's push).
   void applyBillboard(U32 flags)
   {
      MatrixF m = currentModelview();
      if (flags & TSMesh::BillboardZAxis)
      {
         // Keeps the mesh's own z axis in eye space and rebuilds the other two around it. For z =
         // (0, 0, 1) the helper is (0, 1, 0), giving x = (1, 0, 0) and y = (0, 1, 0). When z is
         // nearly along y the helper switches to x, as the cross product of parallel vectors is
         // zero and cannot be normalized.
         Point3F z = m.getColumn(2);
         z.normalize();
         const Point3F helper = std::fabs(z.y) >= 0.99f ? Point3F(1, 0, 0) : Point3F(0, 1, 0);
         Point3F x = mathCross(helper, z);
         x.normalize();
         Point3F y = mathCross(z, x);
         m.setColumn(0, x);
         m.setColumn(1, y);
         m.setColumn(2, z);
      }
      else
      {
         m.setColumn(0, Point3F(1, 0, 0));
         m.setColumn(1, Point3F(0, 1, 0));
         m.setColumn(2, Point3F(0, 0, 1));
      }
      MatrixF gl = m;
      gl.transpose();
      glLoadMatrixf(gl.data());
      // The unit axes set above removed any scale from the matrix, so it is applied again.
      if (gTSRender.scaled)
         glScalef(gTSRender.scale, gTSRender.scale, gTSRender.scale);
   }
}

void TSMesh::render(S32 frame, S32 matFrame, TSMaterialList* materials)
{
   if (vertsPerFrame <= 0 || primitives.empty() || U32(vertsPerFrame) > verts.size)
      return;
   if (flags & Billboard)
      applyBillboard(flags);
   // These buffers carry the saved vertices from morphMerge to restoreMerge, which must bracket
   // the draw. Being static, they are shared by all meshes, so this method must not run on two
   // threads at once.
   static Vector<Point3F> savedVerts, savedNorms;
   const bool morph = !mergeIndices.empty() && gTSRender.intraDetail < 1.0f;
   if (morph)
      morphMerge(frame, gTSRender.intraDetail, savedVerts, savedNorms);
   drawPrimitives(frameStart(frame), matFrameStart(matFrame), 0, S32(primitives.size()), materials);
   if (morph)
      restoreMerge(frame, savedVerts, savedNorms);
}

// Relies on the blend, colour and texture environment that renderDetail has set for the pass. It
// binds textures directly because setMaterial would overwrite that state.
void TSMesh::renderDetailMap(S32 frame, S32 matFrame, TSMaterialList* materials)
{
   if (!materials || vertsPerFrame <= 0 || U32(vertsPerFrame) > verts.size)
      return;
   const U32 vertexStart = getMeshType() == SkinMeshType ? 0 : frameStart(frame);
   glVertexPointer(3, GL_FLOAT, 0, verts.address + vertexStart);
   glTexCoordPointer(2, GL_FLOAT, 0, tverts.address + matFrameStart(matFrame));
   for (const Primitive& p : primitives)
   {
      if (p.matIndex & Primitive::NoMaterial)
         continue;
      const U32 index = p.matIndex & Primitive::MaterialMask;
      const TextureHandle& detail = materials->getDetailMap(index);
      if (detail.isNull())
         continue;
      glBindTexture(GL_TEXTURE_2D, detail.getGLName());
      glMatrixMode(GL_TEXTURE);
      glLoadIdentity();
      const F32 scale = materials->getDetailScale(index);
      glScalef(scale, scale, scale);
      glMatrixMode(GL_MODELVIEW);
      glDrawElements(GL_TRIANGLES + ((p.matIndex & Primitive::TypeMask) >> 30), p.numElements, GL_UNSIGNED_SHORT,
                     indices.address() + p.start);
   }
   glMatrixMode(GL_TEXTURE);
   glLoadIdentity();
   glMatrixMode(GL_MODELVIEW);
}

void TSMesh::renderEnvironmentMap(S32 frame, S32 matFrame, TSMaterialList* materials, F32 envAlpha)
{
   if (!materials || vertsPerFrame <= 0 || U32(vertsPerFrame) > verts.size)
      return;
   const U32 vertexStart = getMeshType() == SkinMeshType ? 0 : frameStart(frame);
   glVertexPointer(3, GL_FLOAT, 0, verts.address + vertexStart);
   glNormalPointer(GL_FLOAT, 0, norms.address + vertexStart);
   glTexCoordPointer(2, GL_FLOAT, 0, tverts.address + matFrameStart(matFrame));
   for (const Primitive& p : primitives)
   {
      if (p.matIndex & Primitive::NoMaterial)
         continue;
      const U32 index = p.matIndex & Primitive::MaterialMask;
      if (materials->getFlags(index) & (TSMaterialList::NeverEnvMap | TSMaterialList::AnyMap))
         continue;
      // The reflectance map's alpha scales the reflection (texture 0 when missing).
      glBindTexture(GL_TEXTURE_2D, materials->getReflectanceMap(index).getGLName());
      glColor4f(1.0f, 1.0f, 1.0f, materials->getReflectionAmount(index) * envAlpha);
      glDrawElements(GL_TRIANGLES + ((p.matIndex & Primitive::TypeMask) >> 30), p.numElements, GL_UNSIGNED_SHORT,
                     indices.address() + p.start);
   }
}

// Skinning must come before the draw, and the extra passes reuse its result from the start of the
// vertex array instead of skinning again. Without node transforms nothing is drawn.
void TSSkinMesh::render(S32 frame, S32 matFrame, TSMaterialList* materials)
{
   if (!gTSRender.nodeTransforms || vertsPerFrame <= 0)
      return;
   updateSkin(*gTSRender.nodeTransforms);
   // The skinned vertices are the one frame drawn.
   TSMesh::render(0, matFrame, materials);
}

void TSSortedMesh::render(S32 frame, S32 matFrame, TSMaterialList* materials)
{
   if (clusters.empty() || startCluster.empty())
      return;
   const U32 f = frame >= 0 && U32(frame) < firstVerts.size() ? U32(frame) : 0;
   const U32 mf = matFrame >= 0 && U32(matFrame) < firstTVerts.size() ? U32(matFrame) : 0;
   // The inverse modelview maps the eye's origin into mesh space, so its position is the viewpoint
   // from which clusterOrder sorts the clusters.
   MatrixF inverse = currentModelview();
   inverse.inverse();
   Vector<S32> order;
   clusterOrder(S32(f), inverse.getPosition(), order);
   if (alwaysWriteDepth)
      glDepthMask(GL_TRUE);
   glVertexPointer(3, GL_FLOAT, 0, verts.address + firstVerts[f]);
   glNormalPointer(GL_FLOAT, 0, norms.address + firstVerts[f]);
   gTSRender.pointTexCoords(tverts.address + (mf < firstTVerts.size() ? firstTVerts[mf] : 0));
   for (S32 c : order)
   {
      const Cluster& cl = clusters[U32(c)];
      for (S32 i = cl.startPrimitive; i < cl.endPrimitive; ++i)
      {
         const Primitive& p = primitives[U32(i)];
         const U32 before = gTSRender.currentMaterial;
         gTSRender.setMaterial(p.matIndex, materials);
         // setMaterial turns depth writes off for blended materials, so they are turned on again
         // after each change. If currentMaterial is unchanged, it returned early and left the mask
         // alone.
         if (alwaysWriteDepth && before != gTSRender.currentMaterial)
            glDepthMask(GL_TRUE);
         glDrawElements(GL_TRIANGLES + ((p.matIndex & Primitive::TypeMask) >> 30), p.numElements, GL_UNSIGNED_SHORT,
                        indices.address() + p.start);
      }
   }
   if (alwaysWriteDepth && (gTSRender.currentFlags & 0x4))
      glDepthMask(GL_FALSE);
}

// ---------------------------------------------------------------------------
// The instance

void TSShapeInstance::render(F32 scale)
{
   if (!mShape || mCurrentDetail < 0 || U32(mCurrentDetail) >= mShape->details.size())
      return;
   const S32 d = mCurrentDetail;
   const F32 in = mShape->alphaIn[U32(d)], out = mShape->alphaOut[U32(d)], f = mIntraDetail;
   const bool wasTranslucent = translucent;
   const F32 wasOpacity = opacity;
   const F32 a = translucent ? opacity : 1.0f;
   const bool nextDrawn = U32(d + 1) < mShape->details.size() && mShape->details[U32(d + 1)].size > 0.0f;
   gGLState.primMode = 3;
   // With in = out = 0.25, f = 0.6 draws this level alone. At f = 0.4 the next level comes in at
   // (0.5 - 0.4) / 0.25 = 0.4 of the opacity under this one at full. At f = 0.1 the next level is
   // full and this one has faded to 0.1 / 0.25 = 0.4. One of the two is thus at full opacity
   // throughout, so the background does not show through the change. The middle case implies in >
   // 0, so its division is valid.
   if (f > in + out)
      renderDetail(d, f, scale);
   else if (f > out)
   {
      if (nextDrawn)
      {
         setAlpha(a * (in + out - f) / in);
         renderDetail(d + 1, 0.0f, scale);
      }
      setAlpha(a);
      renderDetail(d, f, scale);
   }
   else
   {
      if (nextDrawn)
      {
         setAlpha(a);
         renderDetail(d + 1, 0.0f, scale);
      }
      setAlpha(out > 0.0f ? a * f / out : a);
      renderDetail(d, f, scale);
   }
   translucent = wasTranslucent;
   opacity = wasOpacity;
   gGLState.primMode = 0;
}

// Works in a fixed order: material slots, mode choice, GL state, first mesh pass, detail and
// environment passes, then cleanup. A level with a negative subShapeNum goes to its billboard
// instead of the mesh passes.
void TSShapeInstance::renderDetail(S32 d, F32 f, F32 scale)
{
   if (!mShape || d < 0 || U32(d) >= mShape->details.size())
      return;
   const TSShape::Detail& detail = mShape->details[U32(d)];
   const F32 alpha = translucent ? opacity : 1.0f;
   if (detail.subShapeNum < 0)
   {
      if (U32(d) < mShape->billboardDetails.size() && mShape->billboardDetails[U32(d)] && OpenGLBinding::isLoaded())
         mShape->billboardDetails[U32(d)]->render(*this, alpha);
      return;
   }
   // Animated lists show their chosen frame in the slot they animate.
   if (mMaterialList)
      for (const IflMaterialInstance& ifl : iflMaterials)
         if (ifl.iflMaterial->numFrames > 0)
            mMaterialList->copyMaterial(U32(ifl.iflMaterial->materialSlot),
                                        U32(ifl.iflMaterial->firstFrame + std::max(0, ifl.frame)));
   if (!OpenGLBinding::isLoaded())
      return;

   // The modes: which texture stages the GL state offers for the
   // environment map and the detail maps of this detail level.
   const S32 envLimit = mShape->skinsAreObjects ? mShape->smallestVisibleDetail / 2 : environmentMapMaxDetail;
   TSRenderModeInputs choice;
   choice.environmentUsed =
      d <= envLimit && environmentMapEnabled && !environmentMap.isNull() && environmentAmount > 0.01f;
   choice.environmentFromTextureAlpha = environmentFromTextureAlpha;
   choice.environmentSeparatePass = environmentSeparatePass;
   choice.detailMapsAllowed = d <= maxDetailMapDetail && mMaterialList;
   choice.detailMapsWanted = detailMapsWanted;
   // Detail maps fade out over the lower half of the last level that may use them: f = 0.25 gives
   // 0.5. The environment map does the same at its own limit, so neither vanishes abruptly at the
   // next level.
   choice.detailAlpha = d < maxDetailMapDetail || f > 0.5f ? 1.0f : 2.0f * f;
   choice.environmentAlpha = (d < envLimit || f > 0.5f ? 1.0f : 2.0f * f) * environmentAmount;
   choice.multitexture = gGLState.suppARBMultitexture;
   choice.combine = gGLState.suppTextureEnvCombine;
   choice.textureUnits = gGLState.maxTextureUnits;

   gTSRender = TSRenderState();
   gTSRender.nodeTransforms = &nodeTransforms;
   gTSRender.intraDetail = f;
   gTSRender.scaled = scaled;
   gTSRender.scale = renderScale;
   gTSRender.alpha = alpha;
   gTSRender.overrideOn = overrideTextureEnabled;
   gTSRender.overrideTexture = &overrideTexture;
   gTSRender.lightingWasOn = glIsEnabled(GL_LIGHTING);
   gTSRender.modes = tsChooseRenderModes(choice);
   gTSRender.environmentTexture = environmentMap.getGLName();
   // This refers into gTSRender, and the colour lambda and extra passes read through it, so
   // gTSRender must not be reset before they are done.
   const TSRenderModes& modes = gTSRender.modes;

   glEnable(GL_CULL_FACE);
   glFrontFace(GL_CW);
   glEnableClientState(GL_VERTEX_ARRAY);
   glEnableClientState(GL_NORMAL_ARRAY);
   glEnableClientState(GL_TEXTURE_COORD_ARRAY);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   glDisable(GL_BLEND);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   glDepthMask(GL_TRUE);
   glDisable(GL_TEXTURE_2D);
   const auto setColour = [&modes](F32 a) {
      const F32 colour[4] = {1.0f, 1.0f, 1.0f, a * modes.environmentAlpha};
      glColor4fv(colour);
      glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, colour);
   };
   setColour(alpha);
   tsSetUpStages();

   const S32 ss = detail.subShapeNum;
   const S32 first = mShape->subShapeFirstObject[U32(ss)];
   const S32 end = first + mShape->subShapeNumObjects[U32(ss)];
   // Each drawn mesh object under its node's transform (and the uniform scale).
   const auto eachMesh = [&](auto draw) {
      for (S32 o = first; o < end; ++o)
      {
         MeshObjectInstance& inst = meshObjects[U32(o)];
         TSMesh* mesh = inst.getMesh(*mShape, detail.objectDetailNum);
         if (inst.visible <= 0.01f || !mesh)
            continue;
         glPushMatrix();
         if (inst.nodeIndex >= 0)
            loadMatrix(nodeTransforms[U32(inst.nodeIndex)]);
         // Applied last, the scale acts on the vertices first and leaves the node's translation
         // alone: with scale 2 and a node at x = 10, a vertex at x = 1 lands at 12, not 22.
         if (scaled)
            glScalef(renderScale, renderScale, renderScale);
         draw(inst, mesh);
         glPopMatrix();
      }
   };
   eachMesh([&](MeshObjectInstance& inst, TSMesh* mesh) {
      const bool fading = inst.visible <= 0.99f;
      if (fading)
      {
         gTSRender.alpha = alpha * inst.visible;
         gTSRender.currentMaterial = TSMesh::Primitive::NoMaterial;  // blending is chosen again
         setColour(gTSRender.alpha);
      }
      mesh->render(inst.frame, inst.matFrame, mMaterialList);
      if (fading)
      {
         gTSRender.alpha = alpha;
         // Without this reset, a following mesh with the same material word would keep the faded
         // mesh's blend state.
         gTSRender.currentMaterial = TSMesh::Primitive::NoMaterial;
         setColour(alpha);
      }
   });
   tsRestoreStages();

   // The extra passes: detail maps blended over what was drawn (material
   // mode 7), the environment map in a pass of its own (environment mode 3).
   GLint depthFunc = GL_LEQUAL;
   // Saved because the extra passes change it. They redraw the same geometry, so equal depths have
   // to pass.
   glGetIntegerv(DepthFunc, &depthFunc);
   if (modes.materialMode == 7)
   {
      // A faded detail map leans toward mid grey, which the blend leaves unchanged.
      const F32 detailAlpha = modes.detailAlpha;
      // GL_BLEND computes colour * (1 - texel) + envColour * texel. At detailAlpha 1 that is the
      // texel itself, at 0 it is 0.5 everywhere, and at 0.5 a texel of 1 gives 0.75. The blend
      // function then yields 2 * src * dst, so 0.5 leaves the pixel as it was and 0.75 brightens
      // it by half.
      const F32 envColour[4] = {0.5f + 0.5f * detailAlpha, 0.5f + 0.5f * detailAlpha, 0.5f + 0.5f * detailAlpha, 1.0f};
      glEnable(GL_TEXTURE_2D);
      glEnable(GL_BLEND);
      glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
      glDepthMask(GL_TRUE);
      glDepthFunc(GL_LEQUAL);
      glDisable(GL_LIGHTING);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
      glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, envColour);
      glColor4f(0.5f * (1.0f - detailAlpha), 0.5f * (1.0f - detailAlpha), 0.5f * (1.0f - detailAlpha), 1.0f);
      eachMesh([&](MeshObjectInstance& inst, TSMesh* mesh) { mesh->renderDetailMap(inst.frame, inst.matFrame, mMaterialList); });
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   }
   if (modes.environmentMode == 3 && mMaterialList)
   {
      tsBeginEnvironmentPass();
      glDepthFunc(GL_LEQUAL);
      eachMesh([&](MeshObjectInstance& inst, TSMesh* mesh) {
         mesh->renderEnvironmentMap(inst.frame, inst.matFrame, mMaterialList, modes.environmentAlpha);
      });
      tsEndEnvironmentPass();
   }
   glDepthFunc(GLenum(depthFunc));

   glDisableClientState(GL_VERTEX_ARRAY);
   glDisableClientState(GL_NORMAL_ARRAY);
   glDisableClientState(GL_TEXTURE_COORD_ARRAY);
   glDisable(GL_TEXTURE_2D);
   glDisable(GL_BLEND);
   glDisable(GL_CULL_FACE);
   glDepthMask(GL_TRUE);
   // setMaterial and the detail pass can turn lighting off, so the caller's setting is put back.
   if (gTSRender.lightingWasOn)
      glEnable(GL_LIGHTING);
   else
      glDisable(GL_LIGHTING);
   // Drops the pointers to this instance's transforms and override texture, which must not be used
   // after the call.
   gTSRender = TSRenderState();
}
