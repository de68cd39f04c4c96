// renderHandlerOgl.h -- the Flash control's render handler: the SWF kit's strips, bitmaps, styles and masks drawn through the GL table.
#pragma once

#include "swf/swfHandlers.h"

#include <memory>
#include <vector>

/// A texture made for the kit.  Keeps a copy of its source pixels so that
/// it can be made again after the GL textures were lost.
class bitmap_info_ogl : public swf::bitmap_info
{
public:
   enum Kind
   {
      Rgb = 1,
      Rgba = 2,
      Alpha = 3,
   };
   /// An empty record (no texture).
   bitmap_info_ogl() = default;
   /// Copies the image and builds its texture (RGB or RGBA by its bytes per pixel).
   explicit bitmap_info_ogl(const swf::Image& image);
   /// Copies the width x height alpha bytes and builds a mipmapped alpha texture.
   bitmap_info_ogl(int width, int height, const uint8_t* bytes);
   ~bitmap_info_ogl() override;
   void recreateTexture() override;

   unsigned textureName() const { return mTexture; }
   int width() const { return mWidth; }     ///< of the source image: texture coordinates use it
   int height() const { return mHeight; }
   int kind() const { return mKind; }
   int textureWidth() const { return mTextureWidth; }
   int textureHeight() const { return mTextureHeight; }

private:
   void build();
   unsigned mTexture = 0;
   int mWidth = 0, mHeight = 0;
   int mTextureWidth = 0, mTextureHeight = 0;
   int mKind = 0;
   swf::Image mImage;            ///< RGB / RGBA source
   std::vector<uint8_t> mAlpha;  ///< alpha source
};

class render_handler_ogl : public swf::render_handler
{
public:
   /// A style record: what a fill side or the line is drawn with.
   struct Style
   {
      enum Mode
      {
         Disabled = 0,
         Color = 1,
         BitmapRepeat = 2,
         BitmapClamp = 3,
      };
      int mode = Disabled;
      swf::Rgba color;
      bitmap_info_ogl* bitmap = nullptr;
      swf::Matrix bitmapMatrix;
      swf::ColorTransform colorTransform;
      bool hasAdditivePart = false;
   };

   std::shared_ptr<swf::bitmap_info> makeEmptyTexture() override;
   std::shared_ptr<swf::bitmap_info> makeAlphaTexture(int width, int height, const uint8_t* bytes) override;
   std::shared_ptr<swf::bitmap_info> makeRgbTexture(const swf::Image& image) override;
   std::shared_ptr<swf::bitmap_info> makeRgbaTexture(const swf::Image& image) override;

   void beginDisplay(swf::Rgba background, int viewportX, int viewportY, int viewportWidth, int viewportHeight,
                     float x0, float x1, float y0, float y1) override;
   void endDisplay() override;
   void setShapeMatrix(const swf::Matrix& matrix) override { mMatrix = matrix; }
   void setColorTransform(const swf::ColorTransform& transform) override { mTransform = transform; }
   void drawMeshStrip(const int16_t* coordinates, int count) override;
   void drawLineStrip(const int16_t* coordinates, int count) override;
   void clearFillStyle(int side) override;
   void setFillColor(int side, swf::Rgba color) override;
   void setFillBitmap(int side, swf::bitmap_info* bitmap, const swf::Matrix& matrix, int wrap) override;
   void clearLineStyle() override { mLine.mode = Style::Disabled; }
   void setLineColor(swf::Rgba color) override;
   /// Lines are always drawn with the smallest width GL has.
   void setLineWidth(float width) override;
   void drawTexturedQuad(const swf::Matrix& matrix, swf::bitmap_info* bitmap, const swf::Rect& coordinates,
                         const swf::Rect& textureCoordinates, swf::Rgba color) override;
   void setAntialiased(bool flag) override { mAntialiased = flag; }
   void beginMaskSubmit() override;
   void endMaskSubmit() override;
   void disableMask() override;

   bool isAntialiased() const { return mAntialiased; }
   const Style& fillStyle(int side) const { return mFill[side & 1]; }
   const Style& lineStyle() const { return mLine; }
   float displayWidth() const { return mDisplayWidth; }
   float displayHeight() const { return mDisplayHeight; }

private:
   /// Sets colour, texture and coordinate generation from a style; false
   /// for a disabled style (nothing is drawn with it).
   bool applyStyle(const Style& style);
   void pushShapeMatrix();

   bool mAntialiased = false;
   float mDisplayWidth = 0, mDisplayHeight = 0;
   swf::Matrix mMatrix;
   swf::ColorTransform mTransform;
   Style mFill[2];
   Style mLine;
};
