// scriptGroup.h -- a group whose behaviour lives in script namespaces, told when it is added and removed.
#pragma once

#include "console/objects/simGroup.h"

/// As `ScriptObject`, for a group: "onRemove" runs before any member is unregistered.
class ScriptGroup : public SimGroup
{
   typedef SimGroup Parent;

public:
   DECLARE_CONOBJECT(ScriptGroup);

   ScriptGroup();
   bool onAdd() override;
   void onRemove() override;
};
