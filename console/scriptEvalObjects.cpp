// scriptEvalObjects.cpp -- the interpreter's reach into script objects (names, fields, methods).
//
// Script objects arrive with the object model; until then no text names an
// object, so method calls report an unknown object and field access works on
// the components of plain values only.
#include "console/scriptEval.h"

SimObject* ScriptEval::findObject(const char*)
{
   return nullptr;
}

S64 ScriptEval::findChildByInternalName(SimObject*, StringTableEntry, bool, const char*)
{
   return 0;
}

std::string ScriptEval::getObjectField(SimObject*, StringTableEntry, const char*)
{
   return std::string();
}

void ScriptEval::setObjectField(SimObject*, StringTableEntry, const char*, const char*)
{
}

void* ScriptEval::lookupMethodEntry(SimObject*, StringTableEntry)
{
   return nullptr;
}

void ScriptEval::printObjectChain(SimObject*)
{
}
