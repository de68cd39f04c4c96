// dgl.h -- the drawing library: lines, rectangles, bitmap blits, text, the quad batch, the 2D clip rectangle, viewport and projection.
#pragma once

#include "dgl/dglBlend.h"
#include "math/color.h"
#include "math/matrix.h"
#include "math/point.h"
#include "math/rect.h"
#include "platform/types.h"

class GFont;
class TextureHandle;
struct TextureObject;

/// Drawing for the GUI, the scene windows and the editors.
/// Every GL call goes through the entry-point table; every call assumes a
/// current GL context and leaves blending and texturing switched off.
/// Main thread only.  Outside a batch every call draws at once; inside one
/// (see Batching below) most drawing is queued.
///
/// Drawing state (one context for the whole program; the colours start white):
///  - the bitmap modulation colour: what every blit and glyph is drawn with;
///  - the text anchor colour: what text control code 15 returns to;
///  - the saved text colour: written by code 16, read by code 17.

/// Flip flags of the blits.
enum DglFlip : S32
{
   GFlip_None = 0,
   GFlip_X = 1,   ///< mirror horizontally (the u coordinates swap)
   GFlip_Y = 2,   ///< mirror vertically (the v coordinates swap)
};

// ---- Capabilities (the flags of GLState) ----------------------------------------------

bool dglIsMultitextureSupported();
bool dglIsFogCoordSupported();
bool dglIsCompiledVertexArraySupported();
bool dglIsPalettedTextureSupported();
bool dglIsTextureCompressionSupported();

// ---- Colour state -------------------------------------------------------------------

/// Clamped to 0..1 and converted to bytes; sets the modulation and the anchor colour.
void dglSetBitmapModulation(const ColorF& color);
void dglGetBitmapModulationF(ColorF* color);
void dglGetBitmapModulation(ColorI* color);
/// Modulation := opaque white; the anchor colour is unchanged.
void dglClearBitmapModulation();
/// Sets only the anchor colour.
void dglSetTextAnchorColor(const ColorF& color);

// ---- Lines and rectangles (blended, untextured, one pixel wide) -------------------------

/// A line between pixel centres with both end pixels drawn (a zero-length
/// line draws its one pixel).
void dglDrawLine(S32 x1, S32 y1, S32 x2, S32 y2, const ColorI& color);
void dglDrawLinePoints(const Point2I& start, const Point2I& end, const ColorI& color);
/// An outline through the four corner pixels, both corners included.
void dglDrawRectCorners(const Point2I& upperLeft, const Point2I& lowerRight, const ColorI& color);
/// The outline of the rectangle's pixels (lower right = position + extent - 1).
void dglDrawRect(const RectI& rect, const ColorI& color);
/// Fills from upperLeft up to, not including, lowerRight.
void dglDrawRectFillCorners(const Point2I& upperLeft, const Point2I& lowerRight, const ColorI& color);
void dglDrawRectFill(const RectI& rect, const ColorI& color);

// ---- Bitmaps ------------------------------------------------------------------------

/// The one textured blit: source (bitmap pixels) stretched into destination,
/// flipped by flip (DglFlip bits), rotated by rotation degrees about the
/// destination's centre, in the modulation colour.  With useEnvColor the
/// texture environment blends towards the modulation colour instead of
/// multiplying.  An empty destination (width or height below 1), a null
/// texture or one without a GL name draws nothing.
void dglDrawBitmapRegionStretched(TextureObject* texture, const RectI& destination, const RectI& source,
                                  S32 flip = GFlip_None, F32 rotation = 0.0f, bool useEnvColor = false);
/// The whole bitmap unscaled at point.
void dglDrawBitmap(TextureObject* texture, const Point2I& point, S32 flip = GFlip_None);
/// The whole bitmap stretched into destination.
void dglDrawBitmapStretch(TextureObject* texture, const RectI& destination, S32 flip = GFlip_None,
                          F32 rotation = 0.0f, bool useEnvColor = false);
/// A part of the bitmap unscaled at point.
void dglDrawBitmapRegion(TextureObject* texture, const Point2I& point, const RectI& source, S32 flip = GFlip_None);
/// The bound texture (coordinates 0..1) on a size x size square about centre,
/// rotated by angle radians; sets no other state (call dglFlush before
/// binding the texture inside a batch).
void dglDrawRotatedQuad(const Point2F& centre, F32 size, F32 angle);

// ---- Text ---------------------------------------------------------------------------
//
// Text is drawn with the top-left of the first line at point, in the
// modulation colour.  Control codes in the text: 1-7, 11, 12 and 14 pick
// colour-table entries 0-9 (only when the table is given and the entry's
// index is not above maxColorIndex); 15 returns to the anchor colour; 16
// saves the current colour, 17 restores it; a tab advances three spaces.
// The colour changed by codes stays the modulation colour after the call.
// Each returns the pen's x after the text (point.x + advance; point.x for n = 0).
// Glyphs come from the font's sheet textures (see TextureManager::create);
// runs on one sheet are drawn as one vertex array (inside a batch, with the quads around them).
// A null font or text draws nothing.

U32 dglDrawTextN(GFont* font, const Point2I& point, const UTF16* text, U32 n, const ColorI* colorTable = nullptr,
                 U32 maxColorIndex = 9, F32 rotation = 0.0f);
/// The first n bytes of UTF-8 text (or up to its NUL), as GFont::measureTextNUTF8 measures them.
U32 dglDrawTextNUTF8(GFont* font, const Point2I& point, const UTF8* text, U32 n, const ColorI* colorTable = nullptr,
                     U32 maxColorIndex = 9, F32 rotation = 0.0f);
