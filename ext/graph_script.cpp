// graph_script.cpp -- the script face of wzGraph and the state machines.
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "ext/wzGraph.h"
#include "ext/wzRegister.h"
#include "ext/wzStateMachine.h"
#include "platform/platform.h"

using namespace Ferrowyn;

namespace
{
   /// The id of a new wzIdIterator over cursor, 0 for none.
   S32 idIterator(wzIteratorInterface* cursor)
   {
      // A null cursor becomes id 0, so a script must test the id before it calls hasNext. The true
      // flag selects the iterator kind whose getNext returns a node index instead of text.
      return cursor ? S32(wzIterator::create(cursor, true)) : 0;
   }
}

ConsoleFunction(wzGraphCreate, S32, 1, 1, "() A new empty graph.")
{
   return S32(wzRegister(new wzGraph));
}

ConsoleFunction(wzSingleStateMachineCreate, S32, 1, 1, "() A new state machine with one active node.")
{
   return S32(wzRegister(new wzSingleStateMachine));
}

ConsoleFunction(wzMultiStateMachineCreate, S32, 1, 1, "() A new state machine with a list of active nodes.")
{
   return S32(wzRegister(new wzMultiStateMachine));
}

// ---- wzGraph (the state machines inherit these) -----------------------------------------

ConsoleMethod(wzGraph, createNode, S32, 3, 3, "(label) The new node's index.")
{
   // The index returned here is what connect, getElem, the iterator calls and the state machines'
   // node arguments expect; the label is not accepted in its place.
   return object->createNode(argv[2]);
}

ConsoleMethod(wzGraph, getNodeCount, S32, 2, 2, "()")
{
   return object->getNodeCount();
}

ConsoleMethod(wzGraph, connect, void, 4, 4, "(from, to) A plain edge.")
{
   object->connect(Platform::atoi(argv[2]), Platform::atoi(argv[3]));
}

ConsoleMethod(wzGraph, weightedConnect, void, 5, 5, "(from, to, weight) -1 removes the edge, -2 makes it plain.")
{
   // Goes to setWeight with the number unchanged, so -1 and -2 act as commands and cannot serve as
   // ordinary weights. weightedConnect(0, 1, 5) gives the edge from 0 to 1 the weight 5.
   object->setWeight(Platform::atoi(argv[2]), Platform::atoi(argv[3]), Platform::atoi(argv[4]));
}

ConsoleMethod(wzGraph, getParentsIterator, S32, 3, 3, "(node) The nodes with a plain edge into node.")
{
   // The same lookup as the weighted version below, with the weight fixed to wzPlainEdge.
   return idIterator(object->makeParentsIterator(Platform::atoi(argv[2]), wzPlainEdge));
}

ConsoleMethod(wzGraph, getWeightedParentsIterator, S32, 4, 4, "(node, weight)")
{
   return idIterator(object->makeParentsIterator(Platform::atoi(argv[2]), Platform::atoi(argv[3])));
}

ConsoleMethod(wzGraph, getChildrenIterator, S32, 3, 3, "(node) The nodes reached from node by a plain edge.")
{
   // Edges with a weight of their own are not covered: after weightedConnect(0, 1, 5), node 1 is
   // found through getWeightedChildrenIterator(0, 5), not through this call with node 0.
   return idIterator(object->makeChildrenIterator(Platform::atoi(argv[2]), wzPlainEdge));
}

ConsoleMethod(wzGraph, getWeightedChildrenIterator, S32, 4, 4, "(node, weight)")
{
   return idIterator(object->makeChildrenIterator(Platform::atoi(argv[2]), Platform::atoi(argv[3])));
}

ConsoleMethod(wzGraph, getElem, const char*, 3, 3, "(index) The node's label.")
{
   return Con::copyToReturnBuffer(object->getElem(Platform::atoi(argv[2])));
}

// ---- wzSingleStateMachine ---------------------------------------------------------------

ConsoleMethod(wzSingleStateMachine, setStartingNode, void, 3, 3, "(node)")
{
   object->setStartingNode(Platform::atoi(argv[2]));
}

ConsoleMethod(wzSingleStateMachine, getActiveNode, S32, 2, 2, "() -1 when none.")
{
   return object->getActiveNode();
}

ConsoleMethod(wzSingleStateMachine, activateChildNode, void, 3, 3, "(weight) Follows the edge of that weight.")
{
   // The number is an edge weight, not a node index: activateChildNode(3) looks for an edge of
   // weight 3 leaving the active node, wherever it leads.
   object->activateChildNode(Platform::atoi(argv[2]));
}

ConsoleMethod(wzSingleStateMachine, reset, void, 2, 2, "() Back to the starting node.")
{
   object->reset();
}

// ---- wzMultiStateMachine ----------------------------------------------------------------

ConsoleMethod(wzMultiStateMachine, setStartingNode, void, 3, 3, "(node) Adds a starting node, active at once.")
{
   object->setStartingNode(Platform::atoi(argv[2]));
}

ConsoleMethod(wzMultiStateMachine, activateNode, void, 3, 3, "(node)")
{
   // Takes the node index directly, with no edge weight, unlike the single machine's
   // activateChildNode.
   object->activateNode(Platform::atoi(argv[2]));
}

ConsoleMethod(wzMultiStateMachine, deactivateNode, void, 3, 3, "(node)")
{
   object->deactivateNode(Platform::atoi(argv[2]));
}

ConsoleMethod(wzMultiStateMachine, reset, void, 2, 2, "() The active nodes become the starting nodes.")
{
   object->reset();
}

ConsoleMethod(wzMultiStateMachine, getActiveNodesCount, S32, 2, 2, "()")
{
   return object->getActiveNodesCount();
}

ConsoleMethod(wzMultiStateMachine, getActiveNodesIterator, S32, 2, 2, "() The active nodes in list order.")
{
   // The active nodes are kept in a list, so a list cursor is used, wrapped to give indices. The
   // cursor comes straight from new and is not null, so the 0 result of idIterator does not arise
   // here.
   return idIterator(new wzListIterator(object->getActiveList()));
}
