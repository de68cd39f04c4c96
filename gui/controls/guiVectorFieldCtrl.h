// guiVectorFieldCtrl.h -- a test control for the vector-field drawing: a swirled grid kept with the control's size, and a faint green wash.
#pragma once

#include "dgl/dynamicTexture.h"
#include "dgl/textureManager.h"
#include "gui/controls/guiTickCtrl.h"

#include <memory>

/// Keeps a 16 x 21 field bent into a swirl about its centre (with the test
/// bitmap's proportions) and a capture texture over its own bounds, both
/// up to date with its size; its drawing adds a tenth of green to the pixels
/// under it.  Children are not drawn.
class GuiVectorFieldCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiVectorFieldCtrl);
   GuiVectorFieldCtrl();
   ~GuiVectorFieldCtrl() override;

   /// Turns (u, v) by r pi / 64 about the centre, r the point's grid distance
   /// from the middle.
   static void swirl(S32 column, S32 row, VectorField* field, F32 maxU, F32 maxV, Point2F* point);

   const VectorField* getField() const { return mField.get(); }

   bool onAdd() override;
   void onRemove() override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;

private:
   std::unique_ptr<VectorField> mField;
   DynamicTexture mCapture;
   ColorF mBorderColor;
   std::unique_ptr<TextureHandle> mTestTexture;
};
