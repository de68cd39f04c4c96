// containers_script.cpp -- the script face of the extension containers and iterators.
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "ext/wzArray.h"
#include "ext/wzHashtable.h"
#include "ext/wzIterator.h"
#include "ext/wzList.h"
#include "ext/wzMatrix2D.h"
#include "ext/wzRegister.h"
#include "math/random.h"
#include "platform/platform.h"

using namespace Ferrowyn;

// Lets scripts build containers and walk them by numeric id. A create function makes the C++
// object, wzRegister enters it and the id goes back to the script; later calls on that id arrive
// in the methods below with object already set. Method counts include two leading entries, so a
// method's first own argument is argv[2], while the create functions start at argv[1]. Element
// text is handed back through Con::copyToReturnBuffer. Iterators are made from a container and
// then driven by hasNext and getNext.
ConsoleFunction(wzArrayCreate, S32, 2, 2, "(size) A new array of size empty slots.")
{
   return S32(wzRegister(wzArray::create(Platform::atoi(argv[1]))));
}

ConsoleFunction(wzListCreate, S32, 1, 1, "() A new empty list.")
{
   return S32(wzRegister(new wzList));
}

ConsoleFunction(wzHashtableCreate, S32, 2, 2, "(bucketCount) A new hash table.")
{
   return S32(wzRegister(wzHashtable::create(Platform::atoi(argv[1]))));
}

ConsoleFunction(wzMatrix2DCreate, S32, 3, 3, "(rows, cols) A new table, all cells empty.")
{
   return S32(wzRegister(wzMatrix2D::create(Platform::atoi(argv[1]), Platform::atoi(argv[2]))));
}

// ---- wzArray ----------------------------------------------------------------------------

ConsoleMethod(wzArray, setElem, void, 4, 4, "(index, text)")
{
   object->setElem(Platform::atoi(argv[2]), argv[3]);
}

ConsoleMethod(wzArray, getElem, const char*, 3, 3, "(index)")
{
   // The slot's text goes out through the return buffer rather than as the container's own
   // pointer, so the script does not depend on a slot that may be set or removed later.
   return Con::copyToReturnBuffer(object->getElem(Platform::atoi(argv[2])));
}

ConsoleMethod(wzArray, removeElem, void, 3, 3, "(index)")
{
   object->removeElem(Platform::atoi(argv[2]));
}

ConsoleMethod(wzArray, isEmpty, bool, 3, 3, "(index)")
{
   // Asks about one slot, unlike the list's isEmpty, which takes no index and asks about the whole
   // list.
   return object->isEmpty(Platform::atoi(argv[2]));
}

ConsoleMethod(wzArray, getSize, S32, 2, 2, "()")
{
   return object->getSize();
}

ConsoleMethod(wzArray, randomize, void, 2, 2, "() Permutes the slots.")
{
   object->randomize();
}

ConsoleMethod(wzArray, getIterator, S32, 2, 2, "() A new iterator over the slots.")
{
   // The cursor knows how to walk this container; the wrapper is what the script sees. Passing
   // false asks for the kind whose getNext gives text, where the graph functions pass true for
   // node indices.
   return S32(wzIterator::create(new wzArrayIterator(object), false));
}

// ---- wzList -----------------------------------------------------------------------------

ConsoleMethod(wzList, addTail, void, 3, 3, "(text)")
{
   object->addTailText(argv[2]);
}

ConsoleMethod(wzList, addHead, void, 3, 3, "(text)")
{
   object->addHeadText(argv[2]);
}

ConsoleMethod(wzList, getHead, const char*, 2, 2, "()")
{
   // List elements are not plain text, so textOf converts them before the copy; array slots and
   // hash table values need no such step.
   return Con::copyToReturnBuffer(wzList::textOf(object->getHead()));
}

ConsoleMethod(wzList, getTail, const char*, 2, 2, "()")
{
   return Con::copyToReturnBuffer(wzList::textOf(object->getTail()));
}

ConsoleMethod(wzList, getCount, S32, 2, 2, "()")
{
   return object->getCount();
}

ConsoleMethod(wzList, removeHead, bool, 2, 2, "() False for an empty list.")
{
   // The result lets a script empty a list by calling this until it returns false, with no need to
   // read the count first.
   return object->removeHead();
}

