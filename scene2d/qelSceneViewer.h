// qelSceneViewer.h -- what the scene needs of a window that shows it: the mounted camera, coordinate conversion and attached controls.
#pragma once

#include "math/point.h"
#include "math/rect.h"

class qelSceneGraph;
class qelSceneObject;
class SimObject;

/// Implemented by the scene window (in the GUI layer, which the scene may
/// not include).  A scene graph keeps the viewers that show it; an object
/// reaches the window its camera is mounted to, or that holds its attached
/// control, through this interface only.
class qelSceneViewer
{
public:
   virtual ~qelSceneViewer() {}

   /// The window as a script object (for delete notification and ids).
   virtual SimObject* getViewerObject() = 0;
   virtual qelSceneGraph* getViewedSceneGraph() const = 0;
   /// Drops the scene: detaches from it and dismounts the camera.
   virtual void resetSceneGraph() = 0;

   /// The mounted object's integration step, once per tick.
   virtual void updateMountedCamera(F32 elapsed) = 0;
   /// The mounted object leaves its scene.
   virtual void dismountMe(qelSceneObject* object) = 0;

   /// World point to window pixels, with the view calculated afresh.
   virtual Point2F sceneToWindow(const Point2F& world) = 0;
   /// Makes the control (a GuiControl) a child of the window when it is not.
   virtual void adoptControl(SimObject* control) = 0;
   /// Resizes the control (a GuiControl) to the rectangle in window pixels.
   virtual void placeControl(SimObject* control, const RectI& bounds) = 0;
   /// The control's extent in pixels.
   virtual Point2I getControlExtent(SimObject* control) = 0;
};