U32 dglDrawText(GFont* font, const Point2I& point, const UTF8* text, const ColorI* colorTable = nullptr,
                U32 maxColorIndex = 9, F32 rotation = 0.0f);

// ---- Batching --------------------------------------------------------------------------
//
// Between dglBeginBatch and dglEndBatch (the canvas's frame), while the clip
// rectangle is dgl's, fills, level and upright lines, outlines, blits and
// glyph quads inside the clip rectangle queue up in window coordinates and
// reach GL as one draw per run on one texture.  dglSetClipRect then only
// records the rectangle; the viewport and projection are loaded when a draw
// needs them and differ.  What the clip rectangle cuts, slanted lines,
// outlines of one row or column and blits with useEnvColor are drawn at once
// through the clip rectangle's viewport, after what is queued, so the pixels
// are those of drawing everything at once.
//
// Raw GL code that runs inside a batch calls dglFlush() before it changes GL
// state (matrices, viewport, scissor, blending, texture binds or contents),
// draws, or reads pixels back.  dglFlush sends what is queued and loads the
// clip rectangle's viewport and projection, so GL holds what the dgl calls so
// far describe; from then on dgl draws at once, through whatever state the
// raw code sets, until the next dglSetClipRect gives the state back to dgl.
// dglSetViewport, the matrix calls and dglResetGLState flush on their own.
//
// The scene's quads (dglQueueQuad) join the same queue, in batches or not,
// and are drawn through the GL matrices and viewport as they stand when the
// queue is sent: by dglFlush, or by the next dgl call that draws otherwise,
// so they keep their order with everything dgl draws.  Raw GL code calls
// dglFlush before it changes the state they are drawn through.
//
// What breaks a draw: a change of texture, of blend state or of colour
// source (the scene's one colour, dgl's per-corner colours) starts a new run,
// drawn in the same send; a change between window-space and as-it-stands
// quads, or a full queue, sends what is queued first (a full queue is also
// handed to GL with glFlush, so that a driver drawing on threads of its own
// starts on it while the next one fills).  Quads are drawn in the order they
// arrive.

/// Quads a full queue holds: in window space (a frame's GUI), and for the GL
/// state as it stands (the scene's: fewer, so that the driver's threads start
/// early on a big scene).
constexpr U32 DglBatchQuads = 4096;
constexpr U32 DglBatchSceneQuads = 1023;

/// Opens a batch (they nest: an inner one flushes the outer).
void dglBeginBatch();
/// Flushes and closes the batch; GL is left as dglFlush leaves it.
void dglEndBatch();
/// Sends what is queued; see above.  Outside a batch it sends only what
/// dglQueueQuad queued.
void dglFlush();

/// Queues a textured quad, in blend's colour and blending, for the GL state
/// as it stands when the queue is sent.  Corners in order around the quad:
/// the first shows uvMin, the second (uvMax.x, uvMin.y), the third uvMax,
/// the fourth (uvMin.x, uvMax.y).  The texture is held until the quad is
/// sent; a null texture draws nothing.
void dglQueueQuad(const Point2F corners[4], const TextureHandle& texture, const Point2F& uvMin, const Point2F& uvMax,
                  const DglBlend& blend = DglBlend());

/// What the queue holds, and the draws it has sent since the last dglResetBatchDraws.
struct DglBatchStats
{
   U32 queuedQuads;
   U32 queuedRuns;
   U32 draws;
};
DglBatchStats dglGetBatchStats();
void dglResetBatchDraws();

// ---- Clip rectangle, viewport and projection -----------------------------------------

/// An orthographic projection of r in window pixels (y down), the modelview
/// identity and the viewport on r (y flipped by the window height); inside a
/// batch loaded only when needed (see Batching).  Quads queued for the GL
/// state as it stands are sent first.
void dglSetClipRect(const RectI& clipRect);
const RectI& dglGetClipRect();
/// Resets the GL state to the 2D defaults: no blending, culling, lighting or
/// texturing (every unit), GL_REPLACE, no client arrays.
void dglResetGLState();

/// Matrices in engine order (row-major); transposed for GL.
void dglLoadMatrix(MatrixF* matrix);
void dglMultMatrix(MatrixF* matrix);
void dglGetModelview(MatrixF* matrix);

/// Loads glOrtho or glFrustum on the current matrix and the engine's axis
/// change ((x, y, z) -> (x, z, -y)).
void dglSetFrustum(F64 left, F64 right, F64 bottom, F64 top, F64 nearPlane, F64 farPlane, bool ortho = false);
void dglGetFrustum(F64* left, F64* right, F64* bottom, F64* top, F64* nearPlane, F64* farPlane);
bool dglIsOrtho();
/// Viewport in window pixels (y down).
void dglSetViewport(const RectI& viewport);
const RectI& dglGetViewport();
/// Viewport width / 640.
F32 dglGetPixelScale();
/// World units to screen pixels, from the frustum and viewport.
F32 dglGetWorldToScreenScale();

/// True for powers of two (and 0, whose next power of two it is not: false).
bool isPow2(U32 value);

// ---- GLU quadrics ---------------------------------------------------------------------

/// Quadric drawing state for GLU-style quadric drawing.  A new one has
/// smooth normals, no texture coordinates, outside orientation and the fill
/// style, and no error callback.
struct DglQuadric
{
   enum : U32
   {
      Smooth = 100000,    ///< GLU_SMOOTH
      Fill = 100012,      ///< GLU_FILL
      Outside = 100020,   ///< GLU_OUTSIDE
   };
   U32 normals;
   bool textureCoords;
   U32 orientation;
   U32 drawStyle;
   void (*errorCallback)(U32 error);
};

/// A new quadric state (owned by the caller); null when memory runs out.
DglQuadric* dglNewQuadric();
void dglDeleteQuadric(DglQuadric* quadric);
