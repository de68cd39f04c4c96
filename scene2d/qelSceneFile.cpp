// qelSceneFile.cpp -- scene files: the graph's "2DSG" block with every object's record, and the graph's script text.
//
//   | offset | type   | value                                                    |
//   |--------|--------|----------------------------------------------------------|
//   | 0      | S32    | block id "2DSG"                                          |
//   | 4      | S32    | version (3 written; 2 and 3 read)                        |
//   | 8      | F32    | container bin size                                       |
//   | 12     | U32    | container bin count                                      |
//   | 16     | U8 x2  | use layer sorting, last-in-front sorting                 |
//   | 18     | S32    | next layer order key                                     |
//   | 22     | F32    | scene time                                               |
//   | 26     | U8     | scene paused                                             |
//   | 27     | F32 x2 | constant force                                           |
//   | 35     | U8     | constant force gravitic                                  |
//   | 36     | 12     | version 2 only: F32 0, F32 0, U32 1 (ignored)            |
//   | 36/48  | U32    | object count N                                           |
//   | then   | N x    | class name (U8 length, bytes), then the object's record |
#include "scene2d/qelSceneGraph.h"

#include "console/objects/consoleObject.h"
#include "core/stringTable.h"
#include "scene2d/qelSceneObject.h"
#include "scene2d/qelStreamBlocks.h"
#include "scene2d/qelTileMap.h"

namespace
{
   const char* const SceneGraphClassName = "qelSceneGraph";
   constexpr S32 SceneGraphBlockId = qelBlockId("2DSG");

   // Both versions run the same saveVersion and loadVersion, called with the number 2 or 3. A
   // change to the layout therefore needs a matching branch in both functions, or one side reads
   // bytes the other never wrote.
   const qelStreamVersionEntry<qelSceneGraph> SceneGraphVersions[] = {
      { 2, false, &qelSceneGraph::loadVersion2, &qelSceneGraph::saveVersion2 },
      { 3, false, &qelSceneGraph::loadVersion3, &qelSceneGraph::saveVersion3 },
   };

   /// The class record of a scene object class called `name`; null with the
   /// load's message for anything else, before anything is made.
   AbstractClassRep* sceneObjectClass(const char* name)
   {
      AbstractClassRep* rep = AbstractClassRep::findByName(name);
      // The null test comes first because the subclass test reads through rep. A registered class
      // that is not a scene object is refused here too, so its name in a file never leads to
      // create().
      if (!rep || !rep->isSubclassOf(qelSceneObject::getStaticClassRep()))
      {
         Con::warnf("qelSceneGraph::loadScene() - Could not create Classname '%s' for Scene-Load.", name);
         return nullptr;
      }
      return rep;
   }
}

bool qelSceneGraph::saveScene(const char* path)
{
   char expanded[1024];
   const char* file = qelExpandFileName(expanded, path);
   return qelSaveFile(file, "qelSceneGraph::saveScene() - Could not open File '%s' for Scene-Save.",
                      "qelSceneGraph::saveScene() - Could not write SceneGraph contents to file '%s' for Scene-Save.",
                      [this](Stream& stream) {
                         // Runs before saveStream collects the objects, so the count and the
                         // records are taken from the list as it stands after the flush.
                         flushSafeDeletes(true);
                         // The key must be fresh: with the key of the previous save, saveStream
                         // returns true at once and the file gets no block. Serial ids start at 1.
                         return saveStream(stream, nextSaveKey(), 1);
                      });
}

bool qelSceneGraph::loadScene(const char* path)
{
   char expanded[1024];
   const char* file = qelExpandFileName(expanded, path);
   // A failed loadStream has emptied the scene already.
   return qelLoadFile(file, "qelSceneGraph::loadScene() - Could not Open File '%s' for Scene-Load.",
                      "qelSceneGraph::loadScene() - Could not read SceneGraph contents from file '%s' for Scene-Load.",
                      [this](Stream& stream) {
                         Vector<qelSceneObject*> loaded;
                         qelStreamLoadContext context;
                         context.graph = this;
                         context.loaded = &loaded;
                         mLoadingScene = true;
                         const bool ok = loadStream(stream, context);
                         mLoadingScene = false;
                         return ok;
                      });
}

bool qelSceneGraph::saveStream(Stream& stream, U32 saveKey, S32 firstSerialId)
{
   // A graph reached again under the same key reports success and writes nothing. The key is
   // recorded before the writing starts, so this also holds for a nested call, and after a failed
   // save a retry needs a new key.
   if (saveKey == mLastSaveKey)
      return true;
   mLastSaveKey = saveKey;
   return qelSaveStreamBlock(SceneGraphClassName, SceneGraphBlockId, StreamVersion, SceneGraphVersions,
                             *this, stream, saveKey, firstSerialId);
}

