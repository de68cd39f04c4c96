// qelGraphField.cpp -- graph fields: bounds, keys, evaluation, sampling, named lists and the "2DGF" block.
#include "scene2d/particles/qelGraphField.h"

#include "console/console.h"
#include "core/stream.h"
#include "math/mathFn.h"
#include "math/random.h"
#include "scene2d/qelGeometry.h"
#include "scene2d/qelStreamBlocks.h"

namespace
{
   // Evaluates curves made of time and value keys, joined by straight lines, repeated over time
   // and scaled on reading. Evaluation relies on the keys being sorted by time with one key per
   // time; setBounds resets them, so bounds come before keys. Sampling adds a random spread and
   // clamps to the base graph's range. Loading holds stream data to the built-in bounds. A named
   // list registers graphs, finds them by name, keeps one selected and saves them together.
   const char* const GraphFieldClassName = "qelGraphField";
   constexpr S32 GraphFieldBlockId = qelBlockId("2DGF");
   constexpr F32 TimeEpsilon = 0.0001f;

   // Both rows write through saveVersion2; version 1 data differs only in having no value scale.
   const qelStreamVersionEntry<qelGraphField> GraphFieldVersions[] = {
      { 1, false, &qelGraphField::loadVersion1, &qelGraphField::saveVersion2 },
      { 2, false, &qelGraphField::loadVersion2, &qelGraphField::saveVersion2 },
   };
}

// Bad arguments are repaired with a warning, not refused. The range is put right before the
// default is tested against it: 5 to 5 becomes 5 to 5.001, and a default of 7 then becomes 5.
// Existing keys are lost.
void qelGraphField::setBounds(F32 maxTime, F32 minValue, F32 maxValue, F32 defaultValue)
{
   if (!(maxTime > 0.0f))
   {
      Con::warnf("qelGraphField::setBounds() - Max Time is not valid! (maxTime:%f", maxTime);
      maxTime = 1.0f;
   }
   if (maxValue < minValue)
   {
      Con::warnf("qelGraphField::setBounds() - Value Range is not normalised! (minValue:%f / maxValue:%f)", minValue,
                 maxValue);
      const F32 swap = minValue;
      minValue = maxValue;
      maxValue = swap;
   }
   else if (maxValue == minValue)
   {
      Con::warnf("qelGraphField::setBounds() - Value Range has no scale! (minValue:%f / maxValue:%f)", minValue,
                 maxValue);
      maxValue = minValue + 0.001f;
   }
   // (Written so that NaN, which fails every comparison, is out of range too.)
   if (!(defaultValue >= minValue && defaultValue <= maxValue))
   {
      Con::warnf("qelGraphField::setBounds() - Default Value is out of range! (minValue:%f / maxValue:%f / "
                 "defaultValue:%f)",
                 minValue, maxValue, defaultValue);
      defaultValue = minValue;
   }
   mMaxTime = maxTime;
   mMinValue = minValue;
   mMaxValue = maxValue;
   mDefaultValue = defaultValue;
   clearDataKeys();
}

void qelGraphField::setBuiltInBounds(F32 maxTime, F32 minValue, F32 maxValue, F32 defaultValue)
{
   setBounds(maxTime, minValue, maxValue, defaultValue);
   // The limits come from the members, which setBounds has already corrected, not from the
   // arguments. Later loads are held to them.
   mLimitMaxTime = mMaxTime;
   mLimitMinValue = mMinValue;
   mLimitMaxValue = mMaxValue;
}

// Returns the key's position, or -1 past mMaxTime. An equal time overwrites the value. With keys
// at 0, 0.5 and 1, time 0.7 stops at position 2 and pushes the last key to 3. The value is stored
// without a range check.
S32 qelGraphField::addDataKey(F32 time, F32 value)
{
   if (time > mMaxTime)
   {
      Con::warnf("qelGraphField::addDataKey() - Time is out of bounds! (time:%f)", time);
      return -1;
   }
   U32 index = 0;
   for (; index < mKeys.size(); index++)
   {
      if (mKeys[index].time == time)
      {
         mKeys[index].value = value;
         return S32(index);
      }
      if (mKeys[index].time > time)
         break;
   }
   mKeys.insert(index, DataKey{ time, value });
   return S32(index);
}

// Key 0 stays, so removal cannot empty the list. Positions after the removed key drop by one.
bool qelGraphField::removeDataKey(U32 index)
{
   if (index == 0)
   {
      Con::warnf("removeDataKey() - Cannot remove first Data-Key!");
      return false;
   }
   if (index >= mKeys.size())
   {
      Con::warnf("removeDataKey() - Index out of range! (%d of %d)", S32(index), S32(mKeys.size()) - 1);
      return false;
   }
   mKeys.erase(index);
   return true;
}

