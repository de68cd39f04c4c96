// tsShapeRender.cpp -- drawing shape instances: detail fading, the per-detail pass, material state and mesh drawing through GL arrays.
#include "shapes3d/tsShapeInstance.h"

#include "dgl/dgl.h"
#include "dgl/dglMatrixStack.h"
#include "dgl/dglRenderState.h"
#include "dgl/dglTextureState.h"
#include "dgl/dglVertexArrays.h"
#include "dgl/textureManager.h"
#include "shapes3d/tsBillboard.h"
#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsMesh.h"
#include "shapes3d/tsRenderState.h"

#include <cmath>

TSRenderState gTSRender;

namespace
{
   void loadMatrix(const MatrixF& m)
   {
      MatrixF t = m;
      dglMultMatrix(&t);
   }

   /// The current modelview in the engine's row-major layout.
   MatrixF currentModelview()
   {
      MatrixF m;
      dglGetModelview(&m);
      return m;
   }

   /// The primitive type a mesh primitive's material word names.
   DglPrimitive primitiveType(U32 matIndex)
   {
      return DglPrimitive(U32(DglPrimitive::Triangles) + ((matIndex & TSMesh::Primitive::TypeMask) >> 30));
   }

   /// The texture matrix scaled uniformly (1: the identity).
   void scaleTextureMatrix(F32 scale, bool apply)
   {
      dglSetMatrixMode(DglMatrixMode::Texture);
      dglLoadIdentity();
      if (apply)
         dglScale(scale, scale, scale);
      dglSetMatrixMode(DglMatrixMode::Modelview);
   }
}

void TSRenderState::setMaterial(U32 matWord, TSMaterialList* materials)
{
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
      dglDisable(DglCapability::Texture2D);
      dglDisable(DglCapability::Blend);
      dglSetDepthWrite(true);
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
      dglSetEnabled(DglCapability::Texture2D, !(flags & TSMaterialList::NeverEnvMap));
   }
   if (modes.environmentMode == 2)
   {
      tsBindOnUnit(modes.reflectanceUnit, materials->getReflectanceMap(index));
      tsBindOnUnit(modes.baseAlphaUnit, texture);
   }
   if (modes.detailUnit >= 0)
   {
      tsBindOnUnit(modes.detailUnit, materials->getDetailMap(index));
      scaleTextureMatrix(materials->getDetailScale(index), true);
   }
   if (modes.colourUnit >= 0)
      tsBindOnUnit(modes.colourUnit, texture);
   tsActiveUnit(modes.baseUnit);

   dglEnable(DglCapability::Texture2D);
   dglBindTexture(texture.getGLName());

   if ((flags & TSMaterialList::Translucent) || alpha < 1.0f)
   {
      dglEnable(DglCapability::Blend);
      dglSetDepthWrite(false);
      if (flags & TSMaterialList::Additive)
         dglSetBlendFunc(DglBlendFactor::SrcAlpha, DglBlendFactor::One);
      else if (flags & TSMaterialList::Subtractive)
         dglSetBlendFunc(DglBlendFactor::Zero, DglBlendFactor::OneMinusSrcColor);
      else
         dglSetBlendFunc(DglBlendFactor::SrcAlpha, DglBlendFactor::OneMinusSrcAlpha);
   }
   else
   {
      dglDisable(DglCapability::Blend);
      dglSetDepthWrite(true);
   }
   if (flags & TSMaterialList::SelfIlluminating)
      dglDisable(DglCapability::Lighting);
   else if (lightingWasOn)
      dglEnable(DglCapability::Lighting);
   dglSetTextureWrap((flags & TSMaterialList::SWrap) ? DglTextureWrap::Repeat : DglTextureWrap::Clamp,
                     (flags & TSMaterialList::TWrap) ? DglTextureWrap::Repeat : DglTextureWrap::Clamp);
}

// ---------------------------------------------------------------------------
// Meshes

void TSMesh::drawPrimitives(U32 vertexStart, U32 tvertStart, S32 first, S32 end, TSMaterialList* materials)
{
   dglSetVertexArray(verts.address + vertexStart);
   dglSetNormalArray(norms.address + vertexStart);
   gTSRender.pointTexCoords(tvertStart < tverts.size ? tverts.address + tvertStart : tverts.address);
   const bool lock = dglIsCompiledVertexArraySupported() && end - first > 1;
   if (lock)
      dglLockArrays(U32(vertsPerFrame));
   for (S32 i = first; i < end; ++i)
   {
      const Primitive& p = primitives[U32(i)];
      gTSRender.setMaterial(p.matIndex, materials);
      dglDrawIndexed(primitiveType(p.matIndex), indices.address() + p.start, U32(p.numElements));
   }
   if (lock)
      dglUnlockArrays();
}