bool qelSceneGraph::loadStream(Stream& stream, const qelStreamLoadContext& context)
{
   // The flag is put back to what it was, not to false: when loadScene is the caller it stays true
   // until loadScene clears it itself.
   const bool loading = mLoadingScene;
   mLoadingScene = true;
   const bool ok = qelLoadStreamBlock(SceneGraphClassName, SceneGraphBlockId, SceneGraphVersions,
                                      *this, stream, context);
   mLoadingScene = loading;
   // The failure may come after several objects were already added, so the scene is emptied
   // instead of being left half loaded.
   if (!ok)
      clearScene(true);
   return ok;
}

bool qelSceneGraph::saveVersion(Stream& stream, U32 saveKey, S32 firstSerialId, S32 version)
{
   // loadVersion reads these fields in exactly this order. They take 4+4+1+1+4+4+1+8+1 = 28 bytes,
   // from offset 8 to 36; the first failed write ends the chain.
   if (!(stream.writeF32(mContainer.getBinSize()) && stream.writeU32(mContainer.getBinCount()) &&
         stream.writeBool(mUseLayerSorting) && stream.writeBool(mLastInFrontSorting) &&
         stream.writeS32(mNextLayerOrderKey) && stream.writeF32(mSceneTime) && stream.writeBool(mScenePaused) &&
         qelWritePoint(stream, mConstantForce) && stream.writeBool(mConstantForceGravitic)))
      return false;
   if (version == 2 && !(stream.writeF32(0.0f) && stream.writeF32(0.0f) && stream.writeU32(1)))
      return false;

   Vector<qelSceneObject*> objects;
   collectSceneObjects(objects);
   // Child objects get no record of their own here. The count has to be that of the filtered list,
   // because the loader reads exactly that many records: with five objects of which two are
   // children, 3 is written.
   Vector<qelSceneObject*> written;
   for (U32 i = 0; i < objects.size(); i++)
      if (!objects[i]->getIsChild())
         written.pushBack(objects[i]);
   if (!stream.writeU32(written.size()))
      return false;
   S32 serialId = firstSerialId;
   for (U32 i = 0; i < written.size(); i++)
   {
      qelSceneObject* object = written[i];
      // Records are numbered in list order, firstSerialId, firstSerialId + 1 and so on, and share
      // one save key.
      if (!qelWriteShortString(stream, object->getClassName()) || !object->saveStream(stream, saveKey, serialId++))
      {
         Con::warnf("qelSceneGraph::saveScene() - Could not Write Object Class '%s'(%d) to File for Scene-Save.",
                    object->getClassName(), S32(object->getId()));
         return false;
      }
   }
   return true;
}

bool qelSceneGraph::loadVersion(Stream& stream, const qelStreamLoadContext& context, S32 version)
{
   // The header is read into locals first, so a short read or a refused grid returns before this
   // function has changed any setting of the graph.
   F32 binSize = 0.0f;
   U32 binCount = 0;
   bool layerSorting = false, lastInFront = false, paused = false, gravitic = false;
   S32 nextKey = 0;
   F32 sceneTime = 0.0f;
   Point2F force;
   if (!(stream.readF32(&binSize) && stream.readU32(&binCount) && stream.readBool(&layerSorting) &&
         stream.readBool(&lastInFront) && stream.readS32(&nextKey) && stream.readF32(&sceneTime) &&
         stream.readBool(&paused) && qelReadPoint(stream, force) && stream.readBool(&gravitic)))
      return false;
   // These 12 bytes are read only to move the stream on. Left unread, the first of them, the F32 0
   // that saveVersion writes, would be taken as an object count of 0, and the scene would load as
   // empty without an error.
   if (version == 2)
   {
      F32 unusedA = 0.0f, unusedB = 0.0f;
      U32 unusedC = 0;
      if (!(stream.readF32(&unusedA) && stream.readF32(&unusedB) && stream.readU32(&unusedC)))
         return false;
   }
   // The container would fall back to its defaults; a file that asks for this is refused instead.
   if (!qelSceneContainer::validGrid(binSize, binCount))
   {
      Con::warnf("qelSceneGraph::loadStream() - Invalid container bins (size %g, count %u)!", F64(binSize), binCount);
      return false;
   }
   initialise(binSize, binCount, layerSorting, lastInFront);
   // The restored values are set after initialise and before the first object is made, so script
   // callbacks run by the objects below already see the file's time, pause state and force.
   mNextLayerOrderKey = nextKey;
   mSceneTime = sceneTime;
   mScenePaused = paused;
   setConstantForce(force, gravitic);

   U32 count = 0;
   if (!stream.readU32(&count))
      return false;
   // The count only bounds the loop and no memory is reserved from it. If it exceeds the records
   // present, the next read fails and so does the load.
   for (U32 i = 0; i < count; i++)
   {
      char className[Stream::StringBufferSize];
      if (!qelReadShortString(stream, className))
         return false;
      AbstractClassRep* rep = sceneObjectClass(className);
      qelSceneObject* object = rep ? dynamic_cast<qelSceneObject*>(rep->create()) : nullptr;
      if (!object)
      {
         // With a null rep, sceneObjectClass has already given its warning, so this one is kept
         // for a class that was found but yielded no scene object.
         if (rep)
            Con::warnf("qelSceneGraph::loadScene() - Could not create Classname '%s' for Scene-Load.", className);
         return false;
      }
      if (!object->registerObject())
      {
         Con::warnf("qelSceneGraph::loadScene() - Could not register object-class '%s' for Scene Load.", className);
         // The object never got registered, so it is deleted directly; once registered, it goes
         // through deleteObject instead, as below.
         delete object;
         return false;
      }
      // A script callback may delete the object: it is held through a pointer that notices.
      SimObjectPtr<qelSceneObject> held = object;
      addToScene(object, true);
      if (held && context.loaded)
         context.loaded->pushBack(object);
      // The order of the tests matters: held says whether the object still exists, and only then
      // may it be asked if it is alive in this graph and read its record. The record is read into
      // an object that is already in the scene.
      if (!held || !held->isAlive(this) || !object->loadStream(stream, context))
      {
         Con::warnf("qelSceneGraph::loadScene() - Could not read object-class '%s' for Scene-Load.", className);
         // Tested again because the object may have gone before or during the read; object itself
         // would not show that.
         if (held)
         {
            // The list holds plain pointers, so the entry is taken out before its object is
            // deleted.
            if (context.loaded)
               context.loaded->remove(object);
            object->deleteObject();
         }
         return false;
      }
      // The first tile map in file order is taken, and only if the graph has none yet; later ones
      // leave the pointer alone.
      if (!mGlobalTileMap && dynamic_cast<qelTileMap*>(object))
         mGlobalTileMap = object;
   }
   return true;
}