// One key at time 0 with the default value remains, so a reset graph is a flat line.
void qelGraphField::clearDataKeys()
{
   mKeys.clear();
   mKeys.pushBack(DataKey{ 0.0f, mDefaultValue });
}

bool qelGraphField::setDataKeyValue(U32 index, F32 value)
{
   if (index >= mKeys.size())
   {
      Con::warnf("setDataKeyValue() - Index out of range! (%d of %d)", S32(index), S32(mKeys.size()) - 1);
      return false;
   }
   mKeys[index].value = value;
   return true;
}

// Out of range gives 0, which a real key may also hold. The value is raw, without mValueScale.
F32 qelGraphField::getDataKeyValue(U32 index) const
{
   if (index >= mKeys.size())
   {
      Con::warnf("getDataKeyValue() - Index out of range! (%d of %d)", S32(index), S32(mKeys.size()) - 1);
      return 0.0f;
   }
   return mKeys[index].value;
}

F32 qelGraphField::getDataKeyTime(U32 index) const
{
   if (index >= mKeys.size())
   {
      Con::warnf("getDataKeyTime() - Index out of range! (%d of %d)", S32(index), S32(mKeys.size()) - 1);
      return 0.0f;
   }
   return mKeys[index].time;
}

F32 qelGraphField::getGraphValue(F32 time) const
{
   if (mKeys.empty())
      return mDefaultValue * mValueScale;
   if (mathFabs(time) < TimeEpsilon || mKeys.size() < 2)
      return mKeys[0].value * mValueScale;
   time = mathClampF(time, 0.0f, mMaxTime);
   // The epsilon keeps the end of a single pass from wrapping to 0: with mMaxTime 1 and factor 1,
   // time 1 stays 1. With factor 2, time 0.75 gives 1.5, which wraps to 0.4999.
   const F32 x = mathFmod(mRepeatFactor * time, mMaxTime + TimeEpsilon);
   // Holds the last value from the last key on, and guarantees that the search below stops inside
   // the list.
   if (mKeys.last().time <= x)
      return mKeys.last().value * mValueScale;
   U32 i = 0;
   while (mKeys[i].time < x)
      i++;
   if (mathFabs(mKeys[i].time - x) < TimeEpsilon || i == 0)
      return mKeys[i].value * mValueScale;
   const DataKey& previous = mKeys[i - 1];
   // Times are distinct and ascending, so the divisor is above zero. Between keys (0, 2) and (1,
   // 10), x = 0.25 gives 0.75 * 2 + 0.25 * 10 = 4, before the scale.
   const F32 f = (x - previous.time) / (mKeys[i].time - previous.time);
   return ((1.0f - f) * previous.value + f * mKeys[i].value) * mValueScale;
}

bool qelGraphField::setTimeRepeat(F32 repeat)
{
   if (repeat < 0.0f)
   {
      Con::warnf("qelGraphField::setTimeRepeat() - Invalid Time Repeat! (%f)", repeat);
      return false;
   }
   // Stored as the number of passes: 0 repeats gives factor 1, 2 repeats give 3.
   mRepeatFactor = repeat + 1.0f;
   return true;
}

bool qelGraphField::setValueScale(F32 scale)
{
   if (scale < 0.0f)
   {
      Con::warnf("qelGraphField::setValueScale() - Invalid Value Scale! (%f)", scale);
      return false;
   }
   // Applied on reading, so the keys keep their own values.
   mValueScale = scale;
   return true;
}

F32 qelGraphField::clampToRange(F32 value) const
{
   return mathClampF(value, mMinValue, mMaxValue);
}

// The bounds go first because addDataKey tests each time against the target's mMaxTime. The
// built-in limits remain the target's own.
void qelGraphField::copyTo(qelGraphField& other) const
{
   other.mRepeatFactor = mRepeatFactor;
   other.mValueScale = mValueScale;
   other.mMaxTime = mMaxTime;
   other.mMinValue = mMinValue;
   other.mMaxValue = mMaxValue;
   other.mDefaultValue = mDefaultValue;
   for (const DataKey& key : mKeys)
      other.addDataKey(key.time, key.value);
}

