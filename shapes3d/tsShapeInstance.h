// tsShapeInstance.h -- one animated copy of a shape: node transforms, object visibility and frames, threads, detail level, drawing options.
#pragma once

#include "core/resourceManager.h"
#include "core/vector.h"
#include "dgl/textureManager.h"
#include "math/matrix.h"
#include "shapes3d/tsShape.h"

class TSMaterialList;
class TSMesh;
class TSThread;

/// The per-instance state of a shape.  Threads (TSThread) play sequences on
/// it; `animate` brings the current detail's sub-shape up to date for the
/// dirty parts only; `render` draws it (tsShapeRender.cpp).
///
/// Invariants: nodeTransforms has one matrix per shape node, meshObjects one
/// entry per shape object, decalObjects one per decal; `threads` owns its
/// threads and transitionThreads points into it; a dirty word per sub-shape.
class TSShapeInstance
{
public:
   enum DirtyFlags : U32
   {
      TransformDirty = 0x01,
      VisDirty = 0x02,
      FrameDirty = 0x04,
      MatFrameDirty = 0x08,
      DecalDirty = 0x10,
      IflDirty = 0x20,
      ThreadDirty = 0x40,
      AllDirtyMask = 0x7F,
   };

   struct MeshObjectInstance
   {
      S32 nodeIndex = -1;
      S32 meshStart = -1;  ///< first mesh slot, -1 without meshes
      const TSShape::Object* object = nullptr;
      S32 frame = 0;
      S32 matFrame = 0;
      F32 visible = 0.0f;

      /// The mesh at an object detail; null past the object's meshes.
      TSMesh* getMesh(const TSShape& shape, S32 objectDetail) const;
   };

   struct DecalObjectInstance
   {
      S32 nodeIndex = -1;
      S32 meshStart = -1;
      S32 targetObject = -1;  ///< index into meshObjects
      const TSShape::Decal* decal = nullptr;
      S32 frame = 0;
   };

   struct IflMaterialInstance
   {
      const TSShape::IflMaterial* iflMaterial;
      S32 frame;  ///< -1 until animated
   };

   /// Holds the shape resource for its whole life.
   TSShapeInstance(const ResourceHandle& shapeHandle, bool loadMaterials);
   /// Over a shape the caller keeps alive (tools and tests); materials and
   /// image-file lists come from `materialFolder`.
   explicit TSShapeInstance(TSShape* shape, bool loadMaterials = false, const char* materialFolder = "");
   virtual ~TSShapeInstance();
   TSShapeInstance(const TSShapeInstance&) = delete;
   TSShapeInstance& operator=(const TSShapeInstance&) = delete;

   TSShape* getShape() const { return mShape; }

   // -- drawing (tsShapeRender.cpp) ---------------------------------------------
   virtual void renderDetail(S32 detail, F32 intraDetail, F32 scale);
   virtual void render(F32 scale = 1.0f);

   // -- materials ---------------------------------------------------------------
   /// Uses `list` without owning it; loads the shape's image-file lists when
   /// it is the shape's own list, then its textures (clamped) from the
   /// shape's folder.
   void setMaterialList(TSMaterialList* list);
   /// The first call replaces the list with an owned copy.
   void cloneMaterialList();
   TSMaterialList* getMaterialList() const { return mMaterialList; }

   // -- detail and animation ----------------------------------------------------
   /// The fraction is clamped to 0..1.
   void setCurrentDetail(S32 detail, F32 intraDetail = 1.0f);
   S32 getCurrentDetail() const { return mCurrentDetail; }
   F32 getCurrentIntraDetail() const { return mIntraDetail; }
   S32 getNumDetails() const { return mShape ? S32(mShape->details.size()) : 0; }
   /// The current detail's sub-shape, or that of detail `detail`.
   void animate() { animate(mCurrentDetail); }
   void animate(S32 detail);
   /// Brings every sub-shape's node transforms up to date.
   void animateNodesAllSubShapes();

   void setTriggerStateBits(U32 mask, bool on);
   /// State n (1 to 32); cleared after the answer when asked.
   bool getTriggerState(U32 n, bool clear = true);

   /// Stores the opacity; translucent below 0.99.
   void setAlpha(F32 alpha);

   // -- threads (tsThread.cpp) ---------------------------------------------------
   /// Null when the shape has no sequences.
   TSThread* addThread();
   void destroyThread(TSThread* thread);
   U32 threadCount() const { return mThreads.size(); }
   TSThread* getThread(U32 index) const { return index < mThreads.size() ? mThreads[index] : nullptr; }
   void setSequence(TSThread* thread, S32 sequence, F32 pos);
   void transitionToSequence(TSThread* thread, S32 sequence, F32 pos, F32 duration, bool continuePlay);
   void clearTransition(TSThread* thread);
   /// ORs the flags into every sub-shape's dirty word.
   void setDirty(U32 flags);

   Vector<MeshObjectInstance> meshObjects;
   Vector<DecalObjectInstance> decalObjects;
   Vector<IflMaterialInstance> iflMaterials;
   Vector<MatrixF> nodeTransforms;

   Vector<Quat16> snapshotRotations;
   Vector<Point3F> snapshotTranslations;
   Vector<F32> snapshotUniformScales;
   Vector<Point3F> snapshotAlignedScales;
   Vector<Quat16> snapshotArbitraryRotations;

   bool scaleAnimated = false;

   TextureHandle environmentMap;
   bool environmentMapEnabled = false;
   F32 environmentAmount = 0.0f;
   bool environmentSeparatePass = false;
   bool environmentFromTextureAlpha = true;
   S32 environmentMapMaxDetail = 1;
   bool detailMapsWanted = true;
   S32 maxDetailMapDetail = -1;
   bool translucent = false;
   F32 opacity = 1.0f;
   bool scaled = false;
   F32 renderScale = 1.0f;
   bool overrideTextureEnabled = false;
   TextureHandle overrideTexture;

   TSIntegerSet transitionRotationNodes, transitionTranslationNodes, transitionScaleNodes;
   U32 triggerStates = 0;
   Vector<U32> dirtyFlags;

private:
   friend class TSThread;
   void construct(bool loadMaterials);
   void checkCollisionNames();
   void sortThreads();
   void updateScaleAnimated();
   void snapshot();

   void animateNodes(S32 subShape);
   void animateVisibility(S32 subShape);
   void animateFrames(S32 subShape);
   void animateMatFrames(S32 subShape);
   void animateDecals(S32 subShape);
   void animateIfls();
   void blendTransitions(S32 firstNode, S32 endNode);

   ResourceHandle mShapeHandle;
   TSShape* mShape = nullptr;
   const char* mMaterialFolder = "";
   TSMaterialList* mMaterialList = nullptr;
   bool mOwnsMaterialList = false;
   S32 mCurrentDetail = 0;
   F32 mIntraDetail = 1.0f;
   Vector<TSThread*> mThreads;
   Vector<TSThread*> mTransitionThreads;
};

/// The quaternion between a and b at t (the shorter way, renormalised by a
/// polynomial estimate of 1/sqrt).
QuatF tsInterpolate(const QuatF& a, const QuatF& b, F32 t);
