// qelGraphField_script.cpp -- bodies of the graph-editing script methods shared by effects and emitters.
#include "scene2d/particles/qelGraphField_script.h"

#include "console/consoleCalls.h"
#include "platform/platformString.h"

#include <cstdio>

namespace
{
   /// The selected graph, or null after the owner's no-selection warning.
   qelGraphField* selected(qelGraphList& list, const char* className, const char* method)
   {
      // The selection is read again on every call, so a new selectGraph or a cleared selection
      // takes effect at the next method. Callers test the result for null and then give their own
      // fallback; the warning has already gone out by then.
      qelGraphField* graph = list.getSelected();
      if (!graph)
         Con::warnf("%s::%s() - No Graph Selected!", className, method);
      return graph;
   }

   F32 toFloat(const char* text) { return Platform::atof(text); }
   // A negative index wraps instead of staying below zero: "-1" becomes 4294967295. That is past
   // any key count, so the graph's own check for a bad index covers negative input too.
   U32 toIndex(const char* text) { return U32(Platform::atoi(text)); }
}

namespace qelGraphScript
{
   S32 addDataKey(qelGraphList& list, const char* className, const char* time, const char* value)
   {
      qelGraphField* graph = selected(list, className, "addDataKey");
      // The texts are converted only when a graph is selected.
      return graph ? graph->addDataKey(toFloat(time), toFloat(value)) : -1;
   }

   bool removeDataKey(qelGraphList& list, const char* className, const char* index)
   {
      qelGraphField* graph = selected(list, className, "removeDataKey");
      // The graph is not touched without a selection, so false covers both a missing selection and
      // a key that the graph would not remove.
      return graph && graph->removeDataKey(toIndex(index));
   }

   bool clearDataKeys(qelGraphList& list, const char* className)
   {
      qelGraphField* graph = selected(list, className, "clearDataKeys");
      if (graph)
         graph->clearDataKeys();
      return graph != nullptr;
   }

   bool setDataKeyValue(qelGraphList& list, const char* className, const char* label, const char* index,
                        const char* value)
   {
      // The label comes from the registering class, while the other bodies warn under a fixed
      // method name.
      qelGraphField* graph = selected(list, className, label);
      return graph && graph->setDataKeyValue(toIndex(index), toFloat(value));
   }

   const char* getDataKey(qelGraphList& list, const char* className, const char* index)
   {
      F32 value = 0.0f, time = 0.0f;
      // Value and time are looked up separately, each with its own selection check. With no graph
      // selected the script therefore gets two warnings, getDataKeyValue first and getDataKeyTime
      // second, and the text "0.000000 0.000000".
      if (qelGraphField* graph = selected(list, className, "getDataKeyValue"))
         value = graph->getDataKeyValue(toIndex(index));
      if (qelGraphField* graph = selected(list, className, "getDataKeyTime"))
         time = graph->getDataKeyTime(toIndex(index));
      // Time 1000 with value -1000 prints as "1000.000000 -1000.000000", 24 characters and the
      // terminator, so it fits. snprintf cuts a longer pair short instead of writing past the 32
      // bytes.
      char* buffer = Con::allocReturnBuffer(32);
      std::snprintf(buffer, 32, "%f %f", time, value);
      return buffer;
   }

   S32 getDataKeyCount(qelGraphList& list, const char* className)
   {
      qelGraphField* graph = selected(list, className, "getDataKeyCount");
      return graph ? S32(graph->getDataKeyCount()) : 0;
   }

   F32 getMinValue(qelGraphList& list, const char* className)
   {
      qelGraphField* graph = selected(list, className, "getMinValue");
      return graph ? graph->getMinValue() : 0.0f;
   }

   F32 getMaxValue(qelGraphList& list, const char* className)
   {
      qelGraphField* graph = selected(list, className, "getMaxValue");
      return graph ? graph->getMaxValue() : 0.0f;
   }

   F32 getMinTime(qelGraphList& list, const char* className)
   {
      // Called for its warning alone: the answer is the same with or without a graph.
      selected(list, className, "getMinTime");
      return 0.0f;
   }

   F32 getMaxTime(qelGraphList& list, const char* className)
   {
      qelGraphField* graph = selected(list, className, "getMaxTime");
      return graph ? graph->getMaxTime() : 0.0f;
   }

   F32 getGraphValue(qelGraphList& list, const char* className, const char* time)
   {
      qelGraphField* graph = selected(list, className, "getGraphValue");
      return graph ? graph->getGraphValue(toFloat(time)) : 0.0f;
   }

   bool setTimeRepeat(qelGraphList& list, const char* className, const char* repeat)
   {
      qelGraphField* graph = selected(list, className, "setTimeRepeat");
      return graph && graph->setTimeRepeat(toFloat(repeat));
   }

   F32 getTimeRepeat(qelGraphList& list, const char* className)
   {
      qelGraphField* graph = selected(list, className, "getTimeRepeat");
      return graph ? graph->getTimeRepeat() : 0.0f;
   }

   bool setValueScale(qelGraphList& list, const char* className, const char* scale)
   {
      qelGraphField* graph = selected(list, className, "setValueScale");
      return graph && graph->setValueScale(toFloat(scale));
   }

   F32 getValueScale(qelGraphList& list, const char* className)
   {
      qelGraphField* graph = selected(list, className, "getValueScale");
      return graph ? graph->getValueScale() : 0.0f;
   }
}
