// swfHandlers.h -- what the player kit asks of its host: a render handler with its bitmaps, and a sound handler.
#pragma once

#include "swf/swfTypes.h"

#include <cstdint>
#include <memory>

namespace swf
{
   /// A texture the render handler made for the kit.  The kit holds it by
   /// shared pointer; the handler's subclass frees its GL name when the last
   /// holder lets go.
   class bitmap_info
   {
   public:
      virtual ~bitmap_info() = default;
      /// Makes the texture again from the kept pixels (after the GL textures were lost).
      virtual void recreateTexture() {}
   };

   /// Draws what the kit hands it.  Strip coordinates are (x, y) pairs of
   /// int16_t in twips, `count` vertices; every call happens between
   /// beginDisplay and endDisplay except the texture makers.  Sides are 0 and 1.
   class render_handler
   {
   public:
      virtual ~render_handler() = default;

      virtual std::shared_ptr<bitmap_info> makeEmptyTexture() = 0;
      /// width and height are powers of two; `bytes` holds width * height alpha values.
      virtual std::shared_ptr<bitmap_info> makeAlphaTexture(int width, int height, const uint8_t* bytes) = 0;
      virtual std::shared_ptr<bitmap_info> makeRgbTexture(const Image& image) = 0;
      virtual std::shared_ptr<bitmap_info> makeRgbaTexture(const Image& image) = 0;
      /// Drops the handler's own hold on a texture (the kit lets go of its pointer after).
      virtual void releaseTexture(bitmap_info* bitmap) {}

      /// background: the movie's background colour with the host's alpha;
      /// the frame rectangle x0..x1, y0..y1 (twips) fills the current viewport.
      virtual void beginDisplay(Rgba background, int viewportX, int viewportY, int viewportWidth,
                                int viewportHeight, float x0, float x1, float y0, float y1) = 0;
      virtual void endDisplay() = 0;

      virtual void setShapeMatrix(const Matrix& matrix) = 0;
      virtual void setColorTransform(const ColorTransform& transform) = 0;
      virtual void drawMeshStrip(const int16_t* coordinates, int count) = 0;
      virtual void drawLineStrip(const int16_t* coordinates, int count) = 0;

      virtual void clearFillStyle(int side) = 0;
      virtual void setFillColor(int side, Rgba color) = 0;
      /// matrix: shape coordinates to bitmap pixels; wrap non-zero: clamped, else repeated.
      virtual void setFillBitmap(int side, bitmap_info* bitmap, const Matrix& matrix, int wrap) = 0;
      virtual void clearLineStyle() = 0;
      virtual void setLineColor(Rgba color) = 0;
      virtual void setLineWidth(float width) = 0;

      /// The coordinate rectangle through matrix, textured with the texture rectangle (0..1).
      virtual void drawTexturedQuad(const Matrix& matrix, bitmap_info* bitmap, const Rect& coordinates,
                                    const Rect& textureCoordinates, Rgba color) = 0;
      virtual void setAntialiased(bool flag) = 0;

      virtual void beginMaskSubmit() = 0;
      virtual void endMaskSubmit() = 0;
      virtual void disableMask() = 0;
   };

   /// Sample layouts the kit hands to createSound: it decodes ADPCM itself,
   /// so the handler only ever sees plain PCM.
   enum SoundFormat
   {
      SoundPcm8 = 0,    ///< unsigned 8-bit samples
      SoundPcm16 = 1,   ///< signed 16-bit little-endian samples
   };

   /// Plays the movie's sounds.
   class sound_handler
   {
   public:
      virtual ~sound_handler() = default;
      /// byteCount bytes of interleaved samples (sampleCount frames); the sound's
      /// index, or -1 when it cannot be made.
      virtual int createSound(const void* data, int byteCount, int sampleCount, SoundFormat format,
                              int sampleRate, bool stereo) = 0;
      virtual void playSound(int index, int loopCount) = 0;
      virtual void stopSound(int index) = 0;
      virtual void releaseSound(int index) = 0;
   };
}
