// zeroedAllocator.h -- an allocator for large tables that start all zero: their pages are mapped only when touched.
#pragma once

#include "platform/platformMemory.h"

#include <cstddef>
#include <new>

/// Allocates with Platform::allocateZeroPages and leaves value-initialised
/// elements as they come (zero bytes), so that a std::vector<T,
/// ZeroedAllocator<T>>(n) of a few megabytes writes nothing: a page nobody
/// touches costs nothing.  For types whose zero bytes are their
/// value-initialised state (integers, pointers).
template <class T>
struct ZeroedAllocator
{
   using value_type = T;

   ZeroedAllocator() = default;
   template <class U>
   ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}

   T* allocate(std::size_t n)
   {
      void* p = Platform::allocateZeroPages(n * sizeof(T));
      if (!p)
         throw std::bad_alloc();
      return static_cast<T*>(p);
   }
   void deallocate(T* p, std::size_t n) noexcept { Platform::freeZeroPages(p, n * sizeof(T)); }

   /// Value-initialisation: the bytes are already zero.
   template <class U>
   void construct(U*) noexcept {}
   template <class U, class... Args>
   void construct(U* p, Args&&... args)
   {
      ::new (static_cast<void*>(p)) U(static_cast<Args&&>(args)...);
   }

   template <class U>
   bool operator==(const ZeroedAllocator<U>&) const noexcept { return true; }
   template <class U>
   bool operator!=(const ZeroedAllocator<U>&) const noexcept { return false; }
};
