// testMain.cpp -- entry point of every GoogleTest executable.
#include "console/console.h"
#include "core/frameAllocator.h"
#include "core/stringTable.h"

#include <gtest/gtest.h>
#include <clocale>
#include <cstdlib>

namespace
{
   /// The library services every engine call may rely on: the frame allocator
   /// and the string table, made once for the whole executable as at start-up.
   class TestMainCoreServices : public ::testing::Environment
   {
   public:
      void SetUp() override
      {
         FrameAllocator::init(FrameAllocator::DefaultCapacity);
         StringTable::create();
      }
      void TearDown() override
      {
         // As at the end of the program: the functions the tests defined
         // let go of their compiled scripts.
         Con::shutdown();
         StringTable::destroy();
         FrameAllocator::destroy();
      }
   };
}

int main(int argc, char** argv)
{
   // The drivers of the test environment (tests/CMakeLists.txt), for a run
   // started by hand, unless the caller chose others.
   setenv("SDL_VIDEODRIVER", "offscreen", 0);
   setenv("ALSOFT_DRIVERS", "null", 0);
   std::setlocale(LC_ALL, "C");
   ::testing::InitGoogleTest(&argc, argv);
   ::testing::AddGlobalTestEnvironment(new TestMainCoreServices);
   return RUN_ALL_TESTS();
}
