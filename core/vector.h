// vector.h -- the engine's growable array.
#pragma once

#include "core/outOfMemory.h"
#include "platform/platformMemory.h"
#include "platform/types.h"

#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

/// The storage step shared by every vector of trivially copyable elements.
/// n > 0: capacity becomes n rounded up to a multiple of 16, the storage is
/// reallocated (or allocated) to capacity x elementSize bytes, count becomes n.
/// n = 0: the storage is freed, array null, count and capacity 0.
/// Bytes past the old storage are left as the heap gives them; the caller
/// initialises them.  Heap exhaustion ends the process with a message.
bool vectorResize(U32* capacity, U32* count, void** array, U32 n, U32 elementSize);


/// A growable array: count elements in use inside capacity elements of heap
/// storage.
///
/// Invariants:
///  - count <= capacity; capacity is always a multiple of 16 (0 with no storage).
///  - Growth happens only when the count would pass the capacity, and then to
///    the next multiple of 16: a vector filled one element at a time
///    reallocates at counts 17, 33, 49, ...  Shrinking the count (setSize,
///    decrement, erase, clear) never reallocates; only resizeStorage(n),
///    compact() and resizeStorage(0) shrink or free the storage.
///  - Elements [0, count) are live objects; new elements made by setSize,
///    increment, insert(index) or resizeStorage are value-initialised (zero for
///    plain records).
///  - Trivially copyable elements are moved with raw memory copies and their
///    storage is reallocated in place where the heap can; other element types
///    are move-constructed, move-assigned and destroyed properly, so a Vector
///    may hold objects with constructors and destructors.
///  - Any operation that may grow the storage invalidates pointers, references
///    and iterators to elements.  Values passed in by reference may be
///    elements of the same vector: they are copied before anything moves.
///
/// Positions are U32 indices (an iterator's index is it - begin()).  Out-of-range indices to erase/eraseUnordered are ignored;
/// operator[] does not check.
template <typename T>
class Vector
{
public:
   typedef T        value_type;
   typedef T*       iterator;
   typedef const T* const_iterator;

   Vector() {}
   Vector(std::initializer_list<T> values)
   {
      reserve(U32(values.size()));
      for (const T& v : values)
         pushBack(v);
   }
   Vector(const Vector& other) { assign(other); }
   Vector(Vector&& other) noexcept
      : mCount(other.mCount), mCapacity(other.mCapacity), mArray(other.mArray)
   {
      other.mCount = other.mCapacity = 0;
      other.mArray = nullptr;
   }
   ~Vector() { resizeStorage(0); }

   Vector& operator=(const Vector& other)
   {
      assign(other);
      return *this;
   }
   Vector& operator=(Vector&& other) noexcept
   {
      if (this != &other)
      {
         resizeStorage(0);
         mCount = other.mCount;
         mCapacity = other.mCapacity;
         mArray = other.mArray;
         other.mCount = other.mCapacity = 0;
         other.mArray = nullptr;
      }
      return *this;
   }

   // -- Access ---------------------------------------------------------------

   U32  size() const { return mCount; }
   bool empty() const { return mCount == 0; }
   /// Number of elements the storage holds (a multiple of 16).
   U32  capacity() const { return mCapacity; }
   /// The element buffer; null while the vector has no storage.
   T*       address() { return mArray; }
   const T* address() const { return mArray; }

   T&       operator[](U32 index) { return mArray[index]; }
   const T& operator[](U32 index) const { return mArray[index]; }
   /// first()/last() need a non-empty vector.
   T&       first() { return mArray[0]; }
   const T& first() const { return mArray[0]; }
   T&       last() { return mArray[mCount - 1]; }
   const T& last() const { return mArray[mCount - 1]; }
   T&       front() { return first(); }
   const T& front() const { return first(); }
   T&       back() { return last(); }
   const T& back() const { return last(); }

   iterator       begin() { return mArray; }
   iterator       end() { return mArray + mCount; }
   const_iterator begin() const { return mArray; }
   const_iterator end() const { return mArray + mCount; }

   /// Index of the first element equal to value, -1 when none.
   S32 indexOf(const T& value) const
   {
      for (U32 i = 0; i < mCount; i++)
         if (mArray[i] == value)
            return S32(i);
      return -1;
   }
   bool contains(const T& value) const { return indexOf(value) >= 0; }
   /// Iterator to the first element equal to value, end() when none.
   iterator find(const T& value)
   {
      S32 i = indexOf(value);
      return i < 0 ? end() : mArray + i;
   }
   const_iterator find(const T& value) const
   {
      S32 i = indexOf(value);
      return i < 0 ? end() : mArray + i;
   }

