// containerTestSupport.h -- test helper: a container query callback that gathers what the query finds.
#pragma once

#include "scene2d/qelSceneContainer.h"

#include <vector>

/// A qelContainerCallback: appends each object found to the
/// std::vector<qelContainerObject*> that `data` points to.
inline void collect(qelContainerObject* object, void* data)
{
   static_cast<std::vector<qelContainerObject*>*>(data)->push_back(object);
}
