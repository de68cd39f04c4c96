// componentMutex.cpp -- ComponentMutex: thread tokens, taking and releasing.
#include "components/componentMutex.h"

#include <thread>

namespace
{
   /// The calling thread's token: 1, 2, ... in the order threads first ask.
   U32 componentThreadToken()
   {
      static std::atomic<U32> next{1};
      thread_local const U32 token = next.fetch_add(1, std::memory_order_relaxed);
      return token;
   }
}

void ComponentMutex::lock()
{
   const U32 token = componentThreadToken();
   // Only this thread ever stores its own token, so a relaxed read that sees it is exact.
   if (mOwner.load(std::memory_order_relaxed) == token)
   {
      ++mDepth;
      return;
   }
   U32 expected = 0;
   while (!mOwner.compare_exchange_weak(expected, token, std::memory_order_acquire, std::memory_order_relaxed))
   {
      expected = 0;
      std::this_thread::yield();
   }
   mDepth = 1;
}

void ComponentMutex::unlock()
{
   if (--mDepth == 0)
      mOwner.store(0, std::memory_order_release);
}
