// wzAStar.cpp -- the A* search.
#include "ext/wzAStar.h"

#include "console/console.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace Ferrowyn
{
   wzGenericNode* wzAStar::own(wzGenericNode* node)
   {
      mNodes.emplace_back(node);
      return node;
   }

   wzGenericNode* wzAStar::search(wzGenericNode* start, wzGenericNode* goal)
   {
      own(start);
      own(goal);
      // A multimap inserts an equal key after the ones already there, which
      // is the stable sorted insertion the search relies on.
      std::multimap<F32, wzGenericNode*> open;
      std::unordered_map<S64, wzGenericNode*> closed;
      open.emplace(start->f, start);
      std::vector<wzGenericNode*> successors;
      while (!open.empty())
      {
         wzGenericNode* cur = open.begin()->second;
         open.erase(open.begin());
         if (cur->isSameAs(*goal))
            return cur;
         // The open list may hold several nodes for one place; the first to leave counts.
         if (closed.count(cur->placeKey()))
            continue;
         closed.emplace(cur->placeKey(), cur);
         successors.clear();
         cur->getSuccessors(successors);
         for (wzGenericNode* s : successors)
         {
            own(s);
            auto found = closed.find(s->placeKey());
            if (found == closed.end())
            {
               s->estimateTo(*goal);
               open.emplace(s->f, s);
            }
            else if (s->g < found->second->g)
            {
               // The closed node is not reopened and the change does not spread.
               found->second->parent = cur;
               found->second->g = s->g;
            }
         }
      }
      return nullptr;
   }

   std::vector<std::string> wzAStar::pathTo(const wzGenericNode* found) const
   {
      std::vector<std::string> path;
      size_t steps = 0;
      for (const wzGenericNode* node = found; node; node = node->parent)
      {
         if (++steps > mNodes.size())
         {
            Con::warnf("wzAStar - the path loops; no path is given.");
            return {};
         }
         path.push_back(node->describe());
      }
      std::reverse(path.begin(), path.end());
      return path;
   }
}
