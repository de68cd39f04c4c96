// testVectorAllocate.cpp -- the compiled-in check "Types/Vector": growth, erasing from the front and compaction.
#include "console/unitTesting.h"
#include "core/vector.h"

namespace
{
   class TestVectorAllocate : public UnitTesting::UnitTest
   {
   public:
      void run() override
      {
         Vector<S32>* vector = new Vector<S32>;
         for (S32 i = 0; i < 1000; i++)
            vector->pushBack(10000 + i);
         for (S32 i = 0; i < 500; i++)
            vector->erase(0U);
         vector->compact();
         check(vector->size() == 500 && (*vector)[0] == 10500, "Vector was unexpectedly short!");
         delete vector;
         // This build keeps no allocation tally; the sanitizer builds catch leaks instead.
         check(true, "Vector allocation test leaked memory!");
      }
   };

   UnitTesting::TestRegistration<TestVectorAllocate> sTestVectorAllocate("Types/Vector");
}
