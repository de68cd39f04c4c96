// vectorTest.cpp -- growth, storage and element handling of the growable array.
#include "core/vector.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
   /// An element with a real constructor and destructor that counts live
   /// instances, so leaks, double destruction and moved-from use show up.
   struct Tracked
   {
      // Raised by every constructor and lowered by the destructor, so it equals the number of
      // objects alive. A leak leaves it too high, a double destruction too low.
      static int sLive;
      std::string text;

      Tracked() : text("default") { sLive++; }
      Tracked(const char* t) : text(t) { sLive++; }
      Tracked(const Tracked& o) : text(o.text) { sLive++; }
      // The source stays a live object that will be destroyed later, so the count goes up here and
      // nothing is taken off for it. Its text is marked so that reading it afterwards is noticed.
      Tracked(Tracked&& o) noexcept : text(std::move(o.text)) { o.text = "moved-from"; sLive++; }
      Tracked& operator=(const Tracked&) = default;
      // Assignment creates and destroys no object, so the count stays as it is.
      Tracked& operator=(Tracked&& o) noexcept
      {
         text = std::move(o.text);
         o.text = "moved-from";
         return *this;
      }
      ~Tracked() { sLive--; }
      bool operator==(const Tracked& o) const { return text == o.text; }
   };
   int Tracked::sLive = 0;

   // Puts a comma after each element, the last included, so an empty vector gives "" and expected
   // strings end in a comma.
   std::string join(const Vector<Tracked>& v)
   {
      std::string out;
      for (const Tracked& t : v)
         out += t.text + ",";
      return out;
   }

   std::string join(const Vector<S32>& v)
   {
      std::string out;
      for (S32 x : v)
         out += std::to_string(x) + ",";
      return out;
   }
}

TEST(Vector, CapacityGrowsOnlyPastEachMultipleOf16)
{
   Vector<U32> v;
   EXPECT_EQ(v.capacity(), 0u);
   EXPECT_EQ(v.address(), nullptr);
   // Counts capacity changes. Growing in steps of 16 means 50 pushes reallocate at elements 1, 17,
   // 33 and 49 only.
   U32 reallocations = 0;
   for (U32 i = 1; i <= 50; i++)
   {
      U32 before = v.capacity();
      v.pushBack(i);
      if (v.capacity() != before)
      {
         reallocations++;
         EXPECT_TRUE(i == 1 || i == 17 || i == 33 || i == 49) << "grew at count " << i;
      }
      // Capacity is the count rounded up to a multiple of 16: for 17, (17 + 15) / 16 * 16 = 32.
      EXPECT_EQ(v.capacity(), (i + 15) / 16 * 16) << "count " << i;
   }
   EXPECT_EQ(reallocations, 4u);
   for (U32 i = 0; i < 50; i++)
      ASSERT_EQ(v[i], i + 1);
}

TEST(Vector, OnlyStorageCallsShrinkStorage)
{
   Vector<U8> v;
   v.setSize(40);
   EXPECT_EQ(v.capacity(), 48u);
   // Kept to show that shrinking the count leaves the elements where they are, not merely that the
   // capacity number stays the same.
   const U8* storage = v.address();

   v.setSize(3);   // smaller: storage kept
   EXPECT_EQ(v.size(), 3u);
   EXPECT_EQ(v.capacity(), 48u);
   EXPECT_EQ(v.address(), storage);
   v.setSize(0);
   EXPECT_EQ(v.capacity(), 48u);
   v.decrement(5);   // never below zero
   EXPECT_EQ(v.size(), 0u);

   v.setSize(5);
   // compact() gives back unused storage but still rounds up, so 5 elements keep room for 16.
   v.compact();
   EXPECT_EQ(v.size(), 5u);
   EXPECT_EQ(v.capacity(), 16u);

   // Reserving changes capacity and not the count. 100 rounds up to 112.
   v.reserve(100);
   EXPECT_EQ(v.size(), 5u);
   EXPECT_EQ(v.capacity(), 112u);

   // Storage of size zero drops the elements and frees the array, which puts the vector back in
   // its initial state with a null address.
   v.resizeStorage(0);
   EXPECT_EQ(v.size(), 0u);
   EXPECT_EQ(v.capacity(), 0u);
   EXPECT_EQ(v.address(), nullptr);
}

