// guiVectorFieldCtrl.cpp -- the vector field test control: its swirl, its upkeep and its green wash.
#include "gui/controls/guiVectorFieldCtrl.h"
#include "dgl/dgl.h"

#include "dgl/gl/glEntryPoints.h"

#include <cmath>

// Ties the lifetime of a field, a capture texture and a test bitmap to the control's add, resize
// and remove calls. The field starts plain in onAdd and is replaced by a swirled one on a later
// resize that finds the bitmap loaded. Drawing reads none of them and only blends one flat
// rectangle over the control's area.
IMPLEMENT_CONOBJECT(GuiVectorFieldCtrl);

GuiVectorFieldCtrl::GuiVectorFieldCtrl() : mBorderColor(1, 0, 0, 1) {}

GuiVectorFieldCtrl::~GuiVectorFieldCtrl() = default;

// The angle grows with the distance from the grid's middle. At column 0, row 0 of a 16 x 21 grid,
// dx = -8 and dy = -10.5 give a distance of 13.2 and an angle of about 0.65 radians.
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
   // Without a field the control is not added yet or already removed, so only the parent's resize
   // applies.
   if (!mField)
      return;
   mCapture.update(RectI(newPosition, newExtent));
   TextureObject* texture = mTestTexture ? mTestTexture->getTextureObject() : nullptr;
   // The sizes are divisors below; without them the present field stays.
   if (!texture || !texture->texWidth || !texture->texHeight)
      return;
   // The field is fixed once made: a new size makes a new one.
   mField = std::make_unique<VectorField>(Point2I(16, 21), F32(texture->bitmapWidth) / F32(texture->texWidth),
                                          F32(texture->bitmapHeight) / F32(texture->texHeight), VectorField::FlipNone,
                                          &swirl);
}

void GuiVectorFieldCtrl::onRender(Point2I offset, const RectI&)
{
   dglFlush();
   glDisable(GL_SCISSOR_TEST);
   glEnable(GL_BLEND);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE_EXT);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE_EXT);
   const GLfloat border[4] = {mBorderColor.red, mBorderColor.green, mBorderColor.blue, mBorderColor.alpha};
   glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   glBlendEquationEXT(GL_FUNC_ADD_EXT);
   glBlendColorEXT(0.1f, 0.1f, 0.1f, 0.0f);
   // The source is scaled by the constant 0.1 and added to the pixels there, so green 128 adds at
   // most about 0.05 of full brightness.
   glBlendFunc(GL_CONSTANT_COLOR_EXT, GL_ONE);
   glColor4ub(0, 128, 0, 255);
   glRecti(offset.x, offset.y, offset.x + mBounds.extent.x, offset.y + mBounds.extent.y);
   glDisable(GL_TEXTURE_2D);
   glDisable(GL_BLEND);
}
