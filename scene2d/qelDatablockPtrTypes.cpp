// qelDatablockPtrTypes.cpp -- the 2D datablock pointer console types.
#include "scene2d/qelDatablockPtrTypes.h"

#include "console/console.h"
#include "console/simManager.h"
#include "scene2d/imageMap/qelImageMapDatablock.h"
#include "scene2d/qelBaseDatablock.h"

namespace
{
   template <class T>
   class qelDatablockPtrType : public ConsoleBaseType
   {
   public:
      qelDatablockPtrType(S32* idPtr, const char* typeName, const char* className)
         : ConsoleBaseType(sizeof(T*), idPtr, typeName), mClassName(className)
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
         const char* name = object ? object->getName() : nullptr;
         return name ? name : "";
      }

      const char* getTypeClassName() override { return mClassName; }
      bool isDatablockType() override { return true; }

   private:
      const char* mClassName;
   };
}

S32 TypeqelBaseDatablockPtr = -1;
S32 TypeqelImageMapDatablockPtr = -1;
static qelDatablockPtrType<qelBaseDatablock> gTypeqelBaseDatablockPtr(&TypeqelBaseDatablockPtr, "TypeqelBaseDatablockPtr",
                                                                      "qelBaseDatablock");
static qelDatablockPtrType<qelImageMapDatablock> gTypeqelImageMapDatablockPtr(&TypeqelImageMapDatablockPtr,
                                                                              "TypeqelImageMapDatablockPtr",
                                                                              "qelImageMapDatablock");