   bool operator==(const Vector& other) const
   {
      if (mCount != other.mCount)
         return false;
      for (U32 i = 0; i < mCount; i++)
         if (!(mArray[i] == other.mArray[i]))
            return false;
      return true;
   }
   bool operator!=(const Vector& other) const { return !(*this == other); }

   // -- Size and storage -----------------------------------------------------

   /// capacity < n: resizeStorage(n); otherwise count := n with the storage
   /// kept (elements past n are destroyed, new ones value-initialised).
   /// Returns the count.
   U32 setSize(U32 n)
   {
      if (mCapacity < n)
         resizeStorage(n);
      else if (n < mCount)
         destroyRange(n, mCount), mCount = n;
      else
         constructRange(mCount, n), mCount = n;
      return mCount;
   }

   /// Storage for at least n elements; the count is unchanged.
   void reserve(U32 n)
   {
      if (mCapacity < n)
         growStorage(n);
   }

   /// count += n (new elements value-initialised), growing when needed.
   void increment(U32 n = 1)
   {
      U32 newCount = checkedAdd(mCount, n);
      if (newCount > mCapacity)
         growStorage(newCount);
      constructRange(mCount, newCount);
      mCount = newCount;
   }

   /// count -= n, not below 0.
   void decrement(U32 n = 1)
   {
      U32 newCount = n >= mCount ? 0 : mCount - n;
      destroyRange(newCount, mCount);
      mCount = newCount;
   }

   /// count := 0; the storage is kept.
   void clear() { decrement(mCount); }

   /// The storage becomes exactly n rounded up to 16 elements and the count n:
   /// the one call (with compact) that can shrink storage; 0 frees it.
   bool resizeStorage(U32 n)
   {
      if (n < mCount)
      {
         destroyRange(n, mCount);
         mCount = n;
      }
      U32 oldCount = mCount;
      if (kRaw)
      {
         U32 keep = mCount;
         vectorResize(&mCapacity, &keep, reinterpret_cast<void**>(&mArray), n, sizeof(T));
      }
      else
         moveToStorage(roundCapacity(n));
      constructRange(oldCount, n);
      mCount = n;
      return true;
   }

   /// Shrinks the storage to the count rounded up to 16 (frees it when empty).
   void compact() { resizeStorage(mCount); }

   // -- Adding and removing ----------------------------------------------------

   void pushBack(const T& value)
   {
      if (mCount < mCapacity)
         new (mArray + mCount) T(value);
      else
      {
         T copy(value);   // value may live in the storage about to move
         growStorage(checkedAdd(mCount, 1));
         new (mArray + mCount) T(std::move(copy));
      }
      mCount++;
   }
   void pushBack(T&& value)
   {
      if (mCount < mCapacity)
         new (mArray + mCount) T(std::move(value));
      else
      {
         T moved(std::move(value));
         growStorage(checkedAdd(mCount, 1));
         new (mArray + mCount) T(std::move(moved));
      }
      mCount++;
   }
   /// Constructs a new last element from the arguments and returns it.
   template <typename... Args>
   T& emplaceBack(Args&&... args)
   {
      if (mCount < mCapacity)
         new (mArray + mCount) T(std::forward<Args>(args)...);
      else
      {
         T made(std::forward<Args>(args)...);
         growStorage(checkedAdd(mCount, 1));
         new (mArray + mCount) T(std::move(made));
      }
      return mArray[mCount++];
   }
   void pushFront(const T& value) { insert(0, value); }

   /// Removes the last / first element; nothing when empty.
   void popBack() { decrement(1); }
   void popFront() { erase(0); }

   /// Inserts a value-initialised element at index (at the end when index >= count).
   void insert(U32 index) { insert(index, T()); }
   /// Inserts a copy of value at index (at the end when index >= count); the
   /// elements from index on move up by one.
   void insert(U32 index, const T& value) { insertMoved(index, T(value)); }
   void insert(U32 index, T&& value) { insertMoved(index, T(std::move(value))); }

   /// Removes the element at index keeping the order; the elements after it
   /// move down by one.  index >= count: nothing happens.
   void erase(U32 index)
   {
      if (index >= mCount)
         return;
      if (kRaw)
         std::memmove(static_cast<void*>(mArray + index), mArray + index + 1, (mCount - index - 1) * sizeof(T));
      else
      {
         for (U32 i = index; i + 1 < mCount; i++)
            mArray[i] = std::move(mArray[i + 1]);
         mArray[mCount - 1].~T();
      }
      mCount--;
   }

