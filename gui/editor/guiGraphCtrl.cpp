// guiGraphCtrl.cpp -- the graph: samples, maxima, automatic sampling and the four ways of drawing a plot.
#include "gui/editor/guiGraphCtrl.h"

#include "console/consoleVariables.h"
#include "console/objects/simManager.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "dgl/dglPrimitives.h"
#include "dgl/dglRenderState.h"

#include <algorithm>
#include <strings.h>
#include <vector>

// Keeps six rolling series of numbers and draws them over one another in one rectangle. Values
// enter through addDatum, called directly or by sampleAutoPlot, which onRender runs on a plot just
// before drawing it. The maximum ties the steps together: addDatum raises it, matchScale evens it
// out between plots, and onRender divides by it to turn values into heights.
IMPLEMENT_CONOBJECT(GuiGraphCtrl);

GuiGraphCtrl::GuiGraphCtrl()
{
   const ColorF colors[MaxPlots] = {ColorF(1, 1, 1, 1), ColorF(1, 0, 0, 1), ColorF(0, 1, 0, 1),
                                    ColorF(0, 0, 1, 1), ColorF(0, 1, 1, 1), ColorF(0, 0, 0, 1)};
   for (S32 i = 0; i < MaxPlots; ++i)
   {
      mPlots[i].color = colors[i];
      // Each series starts with its full 200 zeros, so getDatum can index 0 to 199 before any
      // value has arrived.
      mPlots[i].samples.setSize(MaxSamples);
      for (F32& v : mPlots[i].samples)
         v = 0.0f;
   }
}

void GuiGraphCtrl::initPersistFields()
{
   Parent::initPersistFields();
}

bool GuiGraphCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   setActive(true);
   return true;
}

void GuiGraphCtrl::addDatum(S32 plot, F32 value)
{
   Plot& p = mPlots[plot];
   // The newest value goes to index 0 and the oldest drops off the end, so the length stays at
   // 200. The maximum remembers a peak even after its sample is gone.
   p.samples.insert(0, value);
   if (p.samples.size() > MaxSamples)
      p.samples.popBack();
   if (value > p.max)
      p.max = value;
}

F32 GuiGraphCtrl::getDatum(S32 plot, S32 sample) const
{
   return mPlots[plot].samples[U32(sample)];
}

void GuiGraphCtrl::addAutoPlot(S32 plot, const char* variable, U32 interval)
{
   mPlots[plot].autoPlot = StringTable::insert(variable);
   mPlots[plot].autoPlotDelay = interval;
   Con::setIntVariable(variable, 0);
}

void GuiGraphCtrl::removeAutoPlot(S32 plot)
{
   mPlots[plot].autoPlot = nullptr;
}

void GuiGraphCtrl::setGraphType(S32 plot, const char* typeName)
{
   static const char* const names[] = {"Point", "Polyline", "Filled", "Bar"};
   for (S32 i = 0; i < 4; ++i)
      if (strcasecmp(typeName, names[i]) == 0)
         mPlots[plot].graphType = i;
}

void GuiGraphCtrl::matchScale(const Vector<S32>& plots)
{
   F32 max = 0.0f;
   for (S32 plot : plots)
      max = std::max(max, mPlots[plot].max);
   for (S32 plot : plots)
      mPlots[plot].max = max;
}

void GuiGraphCtrl::sampleAutoPlot(Plot& plot)
{
   if (!plot.autoPlot)
      return;
   const U32 now = Sim::getCurrentTime();
   // The unsigned difference stays right when the clock wraps. With a delay of 100 and a last
   // sample at 1000, time 1100 is still too early and 1101 is due.
   if (now - plot.autoPlotLastDisplay <= plot.autoPlotDelay)
      return;
   plot.autoPlotLastDisplay = now;
   // The index comes from the address, so plot must be an element of mPlots. Zeroing the variable
   // after the read lets a counter start afresh for the next sample.
   addDatum(S32(&plot - mPlots), Con::getFloatVariable(plot.autoPlot, 0.0f));
   Con::setIntVariable(plot.autoPlot, 0);
}

void GuiGraphCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   if (mProfile && mProfile->mBorder)
      dglDrawRect(RectI(offset, getExtent()), mProfile->mBorderColor);
   dglSetBlendFunc(DglBlendFactor::SrcColor, DglBlendFactor::OneMinusSrcColor);
   dglEnable(DglCapability::Blend);
   dglDrawRectFill(updateRect, ColorI(255, 255, 255, 128));
   dglDisable(DglCapability::Blend);
   dglSetBlendFunc(DglBlendFactor::One, DglBlendFactor::Zero);
   dglDisable(DglCapability::Texture2D);

   const S32 x = offset.x, y = offset.y, W = getExtent().x, H = getExtent().y;
   for (Plot& plot : mPlots)
   {
      sampleAutoPlot(plot);
      const S32 n = S32(plot.samples.size());
      if (n == 0)
         continue;
      // The maximum starts at 1 and nothing lowers it, so the divisor is never zero. With H = 200
      // and a maximum of 1 the scale is about 190.5, which puts the peak 190 pixels up and leaves
      // a margin above it.
      const F32 scale = F32(H) / (plot.max * 1.05f);
      // Fewer samples than pixels are spread out: with 200 samples in 400 pixels, sample 3 lands
      // at column 6. Otherwise each sample takes one pixel.
      auto column = [n, W](S32 i) { return n < W ? S32(F32(W) / F32(n) * F32(i)) : i; };
      // Past the last sample the oldest one stands in.
      auto height = [&](S32 i) { return y + H - S32(plot.samples[U32(std::min(i, n - 1))] * scale); };
      std::vector<Point2F> vertices;
      auto vertex = [&vertices](S32 vx, S32 vy) { vertices.push_back(Point2F(F32(vx), F32(vy))); };
      DglPrimitive type = DglPrimitive::Quads;
      switch (plot.graphType)
      {
      case Point:
      case Polyline:
         type = plot.graphType == Point ? DglPrimitive::Points : DglPrimitive::LineStrip;
         for (S32 i = 0; i < W && i < n; ++i)
            vertex(x + column(i), height(i));
         break;
      case Bar:
      {
         S32 p = 0;
         for (S32 i = 0; i < W && i < n; ++i)
         {
            const S32 xi = column(i);
            vertex(x + p, height(i));
            vertex(x + xi, height(i));
            vertex(x + xi, y + H);
            vertex(x + p, y + H);
            p = xi;
         }
         break;
      }
      case Filled:
      {
         S32 p = 0;
         for (S32 i = 0; i <= W - 2; ++i)
         {
            // The top slopes from height(i) to height(i + 1), where the next quad begins, so
            // neighbouring tops join into one line. Bar keeps each top flat instead.
            const S32 xi = column(i);
            vertex(x + p, height(i));
            vertex(x + xi, height(i + 1));
            vertex(x + xi, y + H);
            vertex(x + p, y + H);
            p = xi;
         }
         const S32 last = column(W);
         vertex(x + p, height(W));
         vertex(x + last, height(W));
         vertex(x + last, y + H);
         vertex(x + p, y + H);
         break;
      }
      default:
         continue;
      }
      dglSetColor(ColorF(plot.color.red, plot.color.green, plot.color.blue, 1.0f));
      dglDrawPrimitive(type, vertices.data(), vertices.size());
   }
}