bool qelSceneGraph::saveVersion2(qelSceneGraph& g, Stream& s, U32 key, S32 serial) { return g.saveVersion(s, key, serial, 2); }
bool qelSceneGraph::saveVersion3(qelSceneGraph& g, Stream& s, U32 key, S32 serial) { return g.saveVersion(s, key, serial, 3); }
bool qelSceneGraph::loadVersion2(qelSceneGraph& g, Stream& s, const qelStreamLoadContext& c) { return g.loadVersion(s, c, 2); }
bool qelSceneGraph::loadVersion3(qelSceneGraph& g, Stream& s, const qelStreamLoadContext& c) { return g.loadVersion(s, c, 3); }

// ---- Script text ------------------------------------------------------------------------------

void qelSceneGraph::write(Stream& stream, U32 tabStop, U32 flags)
{
   // The global tile map is made by the scene itself: it is not written.
   SimObjectPtr<qelSceneObject> tileMap = mGlobalTileMap;
   // Parent::removeObject changes the set's membership alone, so the map still names this graph as
   // its own, which the test at the end relies on.
   if (tileMap && isMember(tileMap))
      Parent::removeObject(tileMap);
   Vector<qelSceneObject*> objects;
   collectSceneObjects(objects);
   // Numbers are 1-based positions in the list: the first object gets 1, the third 3. All are
   // given before Parent::write starts, so an object's number is there whatever the writing order.
   for (U32 i = 0; i < objects.size(); i++)
      objects[i]->setDataFieldNumber(StringTable::insert("mountID"), nullptr, S32(i + 1));
   Parent::write(stream, tabStop, flags);
   for (U32 i = 0; i < objects.size(); i++)
   {
      // The numbers have meaning only within the text just written, so they are not left on the
      // live objects.
      objects[i]->setDataField(StringTable::insert("mountID"), nullptr, "");
      objects[i]->setDataField(StringTable::insert("mountToID"), nullptr, "");
   }
   // The map goes back only if it still exists, still belongs to this graph and has not been added
   // again meanwhile.
   if (tileMap && tileMap->getSceneGraph() == this && !isMember(tileMap))
      Parent::addObject(tileMap);
}

void qelSceneGraph::performPostInit()
{
   Vector<qelSceneObject*> objects;
   collectSceneObjects(objects);
   // Mounts are resolved in a pass of their own, before the ids are cleared. In a single loop, an
   // object mounted to an earlier one would look for an id that was already gone.
   for (U32 i = 0; i < objects.size(); i++)
      objects[i]->resolveMountAfterLoad();
   for (U32 i = 0; i < objects.size(); i++)
      if (objects[i]->isAlive())
      {
         objects[i]->setDataField(StringTable::insert("mountID"), nullptr, "");
         objects[i]->setDataField(StringTable::insert("mountToID"), nullptr, "");
      }
   // The function returns a reference to a shared pointer; resetting it ends the role of last
   // added graph once post-initialisation is done.
   lastAddedSceneGraph() = nullptr;
}
