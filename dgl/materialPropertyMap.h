// materialPropertyMap.h -- the script object that maps material names to extra properties (detail, environment, sound, colours).
#pragma once

#include "console/objects/simObject.h"
#include "core/vector.h"
#include "math/color.h"

/// Scripts create one object of this class named "MaterialPropertyMap" and
/// fill it through `addMaterialMapping`.  No persistent fields of its own.
class MaterialPropertyMap : public SimObject
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(MaterialPropertyMap);

   /// One material's properties.  A new entry has no detail or environment
   /// map (null), reflectance 0, sound type -1 and both colours (0, 0, 0, 1).
   struct MapEntry
   {
      StringTableEntry name = nullptr;
      StringTableEntry detailMapName = nullptr;
      StringTableEntry environMapName = nullptr;
      U32 reserved[2] = {0, 0};           ///< cleared with the maps; unused
      F32 environMapFactor = 0.0f;        ///< reflectance
      S32 sound = -1;
      ColorF colors[2] = {ColorF(0, 0, 0, 1), ColorF(0, 0, 0, 1)};
   };

   /// The entry whose name equals the text ignoring case, or null.
   const MapEntry* getMapEntry(const char* name) const;
   MapEntry* getMapEntry(const char* name);

   /// argv[0] is the material name, the rest its parameters:
   ///   "detail: <name>"             detail texture (the rest of the parameter)
   ///   "environment: <name> <f>"    environment map and reflectance (0 when missing)
   ///   "color: r g b a1 a2"         colours (r, g, b, a1) and (r, g, b, a2); missing words are 0
   ///   "sound: <n>"                 sound type
   /// Prefixes ignore case; blanks and tabs after the colon are skipped.  An
   /// existing entry is reported as overwritten and keeps its other values,
   /// but its detail and environment maps are cleared first.  Unknown
   /// parameters are reported and skipped.  Always true.
   bool addMapping(S32 argc, const char** argv);

   U32 getEntryCount() const { return mEntries.size(); }

private:
   Vector<MapEntry> mEntries;
};
