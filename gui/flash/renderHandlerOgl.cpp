// renderHandlerOgl.cpp -- drawing the SWF kit's output through the drawing library.
#include "gui/flash/renderHandlerOgl.h"

#include "dgl/dgl.h"
#include "dgl/dglMatrixStack.h"
#include "dgl/dglPrimitives.h"
#include "dgl/dglRenderState.h"
#include "dgl/dglTextureState.h"
#include "math/matrix.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
   bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }
   int nextPowerOfTwo(int v)
   {
      int p = 1;
      while (p < v)
         p <<= 1;
      return p;
   }

   void setColor(const swf::Rgba& c) { dglSetColor(ColorI(c.r, c.g, c.b, c.a)); }

   /// Bilinear resampling of an image to w x h (each side a power of two).
   std::vector<uint8_t> resample(const swf::Image& source, int w, int h)
   {
      const int bpp = source.bytesPerPixel;
      std::vector<uint8_t> out(size_t(w) * size_t(h) * size_t(bpp));
      const float stepX = std::max(0.0f, float(source.width - 2) / float(w));
      const float stepY = std::max(0.0f, float(source.height - 2) / float(h));
      float y = 0;
      for (int j = 0; j < h; ++j, y += stepY)
      {
         const int iy = std::min(int(y), source.height - 1);
         const int iy1 = std::min(iy + 1, source.height - 1);
         const float fy = y - float(int(y));
         float x = 0;
         for (int i = 0; i < w; ++i, x += stepX)
         {
            const int ix = std::min(int(x), source.width - 1);
            const int ix1 = std::min(ix + 1, source.width - 1);
            const float fx = x - float(int(x));
            const uint8_t* s00 = source.row(iy) + ix * bpp;
            const uint8_t* s10 = source.row(iy) + ix1 * bpp;
            const uint8_t* s01 = source.row(iy1) + ix * bpp;
            const uint8_t* s11 = source.row(iy1) + ix1 * bpp;
            uint8_t* d = out.data() + (size_t(j) * size_t(w) + size_t(i)) * size_t(bpp);
            for (int c = 0; c < bpp; ++c)
               d[c] = uint8_t((1 - fx) * (1 - fy) * s00[c] + fx * (1 - fy) * s10[c] + (1 - fx) * fy * s01[c] +
                              fx * fy * s11[c]);
         }
      }
      return out;
   }
}

// ---- bitmap_info_ogl ------------------------------------------------------------------

bitmap_info_ogl::bitmap_info_ogl(const swf::Image& image)
   : mWidth(image.width), mHeight(image.height), mKind(image.bytesPerPixel == 4 ? Rgba : Rgb), mImage(image)
{
   build();
}

bitmap_info_ogl::bitmap_info_ogl(int width, int height, const uint8_t* bytes)
   : mWidth(width), mHeight(height), mKind(Alpha), mAlpha(bytes, bytes + size_t(width) * size_t(height))
{
   build();
}

bitmap_info_ogl::~bitmap_info_ogl()
{
   if (mTexture)
      dglDeleteTexture(mTexture);
}

void bitmap_info_ogl::recreateTexture()
{
   mTexture = 0;   // the old name went with the old GL textures
   build();
}

void bitmap_info_ogl::build()
{
   if (mKind == 0 || mWidth <= 0 || mHeight <= 0)
      return;
   dglEnable(DglCapability::Texture2D);
   mTexture = dglCreateTexture();
   dglBindTexture(mTexture);
   dglSetTextureWrap(DglTextureWrap::ClampToEdge, DglTextureWrap::ClampToEdge);
   if (mKind == Alpha)
   {
      dglSetTextureFilter(DglTextureFilter::LinearMipmapLinear, DglTextureFilter::Linear);
      // Sides that are no powers of two are padded with transparent bytes.
      int w = nextPowerOfTwo(mWidth), h = nextPowerOfTwo(mHeight);
      std::vector<uint8_t> level(size_t(w) * size_t(h), 0);
      for (int y = 0; y < mHeight; ++y)
         std::memcpy(level.data() + size_t(y) * size_t(w), mAlpha.data() + size_t(y) * size_t(mWidth), size_t(mWidth));
      mTextureWidth = w, mTextureHeight = h;
      dglUploadTexture(0, DglPixelFormat::Alpha, w, h, level.data());
      for (int n = 1; w > 1 || h > 1; ++n)
      {
         const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
         if (w % 2 == 0 && h % 2 == 0)
            for (int y = 0; y < nh; ++y)
               for (int x = 0; x < nw; ++x)
               {
                  const uint8_t* s = level.data() + size_t(y) * 2 * size_t(w) + size_t(x) * 2;
                  level[size_t(y) * size_t(nw) + size_t(x)] = uint8_t((s[0] + s[1] + s[w] + s[w + 1]) >> 2);
               }
         w = nw, h = nh;
         dglUploadTexture(n, DglPixelFormat::Alpha, w, h, level.data());
      }
      return;
   }
   dglSetTextureFilter(DglTextureFilter::Linear, DglTextureFilter::Linear);
   const DglPixelFormat format = mKind == Rgba ? DglPixelFormat::Rgba : DglPixelFormat::Rgb;
   if (isPowerOfTwo(mWidth) && isPowerOfTwo(mHeight))
   {
      mTextureWidth = mWidth, mTextureHeight = mHeight;
      dglUploadTexture(0, format, mWidth, mHeight, mImage.pixels.data());
      return;
   }
   mTextureWidth = nextPowerOfTwo(mWidth), mTextureHeight = nextPowerOfTwo(mHeight);
   const std::vector<uint8_t> scaled = resample(mImage, mTextureWidth, mTextureHeight);
   dglUploadTexture(0, format, mTextureWidth, mTextureHeight, scaled.data());
}