namespace
{
   /// A billboard replaces the rotation of the modelview (kept on the caller's push).
   void applyBillboard(U32 flags)
   {
      MatrixF m = currentModelview();
      if (flags & TSMesh::BillboardZAxis)
      {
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
      dglLoadMatrix(&m);
      if (gTSRender.scaled)
         dglScale(gTSRender.scale, gTSRender.scale, gTSRender.scale);
   }
}

void TSMesh::render(S32 frame, S32 matFrame, TSMaterialList* materials)
{
   if (vertsPerFrame <= 0 || primitives.empty() || U32(vertsPerFrame) > verts.size)
      return;
   if (flags & Billboard)
      applyBillboard(flags);
   static Vector<Point3F> savedVerts, savedNorms;
   const bool morph = !mergeIndices.empty() && gTSRender.intraDetail < 1.0f;
   if (morph)
      morphMerge(frame, gTSRender.intraDetail, savedVerts, savedNorms);
   drawPrimitives(frameStart(frame), matFrameStart(matFrame), 0, S32(primitives.size()), materials);
   if (morph)
      restoreMerge(frame, savedVerts, savedNorms);
}

void TSMesh::renderDetailMap(S32 frame, S32 matFrame, TSMaterialList* materials)
{
   if (!materials || vertsPerFrame <= 0 || U32(vertsPerFrame) > verts.size)
      return;
   const U32 vertexStart = getMeshType() == SkinMeshType ? 0 : frameStart(frame);
   dglSetVertexArray(verts.address + vertexStart);
   dglSetTexCoordArray(tverts.address + matFrameStart(matFrame));
   for (const Primitive& p : primitives)
   {
      if (p.matIndex & Primitive::NoMaterial)
         continue;
      const U32 index = p.matIndex & Primitive::MaterialMask;
      const TextureHandle& detail = materials->getDetailMap(index);
      if (detail.isNull())
         continue;
      dglBindTexture(detail.getGLName());
      scaleTextureMatrix(materials->getDetailScale(index), true);
      dglDrawIndexed(primitiveType(p.matIndex), indices.address() + p.start, U32(p.numElements));
   }
   scaleTextureMatrix(1.0f, false);
}

void TSMesh::renderEnvironmentMap(S32 frame, S32 matFrame, TSMaterialList* materials, F32 envAlpha)
{
   if (!materials || vertsPerFrame <= 0 || U32(vertsPerFrame) > verts.size)
      return;
   const U32 vertexStart = getMeshType() == SkinMeshType ? 0 : frameStart(frame);
   dglSetVertexArray(verts.address + vertexStart);
   dglSetNormalArray(norms.address + vertexStart);
   dglSetTexCoordArray(tverts.address + matFrameStart(matFrame));
   for (const Primitive& p : primitives)
   {
      if (p.matIndex & Primitive::NoMaterial)
         continue;
      const U32 index = p.matIndex & Primitive::MaterialMask;
      if (materials->getFlags(index) & (TSMaterialList::NeverEnvMap | TSMaterialList::AnyMap))
         continue;
      // The reflectance map's alpha scales the reflection (texture 0 when missing).
      dglBindTexture(materials->getReflectanceMap(index).getGLName());
      dglSetColor(ColorF(1.0f, 1.0f, 1.0f, materials->getReflectionAmount(index) * envAlpha));
      dglDrawIndexed(primitiveType(p.matIndex), indices.address() + p.start, U32(p.numElements));
   }
}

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
   MatrixF inverse = currentModelview();
   inverse.inverse();
   Vector<S32> order;
   clusterOrder(S32(f), inverse.getPosition(), order);
   if (alwaysWriteDepth)
      dglSetDepthWrite(true);
   dglSetVertexArray(verts.address + firstVerts[f]);
   dglSetNormalArray(norms.address + firstVerts[f]);
   gTSRender.pointTexCoords(tverts.address + (mf < firstTVerts.size() ? firstTVerts[mf] : 0));
   for (S32 c : order)
   {
      const Cluster& cl = clusters[U32(c)];
      for (S32 i = cl.startPrimitive; i < cl.endPrimitive; ++i)
      {
         const Primitive& p = primitives[U32(i)];
         const U32 before = gTSRender.currentMaterial;
         gTSRender.setMaterial(p.matIndex, materials);
         if (alwaysWriteDepth && before != gTSRender.currentMaterial)
            dglSetDepthWrite(true);
         dglDrawIndexed(primitiveType(p.matIndex), indices.address() + p.start, U32(p.numElements));
      }
   }
   if (alwaysWriteDepth && (gTSRender.currentFlags & 0x4))
      dglSetDepthWrite(false);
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
   dglSetMetricsBucket(3);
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
   dglSetMetricsBucket(0);
}

