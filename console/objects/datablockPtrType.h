// datablockPtrType.h -- the console type of a field that points at a datablock of class T.
#pragma once

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/objects/consoleTypes.h"
#include "console/objects/simManager.h"
#include "platform/platformString.h"

/// Set from an object's name or id ("" clears it; an object that is not a T
/// clears it with a message); read back as the object's name or its id.
template <class T>
class DatablockPtrType : public ConsoleBaseType
{
public:
   enum ReadBack { AsId, AsName };

   DatablockPtrType(S32* idPtr, const char* typeName, const char* className, ReadBack readBack)
      : ConsoleBaseType(sizeof(T*), idPtr, typeName), mClassName(className), mReadBack(readBack)
   {
   }

   void setData(void* dptr, S32 argc, const char** argv, const EnumTable*, U32) override
   {
      if (argc != 1)
      {
         Con::printf("Cannot set multiple args to a single pointer.");
         return;
      }
      T*& slot = *static_cast<T**>(dptr);
      slot = nullptr;
      if (!argv[0] || !argv[0][0])
         return;
      T* object = nullptr;
      if (Sim::findObject(argv[0], object))
         slot = object;
      else
         Con::printf("Object '%s' is not a member of the '%s' data block class", argv[0], mClassName);
   }

   const char* getData(void* dptr, const EnumTable*, U32) override
   {
      const T* object = *static_cast<T**>(dptr);
      if (mReadBack == AsName)
      {
         const char* name = object ? object->getName() : nullptr;
         return name ? name : "";
      }
      char* text = Con::allocReturnBuffer(16);
      if (object)
         Platform::sprintf(text, 16, "%u", unsigned(object->getId()));
      else
         text[0] = 0;
      return text;
   }

   const char* getTypeClassName() override { return mClassName; }
   bool isDatablockType() override { return true; }

private:
   const char* mClassName;
   ReadBack mReadBack;
};