// ---- render_handler_ogl ---------------------------------------------------------------

std::shared_ptr<swf::bitmap_info> render_handler_ogl::makeEmptyTexture()
{
   return std::make_shared<bitmap_info_ogl>();
}

std::shared_ptr<swf::bitmap_info> render_handler_ogl::makeAlphaTexture(int width, int height, const uint8_t* bytes)
{
   return std::make_shared<bitmap_info_ogl>(width, height, bytes);
}

std::shared_ptr<swf::bitmap_info> render_handler_ogl::makeRgbTexture(const swf::Image& image)
{
   return std::make_shared<bitmap_info_ogl>(image);
}

std::shared_ptr<swf::bitmap_info> render_handler_ogl::makeRgbaTexture(const swf::Image& image)
{
   return std::make_shared<bitmap_info_ogl>(image);
}

void render_handler_ogl::beginDisplay(swf::Rgba background, int, int, int, int, float x0, float x1, float y0,
                                      float y1)
{
   mDisplayWidth = std::fabs(x1 - x0);
   mDisplayHeight = std::fabs(y1 - y0);
   dglSetMatrixMode(DglMatrixMode::Modelview);
   dglPushMatrix();
   dglLoadIdentity();
   dglOrtho(x0, x1, y1, y0, 0, 1);
   dglEnableAlphaBlend();
   dglSetTextureEnv(DglTextureEnv::Modulate);
   dglDisable(DglCapability::Texture2D);
   if (background.a > 0)
   {
      const Point2F corners[4] = {Point2F(x0, y0), Point2F(x1, y0), Point2F(x1, y1), Point2F(x0, y1)};
      setColor(background);
      dglDrawPrimitive(DglPrimitive::Quads, corners, 4);
   }
}

void render_handler_ogl::endDisplay()
{
   dglSetMatrixMode(DglMatrixMode::Modelview);
   dglPopMatrix();
}

void render_handler_ogl::clearFillStyle(int side)
{
   mFill[side & 1].mode = Style::Disabled;
}

void render_handler_ogl::setFillColor(int side, swf::Rgba color)
{
   Style& style = mFill[side & 1];
   style.mode = Style::Color;
   style.color = mTransform.apply(color);
}

void render_handler_ogl::setFillBitmap(int side, swf::bitmap_info* bitmap, const swf::Matrix& matrix, int wrap)
{
   Style& style = mFill[side & 1];
   style.mode = wrap ? Style::BitmapClamp : Style::BitmapRepeat;
   style.color = swf::Rgba();
   style.bitmap = static_cast<bitmap_info_ogl*>(bitmap);
   style.bitmapMatrix = matrix;
   style.colorTransform = mTransform;
   style.hasAdditivePart = mTransform.m[1] > 1.0f || mTransform.m[3] > 1.0f || mTransform.m[5] > 1.0f ||
                           mTransform.m[7] > 1.0f;
}

void render_handler_ogl::setLineColor(swf::Rgba color)
{
   mLine.mode = Style::Color;
   mLine.color = mTransform.apply(color);
}

void render_handler_ogl::setLineWidth(float)
{
   // GL raises this to the smallest width it draws.
   dglSetLineWidth(0.01f);
}

