// qelPathText.cpp -- path fields, and its nodes and attachments written into scene script text and rebuilt after a load.
#include "scene2d/paths/qelPath.h"

#include "console/console.h"
#include "console/objects/consoleTypes.h"
#include "core/stringTable.h"
#include "platform/platformString.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelText.h"

#include <cstdio>

namespace
{
   const EnumTable::Enums PathTypeEnums[] = {
      { qelPath::Linear, "LINEAR" }, { qelPath::Bezier, "BEZIER" }, { qelPath::Catmull, "CATMULL" }, { qelPath::Custom, "CUSTOM" }
   };
   // The count is given by hand and must match the array above when a path type is added.
   const EnumTable PathTypeTable(4, PathTypeEnums);
   const EnumTable::Enums FollowModeEnums[] = { { qelPath::Wrap, "WRAP" }, { qelPath::Reverse, "REVERSE" }, { qelPath::Restart, "RESTART" } };
   const EnumTable FollowModeTable(3, FollowModeEnums);

   // Goes through setPathType, so a type read from scene text is handled like one set by script.
   bool setPathTypeField(void* object, const char* data)
   {
      static_cast<qelPath*>(object)->setPathType(qelPath::pathTypeFromName(data));
      return false;
   }

   StringTableEntry field(const char* name) { return StringTable::insert(name); }

   // Taking the array by reference keeps sizeof at 16; a plain pointer parameter would give the
   // size of a pointer.
   void indexText(char (&buffer)[16], S32 i) { Platform::sprintf(buffer, sizeof(buffer), "%d", i); }
}

void qelPath::initPersistFields()
{
   addFieldWithAccessors("pathType", TypeEnum, Offset(mPathType, qelPath), &setPathTypeField, &defaultProtectedGetFn, 1,
                         &PathTypeTable);
   addField("pathModeEnum", TypeEnum, Offset(mPathModeEnum, qelPath), 1, &FollowModeTable);
   Parent::initPersistFields();
}

// Nodes and attachments are first put into data fields on this object, so they must be set before
// the parent writes the fields out.
void qelPath::writeFields(Stream& stream, U32 tabStop)
{
   char index[16], value[256];
   setDataFieldNumber(field("nodeCount"), nullptr, getNodeCount());
   for (S32 i = 0; i < getNodeCount(); i++)
   {
      const PathNode& node = mNodes[U32(i)];
      indexText(index, i);
      Platform::sprintf(value, sizeof(value), "%f %f %f %f", F64(node.position.x), F64(node.position.y),
                        F64(node.rotation), F64(node.weight));
      setDataField(field("node"), index, value);
   }
   setDataFieldNumber(field("objectCount"), nullptr, getAttachedCount());
   for (S32 i = 0; i < getAttachedCount(); i++)
   {
      const PathedObject& record = *mObjects[U32(i)];
      // A record whose object is gone leaves a gap in the numbering. On load its text is empty,
      // the key stays 0 and the entry is skipped.
      if (!record.object)
         continue;
      indexText(index, i);
      // The order of these nine words is the format that resolveMountAfterLoad scans, so both must
      // change together. The object is identified by its mountID field, which the load searches
      // for.
      Platform::sprintf(value, sizeof(value), "%s %d %d %f %d %d %f %d %s",
                        record.object->getDataField(field("mountID"), nullptr), record.startNode, record.endNode,
                        F64(record.speed), record.direction, record.orient ? 1 : 0, F64(record.rotationOffset),
                        record.loops, followModeToName(record.followMode));
      setDataField(field("object"), index, value);
   }
   Parent::writeFields(stream, tabStop);
   // The node fields serve only the write above; blanking them leaves mNodes as the one copy of
   // the nodes.
   setDataField(field("nodeCount"), nullptr, "");
   for (S32 i = 0; i < getNodeCount(); i++)
   {
      indexText(index, i);
      setDataField(field("node"), index, "");
   }
}

void qelPath::resolveMountAfterLoad()
{
   Parent::resolveMountAfterLoad();
   // Returns before any field is read or blanked, so the saved text is still there for a later
   // call.
   if (!mSceneGraph)
      return;
   const S32 nodeCount = Platform::atoi(getDataField(field("nodeCount"), nullptr));
   const S32 objectCount = Platform::atoi(getDataField(field("objectCount"), nullptr));
   // With the counts blanked, a second call reads 0 for both and rebuilds nothing.
   setDataField(field("nodeCount"), nullptr, "");
   setDataField(field("objectCount"), nullptr, "");
   char index[16];
   for (S32 i = 0; i < nodeCount; i++)
   {
      indexText(index, i);
      F32 x = 0.0f, y = 0.0f, rotation = 0.0f, weight = 0.0f;
      std::sscanf(getDataField(field("node"), index), "%f %f %f %f", &x, &y, &rotation, &weight);
      // A node already on the path with the same values is not added again.
      if (findNode(Point2F(x, y), rotation, weight) < 0)
         addNode(Point2F(x, y), rotation, weight);
      setDataField(field("node"), index, "");
   }
   Vector<qelSceneObject*> objects;
   mSceneGraph->collectSceneObjects(objects);
   // Runs after the nodes are rebuilt, because the start and end in each entry are node indices.
   for (S32 i = 0; i < objectCount; i++)
   {
      indexText(index, i);
      const char* text = getDataField(field("object"), index);
      S32 key = 0, start = 0, end = 0, direction = 1, orient = 1, loops = 0;
      F32 speed = 0.0f, offset = 0.0f;
      char mode[64] = "";
      // The eight-word form has no rotation offset, as in "12 0 3 50 1 1 0 WRAP", so offset keeps
      // its 0. The nine-word form has it before the loops: "12 0 3 50 1 1 90 0 WRAP".
      if (qelGetWordCount(text) == 8)
         std::sscanf(text, "%d %d %d %f %d %d %d %63s", &key, &start, &end, &speed, &direction, &orient, &loops, mode);
      else
         std::sscanf(text, "%d %d %d %f %d %d %f %d %63s", &key, &start, &end, &speed, &direction, &orient, &offset,
                     &loops, mode);
      // Key 0 stands for no object and skips the search; otherwise the first object with a
      // matching mountID is attached.
      for (U32 k = 0; key != 0 && k < objects.size(); k++)
      {
         qelSceneObject* candidate = objects[k];
         if (Platform::atoi(candidate->getDataField(field("mountID"), nullptr)) != key)
            continue;
         attachObject(candidate, speed, direction, orient != 0, start, end, followModeFromName(mode), loops, true);
         // The offset is not among attachObject's arguments and belongs to the record, so it can
         // only be set once the object is attached.
         setRotationOffset(candidate, offset);
         break;
      }
      setDataField(field("object"), index, "");
   }
}
