// qelSceneObjectMount_script.cpp -- scene object script methods: link points and mounting.
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "scene2d/qelSceneObject.h"
#include "scene2d/qelScriptArgs.h"

namespace
{
   /// The optional tail of the mount methods: force, track rotation, send to mount, owned, inherit attributes.
   struct MountOptions
   {
      // Force 0 is the rigid case in updateMount: the child sits exactly on the link point and
      // does not drift towards it.
      F32 force = 0.0f;
      bool track = true, send = true, owned = true, inherit = true;

      // Options are read by position from index i, so a later one can be given only with all those
      // before it. Missing ones keep their defaults.
      void read(S32 argc, const char** argv, S32 i)
      {
         if (i < argc) force = Platform::atof(argv[i++]);
         if (i < argc) track = Platform::atob(argv[i++]);
         if (i < argc) send = Platform::atob(argv[i++]);
         if (i < argc) owned = Platform::atob(argv[i++]);
         if (i < argc) inherit = Platform::atob(argv[i++]);
      }
   };
}

ConsoleMethod(qelSceneObject, mount, S32, 3, 10, "(object [, offset] [, force, track, send, owned, inherit])")
{
   qelSceneObject* parent = nullptr;
   if (!Sim::findObject(argv[2], parent))
   {
      Con::warnf("qelSceneObject::mount() - Couldn't find/Invalid object '%s'.", argv[2]);
      return -1;
   }
   // Without an offset argument the default Point2F is used as the mount position.
   Point2F offset;
   S32 used = 0;
   if (argc > 3 && !qelReadPointArg(argc, argv, 3, offset, used))
   {
      Con::warnf("qelSceneObject::mount() - Invalid number of parameters!");
      return -1;
   }
   MountOptions options;
   // Options start after whatever the offset took up. For mount(obj, "0 1", 5, false) the offset
   // is one argument, so reading starts at index 4: force 5, tracking off, and the rest at their
   // defaults.
   options.read(argc, argv, 3 + used);
   const S32 id = object->mountAtOffset(parent, offset, options.force, options.track, options.send, options.owned,
                                        options.inherit);
   // Both objects are refiled in the spatial bins right after a successful mount; a result of -1
   // skips this.
   if (id != -1)
   {
      object->updateSpatialBins(true);
      parent->updateSpatialBins(true);
   }
   return id;
}

ConsoleMethod(qelSceneObject, mountToLinkpoint, S32, 4, 10, "(object, linkId [, force, track, send, owned, inherit])")
{
   qelSceneObject* parent = nullptr;
   if (!Sim::findObject(argv[2], parent))
   {
      Con::warnf("qelSceneObject::mountToLinkpoint() - Couldn't find/Invalid object '%s'.", argv[2]);
      return -1;
   }
   const S32 linkId = Platform::atoi(argv[3]);
   // mount() makes this check too, but doing it here lets the warning name this method and the
   // object as the script wrote it.
   if (!parent->findLinkPoint(linkId))
   {
      Con::warnf("qelSceneObject::mountToLinkpoint() - Couldn't find linkpointID %d on object %s", linkId, argv[2]);
      return -1;
   }
   // Returns before the options are read, so force and flags given in a repeated call have no
   // effect; use the separate setters for those. It also keeps the rotation offset, which a fresh
   // mount would take anew.
   if (object->getMountParent() == parent && object->getMountLinkId() == linkId)
   {
      Con::warnf("qelSceneObject::mountToLinkpoint() - Already mounted to %s at linkpoint %d", argv[2], linkId);
      return linkId;
   }
   MountOptions options;
   options.read(argc, argv, 4);
   const S32 id = object->mount(parent, linkId, options.force, options.track, options.send, options.owned,
                                options.inherit);
   if (id != -1)
   {
      object->updateSpatialBins(true);
      parent->updateSpatialBins(true);
   }
   return id;
}

ConsoleMethod(qelSceneObject, dismount, void, 2, 2, "()") { object->dismount(); }
ConsoleMethod(qelSceneObject, getIsMounted, bool, 2, 2, "()") { return object->isMounted(); }
ConsoleMethod(qelSceneObject, getMountedParent, S32, 2, 2, "() - 0 when not mounted")
{
   return object->getMountParent() ? S32(object->getMountParent()->getId()) : 0;
}

// A rigid mount has force 0 as well, so 0 does not tell whether the object is mounted. Ask
// getIsMounted for that.
ConsoleMethod(qelSceneObject, getMountForce, F32, 2, 2, "()") { return object->isMounted() ? object->mMountForce : 0.0f; }
ConsoleMethod(qelSceneObject, setMountForce, void, 3, 3, "(force)")
{
   // Ignored without a warning when not mounted. mount() writes the force anew, so a value cannot
   // be prepared in advance.
   if (object->isMounted())
      object->mMountForce = Platform::atof(argv[2]);
}