bool render_handler_ogl::applyStyle(const Style& style)
{
   if (style.mode == Style::Disabled)
      return false;
   if (style.mode == Style::Color || !style.bitmap || !style.bitmap->textureName())
   {
      setColor(style.color);
      dglDisable(DglCapability::Texture2D);
      return style.mode == Style::Color;
   }
   const swf::ColorTransform& cx = style.colorTransform;
   dglSetColor(ColorF(cx.m[0], cx.m[2], cx.m[4], cx.m[6]));
   dglBindTexture(style.bitmap->textureName());
   dglEnable(DglCapability::Texture2D);
   dglEnable(DglCapability::TextureGenS);
   dglEnable(DglCapability::TextureGenT);
   const DglTextureWrap wrap = style.mode == Style::BitmapClamp ? DglTextureWrap::ClampToEdge : DglTextureWrap::Repeat;
   dglSetTextureWrap(wrap, wrap);
   const float w = float(style.bitmap->width()), h = float(style.bitmap->height());
   const swf::Matrix& m = style.bitmapMatrix;
   const float planeS[4] = {m.m00 / w, m.m01 / w, 0, m.m02 / w};
   const float planeT[4] = {m.m10 / h, m.m11 / h, 0, m.m12 / h};
   dglSetTexCoordPlanes(planeS, planeT);
   return true;
}

void render_handler_ogl::pushShapeMatrix()
{
   dglSetMatrixMode(DglMatrixMode::Modelview);
   dglPushMatrix();
   MatrixF shape(true);
   shape(0, 0) = mMatrix.m00, shape(0, 1) = mMatrix.m01, shape(0, 3) = mMatrix.m02;
   shape(1, 0) = mMatrix.m10, shape(1, 1) = mMatrix.m11, shape(1, 3) = mMatrix.m12;
   dglMultMatrix(&shape);
}

void render_handler_ogl::drawMeshStrip(const int16_t* coordinates, int count)
{
   const Style& fill = mFill[0];
   if (!applyStyle(fill))
      return;   // nothing to fill with
   pushShapeMatrix();
   dglDrawPrimitive(DglPrimitive::TriangleStrip, coordinates, U32(count));
   if (fill.mode >= Style::BitmapRepeat && fill.hasAdditivePart)
   {
      const swf::ColorTransform& cx = fill.colorTransform;
      dglSetColor(ColorF(cx.m[1] / 255.0f, cx.m[3] / 255.0f, cx.m[5] / 255.0f, cx.m[7] / 255.0f));
      dglSetBlendFunc(DglBlendFactor::One, DglBlendFactor::One);
      dglDrawPrimitive(DglPrimitive::TriangleStrip, coordinates, U32(count));
      dglSetBlendFunc(DglBlendFactor::SrcAlpha, DglBlendFactor::OneMinusSrcAlpha);
   }
   dglPopMatrix();
}

void render_handler_ogl::drawLineStrip(const int16_t* coordinates, int count)
{
   if (mAntialiased)
      dglEnable(DglCapability::LineSmooth);
   if (applyStyle(mLine))
   {
      pushShapeMatrix();
      dglDrawPrimitive(DglPrimitive::LineStrip, coordinates, U32(count));
      dglPopMatrix();
   }
   if (mAntialiased)
      dglDisable(DglCapability::LineSmooth);
}

void render_handler_ogl::drawTexturedQuad(const swf::Matrix& matrix, swf::bitmap_info* bitmap,
                                          const swf::Rect& coordinates, const swf::Rect& uv, swf::Rgba color)
{
   bitmap_info_ogl* texture = static_cast<bitmap_info_ogl*>(bitmap);
   if (!texture || !texture->textureName())
      return;
   setColor(color);
   float ax, ay, bx, by, cx, cy;
   matrix.apply(coordinates.x0, coordinates.y0, ax, ay);
   matrix.apply(coordinates.x1, coordinates.y0, bx, by);
   matrix.apply(coordinates.x0, coordinates.y1, cx, cy);
   const float dx = cx + bx - ax, dy = cy + by - ay;
   dglBindTexture(texture->textureName());
   dglEnable(DglCapability::Texture2D);
   dglDisable(DglCapability::TextureGenS);
   dglDisable(DglCapability::TextureGenT);
   const Point2F corners[4] = {Point2F(ax, ay), Point2F(bx, by), Point2F(cx, cy), Point2F(dx, dy)};
   const Point2F coords[4] = {Point2F(uv.x0, uv.y0), Point2F(uv.x1, uv.y0), Point2F(uv.x0, uv.y1),
                              Point2F(uv.x1, uv.y1)};
   dglDrawPrimitive(DglPrimitive::TriangleStrip, corners, coords, 4);
}

void render_handler_ogl::beginMaskSubmit()
{
   dglBeginStencilMask();
}

void render_handler_ogl::endMaskSubmit()
{
   dglEndStencilMask();
}

void render_handler_ogl::disableMask()
{
   dglDisable(DglCapability::StencilTest);
}