TEST(Vector, NewElementsAreZeroed)
{
   Vector<S32> v;
   v.setSize(20);
   // Fills the storage with a nonzero pattern, so elements that reappear without being zeroed
   // would show as -1.
   for (S32& x : v)
      x = -1;
   v.setSize(2);
   v.setSize(20);   // regrown within the same storage
   // Element 1 was below the reduced count, so it keeps its value. Those from 2 on left the vector
   // and must come back as zero.
   EXPECT_EQ(v[1], -1);
   for (U32 i = 2; i < 20; i++)
      ASSERT_EQ(v[i], 0) << i;
   v.increment(3);
   EXPECT_EQ(v.last(), 0);
}

TEST(Vector, EditingOperations)
{
   struct Case
   {
      const char* name;
      // A plain function pointer is enough, because the lambdas in the table capture nothing.
      void (*edit)(Vector<S32>&);
      const char* expected;
   };
   // Erasing past the end is ignored, while inserting at the count is valid and appends.
   // eraseUnordered fills the gap with the last element, so erasing index 1 of 0,1,2,3,4 leaves
   // 0,4,2,3.
   const Case cases[] = {
      {"erase middle", [](Vector<S32>& v) { v.erase(1); }, "0,2,3,4,"},
      {"erase last", [](Vector<S32>& v) { v.erase(4); }, "0,1,2,3,"},
      {"erase past end ignored", [](Vector<S32>& v) { v.erase(5); }, "0,1,2,3,4,"},
      {"eraseUnordered middle", [](Vector<S32>& v) { v.eraseUnordered(1); }, "0,4,2,3,"},
      {"eraseUnordered last", [](Vector<S32>& v) { v.eraseUnordered(4); }, "0,1,2,3,"},
      {"eraseUnordered past end ignored", [](Vector<S32>& v) { v.eraseUnordered(9); }, "0,1,2,3,4,"},
      {"insert front", [](Vector<S32>& v) { v.insert(0, 9); }, "9,0,1,2,3,4,"},
      {"insert middle", [](Vector<S32>& v) { v.insert(2, 9); }, "0,1,9,2,3,4,"},
      {"insert at count", [](Vector<S32>& v) { v.insert(5, 9); }, "0,1,2,3,4,9,"},
      {"insert default", [](Vector<S32>& v) { v.insert(1); }, "0,0,1,2,3,4,"},
      {"pushFront", [](Vector<S32>& v) { v.pushFront(7); }, "7,0,1,2,3,4,"},
      {"popBack popFront", [](Vector<S32>& v) { v.popBack(); v.popFront(); }, "1,2,3,"},
      {"remove value", [](Vector<S32>& v) { EXPECT_TRUE(v.remove(3)); EXPECT_FALSE(v.remove(8)); }, "0,1,2,4,"},
      {"append self", [](Vector<S32>& v) { v.append(v); }, "0,1,2,3,4,0,1,2,3,4,"},
      {"clear", [](Vector<S32>& v) { v.clear(); }, ""},
   };
   for (const Case& c : cases)
   {
      // Each case starts from its own fresh vector, so the order of the table does not matter.
      Vector<S32> v = {0, 1, 2, 3, 4};
      c.edit(v);
      EXPECT_EQ(join(v), c.expected) << c.name;
   }

   Vector<S32> one = {5};
   // The removed element is also the last one, so there is no other element to fill the gap with.
   one.eraseUnordered(0);
   EXPECT_TRUE(one.empty());
}

TEST(Vector, InsertAcrossGrowthKeepsOrder)
{
   Vector<S32> v;
   // Sixteen elements fill the first storage step exactly, so the next insert has to reallocate.
   for (S32 i = 0; i < 16; i++)
      v.pushBack(i);
   v.insert(3, 100);   // 17th element forces growth mid-insert
   EXPECT_EQ(v.capacity(), 32u);
   EXPECT_EQ(v.size(), 17u);
   EXPECT_EQ(v[2], 2);
   EXPECT_EQ(v[3], 100);
   EXPECT_EQ(v[4], 3);
   EXPECT_EQ(v.last(), 15);
   EXPECT_EQ(v.indexOf(100), 3);
   // A missing value gives -1 from indexOf but end() from find.
   EXPECT_EQ(v.indexOf(-5), -1);
   EXPECT_EQ(v.find(-5), v.end());
}

