// renderHandlerOgl.cpp -- drawing the SWF kit's output with OpenGL 1.1 through the engine's entry-point table.
#include "gui/flash/renderHandlerOgl.h"

#include "dgl/gl/glEntryPoints.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
   constexpr GLenum ClampToEdge = 0x812F;   // GL 1.2's GL_CLAMP_TO_EDGE

   // v & (v - 1) clears the lowest set bit, so nothing is left when there was just one: 64 & 63 is
   // 0, but 96 & 95 is 64. Zero would pass that test, hence v > 0.
   bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }
   // Gives the smallest power of two that is not below v: 100 becomes 128, 64 stays 64, and zero
   // or less gives 1.
   int nextPowerOfTwo(int v)
   {
      int p = 1;
      while (p < v)
         p <<= 1;
      return p;
   }

   void setColor(const swf::Rgba& c) { glColor4ub(c.r, c.g, c.b, c.a); }

   /// Bilinear resampling of an image to w x h (each side a power of two).
   std::vector<uint8_t> resample(const swf::Image& source, int w, int h)
   {
      const int bpp = source.bytesPerPixel;
      std::vector<uint8_t> out(size_t(w) * size_t(h) * size_t(bpp));
      // The step keeps x + 1 inside the source row. From 100 to 128 columns it is 98 / 128 =
      // 0.765625, and the last column reads x = 97.23, blending columns 97 and 98. The max stops
      // the step from going negative for a source one pixel wide.
      const float stepX = std::max(0.0f, float(source.width - 2) / float(w));
      const float stepY = std::max(0.0f, float(source.height - 2) / float(h));
      float y = 0;
      for (int j = 0; j < h; ++j, y += stepY)
      {
         const int iy = std::min(int(y), source.height - 1);
         // In a source one pixel high both rows are the same one, so it is blended with itself
         // instead of reading past the end.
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
            // The four weights add up to 1, so the result stays within the range of its inputs.
            // With fx = 0.25 and fy = 0.5 they are 0.375, 0.125, 0.375 and 0.125.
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
   // build() reads the member copy of the pixels, so it has to run after the initialisers.
   build();
}

// The bytes must be width x height with no padding between rows. They are copied, so the caller's
// buffer may go away afterwards.
bitmap_info_ogl::bitmap_info_ogl(int width, int height, const uint8_t* bytes)
   : mWidth(width), mHeight(height), mKind(Alpha), mAlpha(bytes, bytes + size_t(width) * size_t(height))
{
   build();
}

bitmap_info_ogl::~bitmap_info_ogl()
{
   // The name is zero for a record that built no texture. Otherwise this needs the GL context that
   // owns the texture to be current.
   if (mTexture)
      glDeleteTextures(1, &mTexture);
}

void bitmap_info_ogl::recreateTexture()
{
   // The name is dropped without glDeleteTextures, because the same number may by now belong to
   // another texture.
   mTexture = 0;   // the old name went with the old GL textures
   build();
}

void bitmap_info_ogl::build()
{
   // A default-made record has kind 0 and keeps texture name 0, which the drawing methods take as
   // nothing to draw.
   if (mKind == 0 || mWidth <= 0 || mHeight <= 0)
      return;
   // Building leaves texturing on and this texture bound. The drawing methods set both again
   // before they use them.
   glEnable(GL_TEXTURE_2D);
   glGenTextures(1, &mTexture);
   glBindTexture(GL_TEXTURE_2D, mTexture);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, ClampToEdge);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, ClampToEdge);
   // Rows are tightly packed. With GL's default alignment of 4, an RGB row of two pixels (6 bytes)
   // would be read as 8 and the following rows would shift.
   glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
   if (mKind == Alpha)
   {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      // This filter needs the full chain of levels down to 1 x 1, otherwise GL treats the texture
      // as incomplete. The loop below supplies it.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      // Sides that are no powers of two are padded with transparent bytes.
      int w = nextPowerOfTwo(mWidth), h = nextPowerOfTwo(mHeight);
      std::vector<uint8_t> level(size_t(w) * size_t(h), 0);
      // The source goes in the top left corner unscaled: 20 x 10 lands in 32 x 16, and covers
      // texture coordinates up to 0.625 each way. Images with colour are stretched over the whole
      // texture instead.
      for (int y = 0; y < mHeight; ++y)
         std::memcpy(level.data() + size_t(y) * size_t(w), mAlpha.data() + size_t(y) * size_t(mWidth), size_t(mWidth));
      // Stored before the loop, which shrinks w and h to 1.
      mTextureWidth = w, mTextureHeight = h;
      glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, w, h, 0, GL_ALPHA, GL_UNSIGNED_BYTE, level.data());
      for (int n = 1; w > 1 || h > 1; ++n)
      {
         const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
         if (w % 2 == 0 && h % 2 == 0)
            for (int y = 0; y < nh; ++y)
               for (int x = 0; x < nw; ++x)
               {
                  const uint8_t* s = level.data() + size_t(y) * 2 * size_t(w) + size_t(x) * 2;
                  // Halving in place works because the write position never passes the texels
                  // still to be read. The sum is an int and cannot overflow a byte: 10, 20, 30 and
                  // 40 give 100 >> 2 = 25.
                  level[size_t(y) * size_t(nw) + size_t(x)] = uint8_t((s[0] + s[1] + s[w] + s[w + 1]) >> 2);
               }
         w = nw, h = nh;
         glTexImage2D(GL_TEXTURE_2D, n, GL_ALPHA, w, h, 0, GL_ALPHA, GL_UNSIGNED_BYTE, level.data());
      }
      return;
   }
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
   const GLenum format = mKind == Rgba ? GL_RGBA : GL_RGB;
   if (isPowerOfTwo(mWidth) && isPowerOfTwo(mHeight))
   {
      mTextureWidth = mWidth, mTextureHeight = mHeight;
      glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), mWidth, mHeight, 0, format, GL_UNSIGNED_BYTE, mImage.pixels.data());
      return;
   }
   // GL 1.1 takes only power-of-two sides. The image is stretched to fill them, so coordinates 0
   // to 1 still span it and can be worked out from the source size.
   mTextureWidth = nextPowerOfTwo(mWidth), mTextureHeight = nextPowerOfTwo(mHeight);
   const std::vector<uint8_t> scaled = resample(mImage, mTextureWidth, mTextureHeight);
   glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), mTextureWidth, mTextureHeight, 0, format, GL_UNSIGNED_BYTE,
                scaled.data());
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

