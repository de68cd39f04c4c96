// testMain.cpp -- entry point of every GoogleTest executable.
#include "core/frameAllocator.h"
#include "core/stringTable.h"

#include <gtest/gtest.h>
#include <clocale>

namespace
{
   /// The library services every engine call may rely on: the frame allocator
   /// and the string table, made once for the whole executable as at start-up.
   class CoreServicesEnvironment : public ::testing::Environment
   {
   public:
      void SetUp() override
      {
         FrameAllocator::init(FrameAllocator::DefaultCapacity);
         StringTable::create();
      }
      void TearDown() override
      {
         StringTable::destroy();
         FrameAllocator::destroy();
      }
   };
}

int main(int argc, char** argv)
{
   std::setlocale(LC_ALL, "C");
   ::testing::InitGoogleTest(&argc, argv);
   ::testing::AddGlobalTestEnvironment(new CoreServicesEnvironment);
   return RUN_ALL_TESTS();
}