   /// Removes the element at index by moving the last element into its place
   /// (order not kept).  index >= count: nothing happens.
   void eraseUnordered(U32 index)
   {
      if (index >= mCount)
         return;
      if (index < mCount - 1)
         mArray[index] = std::move(mArray[mCount - 1]);
      if (!kRaw)
         mArray[mCount - 1].~T();
      mCount--;
   }

   /// Removes the first element equal to value; false when none.
   bool remove(const T& value)
   {
      S32 i = indexOf(value);
      if (i < 0)
         return false;
      erase(U32(i));
      return true;
   }

   /// Makes this vector a copy of other: storage of other's count rounded to
   /// 16, then a copy of every element.
   void assign(const Vector& other)
   {
      if (this == &other)
         return;
      if (kRaw)
      {
         U32 keep = 0;
         mCount = 0;
         vectorResize(&mCapacity, &keep, reinterpret_cast<void**>(&mArray), other.mCount, sizeof(T));
         if (other.mCount)
            std::memcpy(static_cast<void*>(mArray), other.mArray, other.mCount * sizeof(T));
      }
      else
      {
         clear();
         moveToStorage(roundCapacity(other.mCount));
         for (U32 i = 0; i < other.mCount; i++)
            new (mArray + i) T(other.mArray[i]);
      }
      mCount = other.mCount;
   }

   /// Appends copies of every element of other.
   void append(const Vector& other)
   {
      if (this == &other)
      {
         Vector copy(other);
         append(copy);
         return;
      }
      reserve(checkedAdd(mCount, other.mCount));
      for (U32 i = 0; i < other.mCount; i++)
         new (mArray + mCount + i) T(other.mArray[i]);
      mCount += other.mCount;
   }

private:
   static constexpr bool kRaw = std::is_trivially_copyable<T>::value;

   static U32 roundCapacity(U32 n)
   {
      if (n > 0xFFFFFFF0u)
         outOfMemory("Vector", U64(n) * sizeof(T));
      return (n + 15u) & ~15u;
   }
   static U32 checkedAdd(U32 a, U32 b)
   {
      if (U64(a) + b > 0xFFFFFFF0u)
         outOfMemory("Vector", (U64(a) + b) * sizeof(T));
      return a + b;
   }

   /// Grows the storage to hold at least n elements (n rounded up to 16).
   void growStorage(U32 n)
   {
      if (kRaw)
      {
         U32 keep = mCount;
         vectorResize(&mCapacity, &keep, reinterpret_cast<void**>(&mArray), n, sizeof(T));
      }
      else
         moveToStorage(roundCapacity(n));
   }

   /// Non-trivial elements: moves the live elements into fresh storage of
   /// newCapacity elements (>= count); 0 frees the storage.
   void moveToStorage(U32 newCapacity)
   {
      if (newCapacity == mCapacity)
         return;
      T* fresh = nullptr;
      if (newCapacity)
      {
         U64 bytes = U64(newCapacity) * sizeof(T);
         fresh = static_cast<T*>(Platform::malloc(dsize_t(bytes)));
         if (!fresh)
            outOfMemory("Vector", bytes);
         for (U32 i = 0; i < mCount; i++)
         {
            new (fresh + i) T(std::move(mArray[i]));
            mArray[i].~T();
         }
      }
      Platform::free(mArray);
      mArray = fresh;
      mCapacity = newCapacity;
   }

   void insertMoved(U32 index, T&& value)
   {
      if (index > mCount)
         index = mCount;
      U32 newCount = checkedAdd(mCount, 1);
      if (newCount > mCapacity)
         growStorage(newCount);
      if (kRaw)
      {
         std::memmove(static_cast<void*>(mArray + index + 1), mArray + index, (mCount - index) * sizeof(T));
         new (mArray + index) T(std::move(value));
      }
      else if (index == mCount)
         new (mArray + index) T(std::move(value));
      else
      {
         new (mArray + mCount) T(std::move(mArray[mCount - 1]));
         for (U32 i = mCount - 1; i > index; i--)
            mArray[i] = std::move(mArray[i - 1]);
         mArray[index] = std::move(value);
      }
      mCount = newCount;
   }

   void constructRange(U32 from, U32 to)
   {
      if (from >= to)
         return;
      if (kRaw && std::is_trivially_default_constructible<T>::value)
         std::memset(static_cast<void*>(mArray + from), 0, (to - from) * sizeof(T));
      else
         for (U32 i = from; i < to; i++)
            new (mArray + i) T();
   }
   void destroyRange(U32 from, U32 to)
   {
      if (!std::is_trivially_destructible<T>::value)
         for (U32 i = from; i < to; i++)
            mArray[i].~T();
   }

   U32 mCount = 0;
   U32 mCapacity = 0;
   T*  mArray = nullptr;
};