// The variation is a full width centred on the base: base 10 and var 4 draw from 8 to 12, then the
// base's range clamps the result.
F32 qelGraphField::sampleBaseVar(const qelGraphField& base, const qelGraphField& var, F32 time)
{
   const F32 b = base.getGraphValue(time);
   const F32 half = var.getGraphValue(time) * 0.5f;
   return base.clampToRange(b + mathRandomRange(-half, half));
}

F32 qelGraphField::sampleBaseVarScale(const qelGraphField& base, const qelGraphField& var, const qelGraphField& scale,
                                      F32 time)
{
   const F32 b = base.getGraphValue(time);
   const F32 half = var.getGraphValue(time) * 0.5f;
   const F32 s = scale.getGraphValue(time);
   return base.clampToRange((mathRandomRange(-half, half) + b) * s);
}

// ---- "2DGF" -------------------------------------------------------------------------------

bool qelGraphField::saveStream(Stream& stream, U32 saveKey, S32 serialId)
{
   // A graph already marked with this key is not written again, and the call still succeeds.
   if (saveKey == mSaveKey)
      return true;
   mSaveKey = saveKey;
   return qelSaveStreamBlock(GraphFieldClassName, GraphFieldBlockId, StreamVersion, GraphFieldVersions,
                             *this, stream, saveKey, serialId);
}

bool qelGraphField::loadStream(Stream& stream, const qelStreamLoadContext& context)
{
   return qelLoadStreamBlock(GraphFieldClassName, GraphFieldBlockId, GraphFieldVersions, *this, stream, context);
}

// The field order is the format, and loadBody must read in the same order. The repeat is stored as
// the factor, not as the count given to setTimeRepeat.
bool qelGraphField::saveVersion2(qelGraphField& graph, Stream& stream, U32, S32)
{
   if (!(stream.writeF32(graph.mRepeatFactor) && stream.writeF32(graph.mValueScale) && stream.writeF32(graph.mMaxTime) &&
         stream.writeF32(graph.mMinValue) && stream.writeF32(graph.mMaxValue) && stream.writeF32(graph.mDefaultValue) &&
         stream.writeU32(graph.mKeys.size())))
      return false;
   for (const DataKey& key : graph.mKeys)
      if (!stream.writeF32(key.time) || !stream.writeF32(key.value))
         return false;
   return true;
}

bool qelGraphField::loadVersion1(qelGraphField& graph, Stream& stream, const qelStreamLoadContext&)
{
   return loadBody(graph, stream, false);
}

bool qelGraphField::loadVersion2(qelGraphField& graph, Stream& stream, const qelStreamLoadContext&)
{
   return loadBody(graph, stream, true);
}

void qelGraphField::limitToBuiltInBounds(F32& maxTime, F32& minValue, F32& maxValue) const
{
   // NaN fails every comparison: it takes the limit like a value beyond it.
   const F32 time = maxTime <= mLimitMaxTime ? maxTime : mLimitMaxTime;
   // Each end is pulled inside both limits. With limits 0 to 100, -50 to 200 becomes 0 to 100,
   // while 200 to 300 gives low = high = 100 and so falls back to the whole 0 to 100.
   const F32 low = minValue >= mLimitMinValue ? mathMin(minValue, mLimitMaxValue) : mLimitMinValue;
   const F32 high = maxValue <= mLimitMaxValue ? mathMax(maxValue, mLimitMinValue) : mLimitMaxValue;
   if (time == maxTime && low == minValue && high == maxValue)
      return;
   Con::warnf("qelGraphField::loadStream() - Bounds beyond the built-in bounds! (maxTime:%f / minValue:%f / "
              "maxValue:%f); using (maxTime:%f / minValue:%f / maxValue:%f).",
              maxTime, minValue, maxValue, time, low, high);
   maxTime = time;
   // A range squeezed to nothing against one end would be widened past it: the built-in range stands instead.
   minValue = low < high ? low : mLimitMinValue;
   maxValue = low < high ? high : mLimitMaxValue;
}

