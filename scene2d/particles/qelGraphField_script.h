// qelGraphField_script.h -- the graph-editing script methods that effects and emitters both register over their graph list.
#pragma once

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "scene2d/particles/qelGraphField.h"

/// The bodies of the graph-editing methods: each works on the list's selected
/// graph and, with none selected, warns "<className>::<method>() - No Graph
/// Selected!" and gives the stated fallback.
namespace qelGraphScript
{
   // Returns the key's index, or -1 both without a selection and for a time past the graph's max
   // time. Keys stay sorted by time, so an index held from earlier can go stale: with keys at 0
   // and 10, adding one at 5 returns 1 and moves the key at 10 to index 2. A time that already has
   // a key changes that key.
   S32 addDataKey(qelGraphList& list, const char* className, const char* time, const char* value);
   // False without a selection, and for key 0, which must stay. The keys behind the removed one
   // move down by one index, so a script that removes several should go from the highest index to
   // the lowest.
   bool removeDataKey(qelGraphList& list, const char* className, const char* index);
   // The result tells only whether a graph was selected, not whether it had keys to clear.
   bool clearDataKeys(qelGraphList& list, const char* className);
   /// `label` is the method name the owner's warning uses.
   bool setDataKeyValue(qelGraphList& list, const char* className, const char* label, const char* index,
                        const char* value);
   /// "%f %f", the key's time and value (read value first) in a 32-byte buffer.
   const char* getDataKey(qelGraphList& list, const char* className, const char* index);
   // Valid key indices run from 0 to this count minus 1. A graph in the list starts with its
   // default key and key 0 cannot be removed, so a result of 0 means that no graph is selected.
   S32 getDataKeyCount(qelGraphList& list, const char* className);
   // Falls back to 0, which is also a common real minimum, so the result alone does not show
   // whether a graph is selected. The range limits sampled values only; getGraphValue may return
   // less than this.
   F32 getMinValue(qelGraphList& list, const char* className);
   // Falls back to 0. setBounds corrects an empty range, so on a graph it has set up the minimum
   // and maximum differ; both reading 0 points to a missing selection.
   F32 getMaxValue(qelGraphList& list, const char* className);
   // Always 0, because the time axis of every graph starts there. The list is needed only for the
   // warning about a missing selection.
   F32 getMinTime(qelGraphList& list, const char* className);
   // The latest time that addDataKey accepts. setBounds corrects a max time that is not positive,
   // so the fallback of 0 stands apart from the max time of a graph it has set up.
   F32 getMaxTime(qelGraphList& list, const char* className);
   // Evaluates the curve with repeat and scale applied, not the bare keys. With a time repeat of 1
   // the axis factor is 2, so on a curve with keys at 0 and 10, time 3 reads the point at 6; a
   // value scale of 3 then triples what was read there. Falls back to 0.
   F32 getGraphValue(qelGraphList& list, const char* className, const char* time);
   // The repeat counts the extra passes over the curve: 0 runs it once, 1 runs it twice in the
   // same time. A negative repeat is refused with false, the same answer as for a missing
   // selection.
   bool setTimeRepeat(qelGraphList& list, const char* className, const char* repeat);
   // Gives the number that setTimeRepeat took, not the axis factor, which is one higher. The
   // fallback of 0 equals the repeat of a graph that was never changed.
   F32 getTimeRepeat(qelGraphList& list, const char* className);
   // The scale multiplies values as they are evaluated. The result can leave the graph's value
   // range, since only the sampling rules clamp: a value of 80 with scale 2 reads as 160 even
   // where the maximum is 100.
   bool setValueScale(qelGraphList& list, const char* className, const char* scale);
   // The fallback of 0 differs from the scale of an untouched graph, which is 1, so a script that
   // multiplies by this result gets 0 when nothing is selected.
   F32 getValueScale(qelGraphList& list, const char* className);
}

