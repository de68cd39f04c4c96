// guiFilterCtrl.h -- an editable response curve: control points between 0 and 1 joined by a Catmull-Rom spline.
#pragma once

#include "gui/core/guiControl.h"

/// The points are evenly spaced from x = 0 to x = 1.  When "controlPoints"
/// and the number of points differ (at wake and before each frame) the
/// points are reset to the identity of that count.
class GuiFilterCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiFilterCtrl);
   /// The most points a curve takes: as many numbers as the longest text
   /// "setValue" reads.  A larger "controlPoints" would only stall the frame
   /// that resizes the curve, and no control is wide enough to drag them apart.
   static constexpr S32 MaxControlPoints = 512;

   GuiFilterCtrl();
   static void initPersistFields();

   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void beforeRender() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;

   /// 0 with fewer than two points; x and the result clamped to 0..1.
   F32 getValue(F32 x) const;
   /// Point i of n becomes i / (n - 1), n being "controlPoints"; a count
   /// outside 0..MaxControlPoints is first brought inside, with a console
   /// warning.
   void identity();
   /// The points become values and "controlPoints" their count.
   void set(const Vector<F32>& values);
   const Vector<F32>& getPoints() const { return mFilter; }

   S32 mControlPoints = 7;
   Vector<F32> mFilter;

private:
   void syncPointCount();
   /// The remembered point takes the height of ly (control coordinates).
   void dragTo(S32 ly);
   S32 mCurKnot = 0;
};