// The bounds, repeat and scale are read into locals, so a failure there leaves the graph as it
// was; a later failure leaves it partly loaded.
bool qelGraphField::loadBody(qelGraphField& graph, Stream& stream, bool hasValueScale)
{
   F32 repeatFactor = 1.0f, valueScale = 1.0f, maxTime = 0.0f, minValue = 0.0f, maxValue = 0.0f, defaultValue = 0.0f;
   if (!stream.readF32(&repeatFactor) || (hasValueScale && !stream.readF32(&valueScale)) || !stream.readF32(&maxTime) ||
       !stream.readF32(&minValue) || !stream.readF32(&maxValue) || !stream.readF32(&defaultValue))
      return false;
   graph.limitToBuiltInBounds(maxTime, minValue, maxValue);
   // Clears the keys, so it must precede the key loop, which also tests against these bounds. A
   // stored key at time 0 then overwrites the default one.
   graph.setBounds(maxTime, minValue, maxValue, defaultValue);
   graph.mRepeatFactor = repeatFactor;
   // Held to the rule scripts meet (never negative), and finite.
   if (!(valueScale >= 0.0f && qelIsFinite(valueScale)))
   {
      Con::warnf("qelGraphField::loadStream() - Invalid Value Scale! (%f); using 1.", valueScale);
      valueScale = 1.0f;
   }
   graph.mValueScale = valueScale;
   U32 count = 0;
   if (!stream.readU32(&count))
      return false;
   U32 outside = 0;
   for (U32 i = 0; i < count; i++)
   {
      DataKey key;
      if (!stream.readF32(&key.time) || !stream.readF32(&key.value))
         return false;
      // Keys keep to the value range, and a time that is no number cannot be sorted.
      if (!qelIsFinite(key.time) || !(key.value >= graph.mMinValue && key.value <= graph.mMaxValue))
      {
         outside++;
         if (!qelIsFinite(key.time))
            continue;
         // NaN is not greater than the maximum, so it becomes the minimum.
         key.value = key.value > graph.mMaxValue ? graph.mMaxValue : graph.mMinValue;
      }
      // A finite time past mMaxTime is refused here, with addDataKey's own warning.
      graph.addDataKey(key.time, key.value);
   }
   if (outside)
      Con::warnf("qelGraphField::loadStream() - %u Data-Key(s) outside the graph's bounds; clamped or dropped.", outside);
   return true;
}

// ---- Named lists -------------------------------------------------------------------------

void qelGraphList::add(const char* name, qelGraphField& graph, F32 maxTime, F32 minValue, F32 maxValue,
                       F32 defaultValue)
{
   // Resets the graph to its default key, so keys are added after registering.
   graph.setBuiltInBounds(maxTime, minValue, maxValue, defaultValue);
   // Only the pointer is kept, so the graph must live as long as the list uses it.
   mEntries.pushBack(Entry{ StringTable::insert(name), &graph });
}

qelGraphField* qelGraphList::find(const char* name) const
{
   // Names are interned, so equal names share one pointer and comparing pointers is enough. Null
   // is looked up as an empty name.
   const StringTableEntry key = StringTable::insert(name ? name : "");
   for (const Entry& entry : mEntries)
      if (entry.name == key)
         return entry.graph;
   return nullptr;
}

bool qelGraphList::select(const char* className, const char* name)
{
   // An unknown name also clears the earlier selection.
   mSelected = find(name);
   if (!mSelected)
   {
      Con::warnf("%s::selectGraph() - Invalid Graph Selected! (%s)", className, name ? name : "");
      return false;
   }
   mSelectedName = StringTable::insert(name);
   return true;
}

bool qelGraphList::save(Stream& stream, U32 saveKey, S32 serialId) const
{
   if (!stream.writeU32(mEntries.size()))
      return false;
   for (const Entry& entry : mEntries)
      if (!qelWriteShortString(stream, entry.name) || !entry.graph->saveStream(stream, saveKey, serialId))
         return false;
   // Tells load whether a selected name follows.
   if (!stream.writeU8(mSelected ? 1 : 0))
      return false;
   return !mSelected || qelWriteShortString(stream, mSelectedName);
}

bool qelGraphList::load(const char* className, Stream& stream, const qelStreamLoadContext& context)
{
   U32 count = 0;
   if (!stream.readU32(&count))
      return false;
   char name[Stream::StringBufferSize];
   for (U32 i = 0; i < count; i++)
   {
      if (!qelReadShortString(stream, name))
         return false;
      // Graphs are matched by name, not position, so their order in the stream is free.
      qelGraphField* graph = find(name);
      if (!graph)
      {
         Con::warnf("%s::loadStream() - Unknown Graph '%s'!", className, name);
         return false;
      }
      if (!graph->loadStream(stream, context))
         return false;
   }
   U8 hasSelected = 0;
   if (!stream.readU8(&hasSelected))
      return false;
   if (!hasSelected)
   {
      mSelected = nullptr;
      return true;
   }
   if (!qelReadShortString(stream, name))
      return false;
   // The result is not passed on: an unknown name leaves nothing selected, with a warning, and the
   // load still succeeds.
   select(className, name);
   return true;
}