// The viewport numbers are unused, so the viewport set by the caller stays in force. Each call
// must be paired with endDisplay(), which pops the matrix pushed here.
void render_handler_ogl::beginDisplay(swf::Rgba background, int, int, int, int, float x0, float x1, float y0,
                                      float y1)
{
   mDisplayWidth = std::fabs(x1 - x0);
   mDisplayHeight = std::fabs(y1 - y0);
   glMatrixMode(GL_MODELVIEW);
   glPushMatrix();
   glLoadIdentity();
   // The display projection goes on the modelview stack, below the shape matrices pushed later.
   // Passing y1 as the bottom makes y grow downwards when y0 is less than y1.
   glOrtho(x0, x1, y1, y0, 0, 1);
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   glDisable(GL_TEXTURE_2D);
   // With a background alpha of zero no quad is drawn and what lies behind the movie stays
   // visible.
   if (background.a > 0)
   {
      setColor(background);
      glBegin(GL_QUADS);
      glVertex2f(x0, y0);
      glVertex2f(x1, y0);
      glVertex2f(x1, y1);
      glVertex2f(x0, y1);
      glEnd();
   }
}

void render_handler_ogl::endDisplay()
{
   glMatrixMode(GL_MODELVIEW);
   glPopMatrix();
}

void render_handler_ogl::clearFillStyle(int side)
{
   // The mask maps any side number to one of the two records. The other fields keep stale values,
   // which do not matter while the mode is Disabled.
   mFill[side & 1].mode = Style::Disabled;
}

void render_handler_ogl::setFillColor(int side, swf::Rgba color)
{
   Style& style = mFill[side & 1];
   style.mode = Style::Color;
   // The colour transform is applied here and not at draw time, so it has to be set before the
   // fill colour. A later change does not reach this style.
   style.color = mTransform.apply(color);
}

void render_handler_ogl::setFillBitmap(int side, swf::bitmap_info* bitmap, const swf::Matrix& matrix, int wrap)
{
   Style& style = mFill[side & 1];
   style.mode = wrap ? Style::BitmapClamp : Style::BitmapRepeat;
   style.color = swf::Rgba();
   // A plain pointer is kept, so the bitmap must outlive the strips drawn with it. The cast relies
   // on the bitmap having been made by this handler.
   style.bitmap = static_cast<bitmap_info_ogl*>(bitmap);
   style.bitmapMatrix = matrix;
   style.colorTransform = mTransform;
   // The odd entries are the amounts to add, on a scale of 0 to 255. Amounts up to 1 are not worth
   // the second pass in drawMeshStrip().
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
   glLineWidth(0.01f);
}

bool render_handler_ogl::applyStyle(const Style& style)
{
   if (style.mode == Style::Disabled)
      return false;
   // A bitmap style with no usable texture sets its colour but returns false, so the caller draws
   // nothing.
   if (style.mode == Style::Color || !style.bitmap || !style.bitmap->textureName())
   {
      setColor(style.color);
      glDisable(GL_TEXTURE_2D);
      return style.mode == Style::Color;
   }
   const swf::ColorTransform& cx = style.colorTransform;
   // The even entries are the factors. GL_MODULATE multiplies each texel by this colour, so a red
   // factor of 0.5 halves the red.
   glColor4f(cx.m[0], cx.m[2], cx.m[4], cx.m[6]);
   glBindTexture(GL_TEXTURE_2D, style.bitmap->textureName());
   glEnable(GL_TEXTURE_2D);
   glEnable(GL_TEXTURE_GEN_S);
   glEnable(GL_TEXTURE_GEN_T);
   // Wrapping belongs to the texture and not to the style, so it is set at each use: one bitmap
   // may serve both modes.
   const GLint wrap = style.mode == Style::BitmapClamp ? GLint(ClampToEdge) : GLint(GL_REPEAT);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
   const float w = float(style.bitmap->width()), h = float(style.bitmap->height());
   const swf::Matrix& m = style.bitmapMatrix;
   // The matrix takes shape coordinates to bitmap pixels, and dividing by the source size gives 0
   // to 1: with an identity matrix and a width of 64, x = 32 gives s = 0.5. GL_OBJECT_LINEAR uses
   // the vertex before the modelview matrix, so the fill moves with its shape.
   const float planeS[4] = {m.m00 / w, m.m01 / w, 0, m.m02 / w};
   const float planeT[4] = {m.m10 / h, m.m11 / h, 0, m.m12 / h};
   glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
   glTexGenfv(GL_S, GL_OBJECT_PLANE, planeS);
   glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
   glTexGenfv(GL_T, GL_OBJECT_PLANE, planeT);
   return true;
}