TEST(Vector, PushingOwnElementSurvivesGrowth)
{
   Vector<S32> ints;
   Vector<Tracked> objects;
   // Brings both vectors to exactly 16 elements, so the next push reallocates while its argument
   // still refers to the old storage.
   for (S32 i = 0; i < 16; i++)
   {
      ints.pushBack(i + 1);
      objects.pushBack(Tracked(std::to_string(i).c_str()));
   }
   ints.pushBack(ints[0]);   // the reference lives in storage that moves
   objects.pushBack(objects[0]);
   // There is room for this one, but the elements shift up by one and the argument is among them.
   // Read after the shift, slot 15 would hold "14", so the value must be saved first.
   objects.insert(0, objects[15]);
   EXPECT_EQ(ints.last(), 1);
   EXPECT_EQ(objects.last().text, "0");
   EXPECT_EQ(objects.first().text, "15");
   EXPECT_EQ(objects.size(), 18u);
}

TEST(Vector, ObjectElementsAreConstructedAndDestroyedOnce)
{
   // Starts from zero so that the counts below do not depend on other tests.
   Tracked::sLive = 0;
   {
      Vector<Tracked> v;
      for (int i = 0; i < 40; i++)
         v.pushBack(Tracked(std::to_string(i).c_str()));
      EXPECT_EQ(Tracked::sLive, 40);

      v.erase(0);
      v.eraseUnordered(0);   // "39" moves to the front
      // The erases left 38 elements, 39,2,3 and so on up to 38. The insert makes 39, and its
      // temporary is gone before the count is checked.
      v.insert(1, Tracked("x"));
      EXPECT_EQ(v[0].text, "39");
      EXPECT_EQ(v[1].text, "x");
      EXPECT_EQ(v[2].text, "2");
      EXPECT_EQ(Tracked::sLive, 39);

      v.setSize(10);
      // Lowering the count must run the destructors of the 29 elements cut off, even though the
      // storage is kept.
      EXPECT_EQ(Tracked::sLive, 10);
      v.setSize(12);
      EXPECT_EQ(v[11].text, "default");
      v.increment(2);
      v.decrement(3);
      // 12 elements, plus 2, minus 3.
      EXPECT_EQ(Tracked::sLive, 11);
      v.emplaceBack("e");
      EXPECT_EQ(v.last().text, "e");

      Vector<Tracked> copy(v);
      EXPECT_EQ(join(copy), join(v));
      // The copy is sized from its 12 elements and not from the larger storage that v still holds.
      EXPECT_EQ(copy.capacity(), 16u);
      // 12 elements in v and 12 in the copy.
      EXPECT_EQ(Tracked::sLive, 24);

      Vector<Tracked> moved(std::move(copy));
      // A vector that has been moved from must be empty and usable. The total stays at 24, so no
      // element was duplicated or left behind.
      EXPECT_TRUE(copy.empty());
      EXPECT_EQ(Tracked::sLive, 24);
      moved = v;   // assign over live elements
      // The 12 old elements of the target must be destroyed or reused: leaking them would give 36.
      EXPECT_EQ(Tracked::sLive, 24);
      EXPECT_TRUE(moved == v);

      v.compact();
      // Storage for 3 rounds up to 16 slots, but the elements are still cut to the 3 asked for.
      // With the 12 in moved, 15 stay alive.
      v.resizeStorage(3);
      EXPECT_EQ(v.capacity(), 16u);
      EXPECT_EQ(Tracked::sLive, 15);
      EXPECT_EQ(join(v), "39,x,2,");
   }
   // Both vectors have left the block, so anything above zero is a leak and anything below is a
   // double destruction.
   EXPECT_EQ(Tracked::sLive, 0);
}

TEST(Vector, CopyRoundsCapacityToCount)
{
   Vector<U16> big;
   big.setSize(100);
   big[99] = 7;
   // Leaves 20 elements in storage for 112, so the copy's capacity of 32 can only come from the
   // count.
   big.setSize(20);
   Vector<U16> copy;
   copy = big;
   EXPECT_EQ(copy.size(), 20u);
   EXPECT_EQ(copy.capacity(), 32u);
   const Vector<U16>& self = copy;
   copy = self;   // self-assignment keeps the elements
   EXPECT_EQ(copy.size(), 20u);
   Vector<U16> empty;
   // Assigning an empty vector releases the target's storage, unlike setSize(0), which keeps it.
   copy = empty;
   EXPECT_EQ(copy.capacity(), 0u);
   EXPECT_EQ(copy.address(), nullptr);
}