// The flags of a mount, read and written only while mounted.
#define QEL_MOUNT_FLAG(name, member)                                                                                  \
   ConsoleMethod(qelSceneObject, get##name, bool, 2, 2, "()") { return object->isMounted() && object->member; }     \
   ConsoleMethod(qelSceneObject, set##name, void, 3, 3, "(on)")                                                      \
   {                                                                                                                  \
      if (object->isMounted())                                                                                        \
         object->member = Platform::atob(argv[2]);                                                                    \
   }
// Each row makes a getter and a setter, here getMountTrackRotation and setMountTrackRotation. The
// getter gives false when not mounted, whatever the field holds.
QEL_MOUNT_FLAG(MountTrackRotation, mMountTrackRotation)
QEL_MOUNT_FLAG(MountOwned, mMountOwned)
QEL_MOUNT_FLAG(MountInheritAttributes, mMountInheritAttributes)
#undef QEL_MOUNT_FLAG

ConsoleMethod(qelSceneObject, setMountRotation, void, 3, 3, "(degrees)")
{
   // Unlike the flags above, this is accepted whether or not the object is mounted, because
   // updateMount reads the mount rotation from the parent's side.
   object->setMountRotation(Platform::atof(argv[2]));
   object->updateSpatialBins(true);
}
ConsoleMethod(qelSceneObject, getMountRotation, F32, 2, 2, "()") { return object->getMountRotation(); }
ConsoleMethod(qelSceneObject, setAutoMountRotation, void, 3, 3, "(degrees per second)")
{
   object->setAutoMountRotation(Platform::atof(argv[2]));
}
ConsoleMethod(qelSceneObject, getAutoMountRotation, F32, 2, 2, "()") { return object->getAutoMountRotation(); }

ConsoleMethod(qelSceneObject, addLinkPoint, S32, 2, 4, "([offset]) - the link point's id")
{
   Point2F offset;
   S32 used = 0;
   // The point must be readable and must use up all the arguments, so a stray extra one is refused
   // and not dropped. With no argument the default Point2F is added.
   if (argc > 2 && (!qelReadPointArg(argc, argv, 2, offset, used) || 2 + used != argc))
   {
      Con::warnf("qelSceneObject::addLinkPoint() - Invalid number of parameters!");
      return -1;
   }
   return object->addLinkPoint(offset);
}

ConsoleMethod(qelSceneObject, setLinkPoint, void, 4, 5, "(id, offset)")
{
   Point2F offset;
   S32 used = 0;
   if (!qelReadPointArg(argc, argv, 3, offset, used) || 3 + used != argc)
   {
      Con::warnf("qelSceneObject::setLinkPoint() - Invalid number of parameters!");
      return;
   }
   // An unknown id changes nothing, and the false that setLinkPoint returns for it is not passed
   // on to the script.
   object->setLinkPoint(Platform::atoi(argv[2]), offset);
}

ConsoleMethod(qelSceneObject, removeLinkPoint, void, 3, 3, "(id)") { object->removeLinkPoint(Platform::atoi(argv[2])); }
ConsoleMethod(qelSceneObject, removeAllLinkPoints, void, 2, 2, "()") { object->removeAllLinkPoints(); }
ConsoleMethod(qelSceneObject, getLinkPoint, const char*, 3, 3, "(id) - world position")
{
   const qelSceneObject::LinkPoint* point = object->findLinkPoint(Platform::atoi(argv[2]));
   // An unknown id yields a default Point2F, which a script cannot tell from a link point that
   // really lies there.
   return qelPointResult(point ? point->worldPosition : Point2F());
}
ConsoleMethod(qelSceneObject, getLinkCount, S32, 2, 2, "()") { return S32(object->getLinkPoints().size()); }

ConsoleMethod(qelSceneObject, getAllLinkpointIDs, const char*, 2, 2, "()")
{
   // Ids come in list order, which removals disturb: after removing 1 from 1, 2, 3 the result
   // lists 3 before 2.
   Vector<S32> ids;
   for (U32 i = 0; i < object->getLinkPoints().size(); i++)
      ids.pushBack(object->getLinkPoints()[i].id);
   return qelIdListResult("qelSceneObject::getAllLinkpointIDs() - Too many linkpoint IDs to return to scripts!", ids);
}

ConsoleMethod(qelSceneObject, getChildrenOfLinkpoint, const char*, 3, 3, "(id)")
{
   const S32 linkId = Platform::atoi(argv[2]);
   Vector<S32> ids;
   const Vector<qelSceneObject::MountChild>& children = object->getMountChildren();
   // A count of 0 marks a child that has dismounted. The count is tested before the object pointer
   // is followed, so such an entry's object is not touched.
   for (U32 i = 0; i < children.size(); i++)
      if (children[i].count > 0 && children[i].object->getMountLinkId() == linkId)
         ids.pushBack(S32(children[i].object->getId()));
   return qelIdListResult("qelSceneObject::getAllMountedChildren() - Too many children to return to scripts!", ids);
}

ConsoleMethod(qelSceneObject, getAllMountedChildren, const char*, 2, 2, "()")
{
   Vector<S32> ids;
   const Vector<qelSceneObject::MountChild>& children = object->getMountChildren();
   // Same rule as above, but for children at any link point; entries left over from past mounts
   // are skipped.
   for (U32 i = 0; i < children.size(); i++)
      if (children[i].count > 0)
         ids.pushBack(S32(children[i].object->getId()));
   return qelIdListResult("qelSceneObject::getAllMountedChildren() - Too many children to return to scripts!", ids);
}
