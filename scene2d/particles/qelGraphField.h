// qelGraphField.h -- a keyed curve of one float over time, its one-graph holder, named graph lists and the random sampling rules.
#pragma once

#include "core/stringTable.h"
#include "core/vector.h"
#include "platform/types.h"

class Stream;
struct qelStreamLoadContext;

/// Keys sorted by time with distinct times over [0, maxTime]; key 0 cannot
/// be removed.  Evaluation interpolates linearly between neighbouring keys;
/// the time axis is multiplied by the repeat factor (time repeat + 1) and
/// wrapped, every value multiplied by the value scale.  The value range only
/// clamps in the sampling rules.
///
/// Its block "2DGF", version 2 (version 1 has no value scale):
///
///   | field          | type                      |
///   |----------------|---------------------------|
///   | id "2DGF", 2   | S32, S32                  |
///   | repeatFactor   | F32                       |
///   | valueScale     | F32                       |
///   | maxTime        | F32                       |
///   | minValue       | F32                       |
///   | maxValue       | F32                       |
///   | defaultValue   | F32                       |
///   | keyCount       | U32                       |
///   | keys           | keyCount x (F32 t, F32 v) |
class qelGraphField
{
public:
   struct DataKey
   {
      F32 time;
      F32 value;
   };

   virtual ~qelGraphField() = default;

   /// Corrects (with a message) a non-positive max time, an upside-down or
   /// empty value range and a default outside it, then resets to the one
   /// default key.  Repeat and scale stay.
   void setBounds(F32 maxTime, F32 minValue, F32 maxValue, F32 defaultValue);
   /// setBounds, and these bounds become the graph's built-in ones: the
   /// widest that a stream block may give it.  Scripts never change bounds,
   /// so only files could widen them (and with them the rates and sizes that
   /// the particle formulas clamp to the range).
   void setBuiltInBounds(F32 maxTime, F32 minValue, F32 maxValue, F32 defaultValue);
   /// Index of the new or changed key; -1 past maxTime.
   S32 addDataKey(F32 time, F32 value);
   bool removeDataKey(U32 index);
   void clearDataKeys();
   bool setDataKeyValue(U32 index, F32 value);
   /// 0 (with a message) for a bad index.
   F32 getDataKeyValue(U32 index) const;
   F32 getDataKeyTime(U32 index) const;
   U32 getDataKeyCount() const { return mKeys.size(); }
   F32 getMinValue() const { return mMinValue; }
   F32 getMaxValue() const { return mMaxValue; }
   F32 getMaxTime() const { return mMaxTime; }
   F32 getDefaultValue() const { return mDefaultValue; }
   F32 getGraphValue(F32 time) const;
   /// Refuses a negative repeat.
   bool setTimeRepeat(F32 repeat);
   F32 getTimeRepeat() const { return mRepeatFactor - 1.0f; }
   bool setValueScale(F32 scale);
   F32 getValueScale() const { return mValueScale; }
   /// `value` clamped to the value range.
   F32 clampToRange(F32 value) const;

   /// Ranges, repeat and scale, then every key added to `other` (its keys
   /// at other times stay).
   virtual void copyTo(qelGraphField& other) const;

   /// base(t) + random(-var(t)/2, var(t)/2), clamped to base's range.
   static F32 sampleBaseVar(const qelGraphField& base, const qelGraphField& var, F32 time);
   /// (random(-var(t)/2, var(t)/2) + base(t)) * scale(t), clamped to base's range.
   static F32 sampleBaseVarScale(const qelGraphField& base, const qelGraphField& var, const qelGraphField& scale,
                                 F32 time);

   /// Written once per save pass: the pass of the last write succeeds at once.
   virtual bool saveStream(Stream& stream, U32 saveKey, S32 serialId);
   virtual bool loadStream(Stream& stream, const qelStreamLoadContext& context);
   static bool loadVersion1(qelGraphField& graph, Stream& stream, const qelStreamLoadContext& context);
   static bool loadVersion2(qelGraphField& graph, Stream& stream, const qelStreamLoadContext& context);
   static bool saveVersion2(qelGraphField& graph, Stream& stream, U32 saveKey, S32 serialId);
   static constexpr S32 StreamVersion = 2;

private:
   static bool loadBody(qelGraphField& graph, Stream& stream, bool hasValueScale);
   /// Narrows a block's bounds to the built-in ones, with a message when it must.
   void limitToBuiltInBounds(F32& maxTime, F32& minValue, F32& maxValue) const;

   Vector<DataKey> mKeys;
   F32 mValueScale = 1.0f;
   F32 mRepeatFactor = 1.0f;
   F32 mMaxTime = 1.0f;
   F32 mMinValue = 0.0f;
   F32 mMaxValue = 1.0f;
   F32 mDefaultValue = 0.0f;
   U32 mSaveKey = 1;
   // The built-in bounds (setBuiltInBounds); a graph that no owner bounded
   // takes whatever finite bounds a block gives.
   F32 mLimitMaxTime = 3.4e38f;
   F32 mLimitMinValue = -3.4e38f;
   F32 mLimitMaxValue = 3.4e38f;
};

/// A holder of one graph, for an owner's single graphs.
class qelGraphField_B
{
public:
   virtual ~qelGraphField_B() = default;
   virtual void copyTo(qelGraphField_B& other) const { graph.copyTo(other.graph); }

   qelGraphField graph;
};

/// One row of an owner's table of built-in graphs: the name and the
/// built-in bounds `qelGraphList::add` gives it.
struct qelGraphRow
{
   const char* name;
   F32 maxTime, minValue, maxValue, defaultValue;
};

/// The graphs of an effect or an emitter by name, in the owner's order
/// (which is also their order in its block), and the graph that the
/// graph-editing methods work on.  Names are interned case-insensitively.
class qelGraphList
{
public:
   struct Entry
   {
      StringTableEntry name;
      qelGraphField* graph;
   };

   /// Appends the graph under `name` and gives it its built-in bounds.
   void add(const char* name, qelGraphField& graph, F32 maxTime, F32 minValue, F32 maxValue, F32 defaultValue);
   /// The graph of that name, or null.
   qelGraphField* find(const char* name) const;
   /// False (with `className`'s message) when no graph has that name: then none is selected.
   bool select(const char* className, const char* name);
   qelGraphField* getSelected() const { return mSelected; }
   const char* getSelectedName() const { return mSelectedName ? mSelectedName : ""; }
   const Vector<Entry>& entries() const { return mEntries; }

   /// graphCount, then (name, "2DGF" block) per graph, then the selection.
   bool save(Stream& stream, U32 saveKey, S32 serialId) const;
   /// Every stored name must be one of this list's; a bad name or block fails.
   bool load(const char* className, Stream& stream, const qelStreamLoadContext& context);

private:
   Vector<Entry> mEntries;
   qelGraphField* mSelected = nullptr;
   StringTableEntry mSelectedName = nullptr;
};
