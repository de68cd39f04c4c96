// guiGraphCtrl.h -- up to six plotted series of 200 samples, fed by script or sampled from global variables.
#pragma once

#include "gui/core/guiControl.h"

/// Samples are newest first; a plot's maximum only grows (or is matched).
/// Auto-plotted variables are sampled only while the graph is drawn.
class GuiGraphCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiGraphCtrl);
   GuiGraphCtrl();
   static void initPersistFields();

   enum
   {
      MaxPlots = 6,
      MaxSamples = 200,
   };
   enum GraphType
   {
      Point = 0,
      Polyline = 1,
      Filled = 2,
      Bar = 3,
   };

   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;

   static bool isValidPlot(S32 plot) { return plot >= 0 && plot < MaxPlots; }
   void addDatum(S32 plot, F32 value);
   F32 getDatum(S32 plot, S32 sample) const;
   void addAutoPlot(S32 plot, const char* variable, U32 interval);
   void removeAutoPlot(S32 plot);
   /// Unknown names (ignoring case) leave the type.
   void setGraphType(S32 plot, const char* typeName);
   S32 getGraphType(S32 plot) const { return mPlots[plot].graphType; }
   F32 getMax(S32 plot) const { return mPlots[plot].max; }
   /// The named plots (all valid) share the largest of 0 and their maxima.
   void matchScale(const Vector<S32>& plots);

private:
   struct Plot
   {
      StringTableEntry autoPlot = nullptr;
      U32 autoPlotDelay = 0;
      U32 autoPlotLastDisplay = 0;
      ColorF color;
      Vector<F32> samples;
      F32 max = 1.0f;
      S32 graphType = Polyline;
   };
   void sampleAutoPlot(Plot& plot);
   Plot mPlots[MaxPlots];
};
