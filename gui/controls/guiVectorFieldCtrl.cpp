// guiVectorFieldCtrl.cpp -- the vector field test control: its swirl, its upkeep and its green wash.
#include "dgl/dglPrimitives.h"
#include "dgl/dglRenderState.h"
#include "dgl/dglTextureState.h"
#include "gui/controls/guiVectorFieldCtrl.h"
#include "dgl/dgl.h"


#include <cmath>

IMPLEMENT_CONOBJECT(GuiVectorFieldCtrl);

GuiVectorFieldCtrl::GuiVectorFieldCtrl() : mBorderColor(1, 0, 0, 1) {}

GuiVectorFieldCtrl::~GuiVectorFieldCtrl() = default;

void GuiVectorFieldCtrl::swirl(S32 column, S32 row, VectorField* field, F32, F32, Point2F* point)
{
   const Point2I resolution = field->getResolution();
   const F32 u = point->x - 0.5f, v = point->y - 0.5f;
   const F32 dx = F32(column) - F32(resolution.x) * 0.5f;
   const F32 dy = F32(row) - F32(resolution.y) * 0.5f;
   const F32 angle = std::sqrt(dx * dx + dy * dy) * F32(M_PI) * 0.015625f;
   const F32 c = std::cos(angle), s = std::sin(angle);
   // The second line turns the u the first one has just turned.
   const F32 turnedU = u * c - v * s;
   const F32 turnedV = turnedU * s + v * c;
   point->set(turnedU + 0.5f, turnedV + 0.5f);
}

bool GuiVectorFieldCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   mField = std::make_unique<VectorField>(Point2I(16, 21), 1.0f, 1.0f);
   mTestTexture = std::make_unique<TextureHandle>("common/TestMap", BitmapTexture, false);
   mCapture.update(mBounds);
   mBorderColor.set(1.0f, 0.0f, 0.0f, 1.0f);
   return true;
}

void GuiVectorFieldCtrl::onRemove()
{
   mField.reset();
   mTestTexture.reset();
   Parent::onRemove();
}

void GuiVectorFieldCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   if (!mField)
      return;
   mCapture.update(RectI(newPosition, newExtent));
   TextureObject* texture = mTestTexture ? mTestTexture->getTextureObject() : nullptr;
   if (!texture || !texture->texWidth || !texture->texHeight)
      return;
   // The field is fixed once made: a new size makes a new one.
   mField = std::make_unique<VectorField>(Point2I(16, 21), F32(texture->bitmapWidth) / F32(texture->texWidth),
                                          F32(texture->bitmapHeight) / F32(texture->texHeight), VectorField::FlipNone,
                                          &swirl);
}

void GuiVectorFieldCtrl::onRender(Point2I offset, const RectI&)
{
   dglDisable(DglCapability::ScissorTest);
   dglEnable(DglCapability::Blend);
   dglSetTextureWrap(DglTextureWrap::ClampToEdge, DglTextureWrap::ClampToEdge);
   dglSetTextureBorderColor(mBorderColor);
   dglSetTextureEnv(DglTextureEnv::Modulate);
   dglSetBlendColor(ColorF(0.1f, 0.1f, 0.1f, 0.0f));
   dglSetBlendFunc(DglBlendFactor::ConstantColor, DglBlendFactor::One);
   const F32 left = F32(offset.x), top = F32(offset.y);
   const F32 right = F32(offset.x + mBounds.extent.x), bottom = F32(offset.y + mBounds.extent.y);
   const Point2F box[4] = {Point2F(left, top), Point2F(right, top), Point2F(right, bottom), Point2F(left, bottom)};
   dglSetColor(ColorI(0, 128, 0, 255));
   dglDrawPrimitive(DglPrimitive::Polygon, box, 4);
   dglDisable(DglCapability::Texture2D);
   dglDisable(DglCapability::Blend);
}