void render_handler_ogl::pushShapeMatrix()
{
   glMatrixMode(GL_MODELVIEW);
   glPushMatrix();
   // GL wants columns first, so this gives x' = m00 * x + m01 * y + m02. The caller has to pop the
   // matrix.
   const float m[16] = {mMatrix.m00, mMatrix.m10, 0, 0, mMatrix.m01, mMatrix.m11, 0, 0,
                        0,           0,           1, 0, mMatrix.m02, mMatrix.m12, 0, 1};
   glMultMatrixf(m);
}

void render_handler_ogl::drawMeshStrip(const int16_t* coordinates, int count)
{
   const Style& fill = mFill[0];
   if (!applyStyle(fill))
      return;   // nothing to fill with
   pushShapeMatrix();
   glEnableClientState(GL_VERTEX_ARRAY);
   // The stride of 4 bytes is one x, y pair of 16-bit values.
   glVertexPointer(2, GL_SHORT, 4, coordinates);
   glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
   // One colour cannot both multiply and add, so the strip is drawn again with its additive part:
   // an amount of 51 becomes 0.2. The normal blend function must come back afterwards, since later
   // shapes rely on the one beginDisplay() set.
   if (fill.mode >= Style::BitmapRepeat && fill.hasAdditivePart)
   {
      const swf::ColorTransform& cx = fill.colorTransform;
      glColor4f(cx.m[1] / 255.0f, cx.m[3] / 255.0f, cx.m[5] / 255.0f, cx.m[7] / 255.0f);
      glBlendFunc(GL_ONE, GL_ONE);
      glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   }
   glDisableClientState(GL_VERTEX_ARRAY);
   glPopMatrix();
}

void render_handler_ogl::drawLineStrip(const int16_t* coordinates, int count)
{
   if (mAntialiased)
      glEnable(GL_LINE_SMOOTH);
   if (applyStyle(mLine))
   {
      pushShapeMatrix();
      glEnableClientState(GL_VERTEX_ARRAY);
      glVertexPointer(2, GL_SHORT, 4, coordinates);
      glDrawArrays(GL_LINE_STRIP, 0, count);
      glDisableClientState(GL_VERTEX_ARRAY);
      glPopMatrix();
   }
   if (mAntialiased)
      glDisable(GL_LINE_SMOOTH);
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
   // The matrix is affine, so the fourth corner follows from the other three: (0,0), (10,0) and
   // (2,5) give (12,5).
   const float dx = cx + bx - ax, dy = cy + by - ay;
   glBindTexture(GL_TEXTURE_2D, texture->textureName());
   glEnable(GL_TEXTURE_2D);
   // applyStyle() leaves coordinate generation on, which would override the glTexCoord2f values
   // below.
   glDisable(GL_TEXTURE_GEN_S);
   glDisable(GL_TEXTURE_GEN_T);
   glBegin(GL_TRIANGLE_STRIP);
   glTexCoord2f(uv.x0, uv.y0);
   glVertex2f(ax, ay);
   glTexCoord2f(uv.x1, uv.y0);
   glVertex2f(bx, by);
   glTexCoord2f(uv.x0, uv.y1);
   glVertex2f(cx, cy);
   glTexCoord2f(uv.x1, uv.y1);
   glVertex2f(dx, dy);
   glEnd();
}

// The order is beginMaskSubmit(), the mask's shapes, endMaskSubmit(), the masked content, then
// disableMask(). Each begin clears the stencil, so a new mask replaces the former one.
void render_handler_ogl::beginMaskSubmit()
{
   glEnable(GL_STENCIL_TEST);
   glClearStencil(0);
   glClear(GL_STENCIL_BUFFER_BIT);
   // Mask shapes leave no colour on screen; they just write 1 to the stencil where they cover it.
   glColorMask(0, 0, 0, 0);
   glStencilFunc(GL_ALWAYS, 1, 1);
   glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
}

void render_handler_ogl::endMaskSubmit()
{
   glColorMask(1, 1, 1, 1);
   // From here pixels pass only where the mask wrote 1, and GL_KEEP stops the content from
   // changing the mask.
   glStencilFunc(GL_EQUAL, 1, 1);
   glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void render_handler_ogl::disableMask()
{
   glDisable(GL_STENCIL_TEST);
}