void TSShapeInstance::renderDetail(S32 d, F32 f, F32 scale)
{
   if (!mShape || d < 0 || U32(d) >= mShape->details.size())
      return;
   const TSShape::Detail& detail = mShape->details[U32(d)];
   const F32 alpha = translucent ? opacity : 1.0f;
   if (detail.subShapeNum < 0)
   {
      if (U32(d) < mShape->billboardDetails.size() && mShape->billboardDetails[U32(d)] && dglIsGLLoaded())
         mShape->billboardDetails[U32(d)]->render(*this, alpha);
      return;
   }
   // Animated lists show their chosen frame in the slot they animate.
   if (mMaterialList)
      for (const IflMaterialInstance& ifl : iflMaterials)
         if (ifl.iflMaterial->numFrames > 0)
            mMaterialList->copyMaterial(U32(ifl.iflMaterial->materialSlot),
                                        U32(ifl.iflMaterial->firstFrame + std::max(0, ifl.frame)));
   if (!dglIsGLLoaded())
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
   choice.detailAlpha = d < maxDetailMapDetail || f > 0.5f ? 1.0f : 2.0f * f;
   choice.environmentAlpha = (d < envLimit || f > 0.5f ? 1.0f : 2.0f * f) * environmentAmount;
   choice.multitexture = dglIsMultitextureSupported();
   choice.combine = dglIsTextureCombineSupported();
   choice.textureUnits = dglGetTextureUnitCount();

   gTSRender = TSRenderState();
   gTSRender.nodeTransforms = &nodeTransforms;
   gTSRender.intraDetail = f;
   gTSRender.scaled = scaled;
   gTSRender.scale = renderScale;
   gTSRender.alpha = alpha;
   gTSRender.overrideOn = overrideTextureEnabled;
   gTSRender.overrideTexture = &overrideTexture;
   gTSRender.lightingWasOn = dglIsEnabled(DglCapability::Lighting);
   gTSRender.modes = tsChooseRenderModes(choice);
   gTSRender.environmentTexture = environmentMap.getGLName();
   const TSRenderModes& modes = gTSRender.modes;

   dglEnable(DglCapability::CullFace);
   dglSetFrontFaceClockwise(true);
   dglEnableArray(DglArray::Vertex);
   dglEnableArray(DglArray::Normal);
   dglEnableArray(DglArray::TexCoord);
   dglSetBlendFunc(DglBlendFactor::SrcAlpha, DglBlendFactor::OneMinusSrcAlpha);
   dglDisable(DglCapability::Blend);
   dglSetTextureEnv(DglTextureEnv::Modulate);
   dglSetDepthWrite(true);
   dglDisable(DglCapability::Texture2D);
   const auto setColour = [&modes](F32 a) {
      const ColorF colour(1.0f, 1.0f, 1.0f, a * modes.environmentAlpha);
      dglSetColor(colour);
      dglSetMaterialColor(colour);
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
         dglPushMatrix();
         if (inst.nodeIndex >= 0)
            loadMatrix(nodeTransforms[U32(inst.nodeIndex)]);
         if (scaled)
            dglScale(renderScale, renderScale, renderScale);
         draw(inst, mesh);
         dglPopMatrix();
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
         gTSRender.currentMaterial = TSMesh::Primitive::NoMaterial;
         setColour(alpha);
      }
   });
   tsRestoreStages();

   // The extra passes: detail maps blended over what was drawn (material
   // mode 7), the environment map in a pass of its own (environment mode 3).
   const DglCompare depthFunc = dglGetDepthFunc();
   if (modes.materialMode == 7)
   {
      // A faded detail map leans toward mid grey, which the blend leaves unchanged.
      const F32 detailAlpha = modes.detailAlpha;
      const F32 towards = 0.5f + 0.5f * detailAlpha, base = 0.5f * (1.0f - detailAlpha);
      dglEnable(DglCapability::Texture2D);
      dglEnable(DglCapability::Blend);
      dglSetBlendFunc(DglBlendFactor::DstColor, DglBlendFactor::SrcColor);
      dglSetDepthWrite(true);
      dglSetDepthFunc(DglCompare::LessEqual);
      dglDisable(DglCapability::Lighting);
      dglSetTextureEnv(DglTextureEnv::Blend);
      dglSetTextureEnvColor(ColorF(towards, towards, towards, 1.0f));
      dglSetColor(ColorF(base, base, base, 1.0f));
      eachMesh([&](MeshObjectInstance& inst, TSMesh* mesh) { mesh->renderDetailMap(inst.frame, inst.matFrame, mMaterialList); });
      dglSetTextureEnv(DglTextureEnv::Modulate);
   }
   if (modes.environmentMode == 3 && mMaterialList)
   {
      tsBeginEnvironmentPass();
      dglSetDepthFunc(DglCompare::LessEqual);
      eachMesh([&](MeshObjectInstance& inst, TSMesh* mesh) {
         mesh->renderEnvironmentMap(inst.frame, inst.matFrame, mMaterialList, modes.environmentAlpha);
      });
      tsEndEnvironmentPass();
   }
   dglSetDepthFunc(depthFunc);

   dglDisableArray(DglArray::Vertex);
   dglDisableArray(DglArray::Normal);
   dglDisableArray(DglArray::TexCoord);
   dglDisable(DglCapability::Texture2D);
   dglDisable(DglCapability::Blend);
   dglDisable(DglCapability::CullFace);
   dglSetDepthWrite(true);
   dglSetEnabled(DglCapability::Lighting, gTSRender.lightingWasOn);
   gTSRender = TSRenderState();
}