ConsoleMethod(wzList, removeTail, bool, 2, 2, "() False for an empty list.")
{
   return object->removeTail();
}

ConsoleMethod(wzList, removeElem, void, 3, 3, "(text) Removes every element equal to text.")
{
   // Takes a text, not a position: removeElem("2") drops the elements equal to "2", not the third
   // one. The array method of the same name takes an index.
   object->removeElem(argv[2]);
}

ConsoleMethod(wzList, isEmpty, bool, 2, 2, "()")
{
   return object->isEmpty();
}

ConsoleMethod(wzList, getIterator, S32, 2, 2, "() A new iterator over the list.")
{
   return S32(wzIterator::create(new wzListIterator(object), false));
}

ConsoleMethod(wzList, getElement, const char*, 3, 3, "(index) The element at that position.")
{
   return Con::copyToReturnBuffer(wzList::textOf(object->getElement(Platform::atoi(argv[2]))));
}

ConsoleMethod(wzList, shuffle, void, 2, 2, "() Permutes the list with the script generator.")
{
   // The order is drawn from the generator passed in, so it depends on the state of gScriptRandom
   // at the time of the call.
   object->shuffle(gScriptRandom);
}

// ---- wzHashtable ------------------------------------------------------------------------

ConsoleMethod(wzHashtable, put, void, 4, 4, "(key, value)")
{
   object->put(argv[2], argv[3]);
}

ConsoleMethod(wzHashtable, get, const char*, 3, 3, "(key)")
{
   return Con::copyToReturnBuffer(object->get(argv[2]));
}

ConsoleMethod(wzHashtable, contains, bool, 3, 3, "(key)")
{
   return object->contains(argv[2]);
}

ConsoleMethod(wzHashtable, remove, void, 3, 3, "(key) Removes every entry with that key.")
{
   object->remove(argv[2]);
}

// ---- wzMatrix2D -------------------------------------------------------------------------

ConsoleMethod(wzMatrix2D, setElem, void, 5, 5, "(row, col, text)")
{
   // Row comes before column throughout: setElem(1, 2, "x") arrives as argv[2] = "1", argv[3] =
   // "2" and argv[4] = "x".
   object->setElem(Platform::atoi(argv[2]), Platform::atoi(argv[3]), argv[4]);
}

ConsoleMethod(wzMatrix2D, getElem, const char*, 4, 4, "(row, col)")
{
   return Con::copyToReturnBuffer(object->getElem(Platform::atoi(argv[2]), Platform::atoi(argv[3])));
}

ConsoleMethod(wzMatrix2D, removeElem, void, 4, 4, "(row, col)")
{
   object->removeElem(Platform::atoi(argv[2]), Platform::atoi(argv[3]));
}

ConsoleMethod(wzMatrix2D, isEmpty, bool, 4, 4, "(row, col)")
{
   return object->isEmpty(Platform::atoi(argv[2]), Platform::atoi(argv[3]));
}

ConsoleMethod(wzMatrix2D, getRows, S32, 2, 2, "()")
{
   return object->getRows();
}

ConsoleMethod(wzMatrix2D, getCols, S32, 2, 2, "()")
{
   return object->getCols();
}

ConsoleMethod(wzMatrix2D, getIterator, S32, 2, 2, "() A new iterator over the cells, row by row.")
{
   return S32(wzIterator::create(new wzMatrix2DIterator(object), false));
}

// ---- Iterators --------------------------------------------------------------------------

ConsoleMethod(wzIterator, hasNext, bool, 2, 2, "()")
{
   return object->hasNext();
}

ConsoleMethod(wzIterator, getNext, const char*, 2, 2, "() The next element as text.")
{
   return Con::copyToReturnBuffer(wzList::textOf(object->getNext()));
}

ConsoleMethod(wzIterator, remove, void, 2, 2, "() Removes the element last returned, where the container allows it.")
{
   object->remove();
}

ConsoleMethod(wzIdIterator, getNext, S32, 2, 2, "() The next node index.")
{
   // Registered under the same script name as the text version, so one loop form serves both
   // kinds; here the result is a number and textOf is not involved.
   return object->getNextId();
}