/// Registers the family on `cls`, which has `qelGraphList& getGraphList()`;
/// `setKeyLabel` names its setDataKeyValue warning.
#define QEL_GRAPH_EDIT_METHODS(cls, setKeyLabel)                                                                        \
   ConsoleMethod(cls, selectGraph, void, 3, 3, "(graphName)")                                                          \
   {                                                                                                                   \
      object->getGraphList().select(#cls, argv[2]);                                                                    \
   }                                                                                                                   \
   ConsoleMethod(cls, addDataKey, S32, 4, 4, "(time, value) - the key's index, -1 when refused")                       \
   {                                                                                                                   \
      return qelGraphScript::addDataKey(object->getGraphList(), #cls, argv[2], argv[3]);                              \
   }                                                                                                                   \
   ConsoleMethod(cls, removeDataKey, bool, 3, 3, "(index)")                                                            \
   {                                                                                                                   \
      return qelGraphScript::removeDataKey(object->getGraphList(), #cls, argv[2]);                                    \
   }                                                                                                                   \
   ConsoleMethod(cls, clearDataKeys, bool, 2, 2, "()")                                                                 \
   {                                                                                                                   \
      return qelGraphScript::clearDataKeys(object->getGraphList(), #cls);                                             \
   }                                                                                                                   \
   ConsoleMethod(cls, setDataKeyValue, bool, 4, 4, "(index, value)")                                                   \
   {                                                                                                                   \
      return qelGraphScript::setDataKeyValue(object->getGraphList(), #cls, setKeyLabel, argv[2], argv[3]);            \
   }                                                                                                                   \
   ConsoleMethod(cls, getDataKey, const char*, 3, 3, "(index) - \"time value\"")                                      \
   {                                                                                                                   \
      return qelGraphScript::getDataKey(object->getGraphList(), #cls, argv[2]);                                       \
   }                                                                                                                   \
   ConsoleMethod(cls, getDataKeyCount, S32, 2, 2, "()")                                                                \
   {                                                                                                                   \
      return qelGraphScript::getDataKeyCount(object->getGraphList(), #cls);                                           \
   }                                                                                                                   \
   ConsoleMethod(cls, getMinValue, F32, 2, 2, "()")                                                                    \
   {                                                                                                                   \
      return qelGraphScript::getMinValue(object->getGraphList(), #cls);                                               \
   }                                                                                                                   \
   ConsoleMethod(cls, getMaxValue, F32, 2, 2, "()")                                                                    \
   {                                                                                                                   \
      return qelGraphScript::getMaxValue(object->getGraphList(), #cls);                                               \
   }                                                                                                                   \
   ConsoleMethod(cls, getMinTime, F32, 2, 2, "()")                                                                     \
   {                                                                                                                   \
      return qelGraphScript::getMinTime(object->getGraphList(), #cls);                                                \
   }                                                                                                                   \
   ConsoleMethod(cls, getMaxTime, F32, 2, 2, "()")                                                                     \
   {                                                                                                                   \
      return qelGraphScript::getMaxTime(object->getGraphList(), #cls);                                                \
   }                                                                                                                   \
   ConsoleMethod(cls, getGraphValue, F32, 3, 3, "(time)")                                                              \
   {                                                                                                                   \
      return qelGraphScript::getGraphValue(object->getGraphList(), #cls, argv[2]);                                    \
   }                                                                                                                   \
   ConsoleMethod(cls, setTimeRepeat, bool, 3, 3, "(repeat)")                                                           \
   {                                                                                                                   \
      return qelGraphScript::setTimeRepeat(object->getGraphList(), #cls, argv[2]);                                    \
   }                                                                                                                   \
   ConsoleMethod(cls, getTimeRepeat, F32, 2, 2, "()")                                                                  \
   {                                                                                                                   \
      return qelGraphScript::getTimeRepeat(object->getGraphList(), #cls);                                             \
   }                                                                                                                   \
   ConsoleMethod(cls, setValueScale, bool, 3, 3, "(scale)")                                                            \
   {                                                                                                                   \
      return qelGraphScript::setValueScale(object->getGraphList(), #cls, argv[2]);                                    \
   }                                                                                                                   \
   ConsoleMethod(cls, getValueScale, F32, 2, 2, "()")                                                                  \
   {                                                                                                                   \
      return qelGraphScript::getValueScale(object->getGraphList(), #cls);                                             \
   }
