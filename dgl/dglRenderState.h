// dglRenderState.h -- the GL switches code above dgl sets before it draws: capabilities, blending, depth, masks, stencil, scissor, the frame's buffers and a saved-state stack.
#pragma once

#include "math/color.h"
#include "math/rect.h"
#include "platform/types.h"

// Every call changes GL state, so inside a batch it flushes first (see
// dglFlush).  What is switched on is switched off again by its caller:
// dgl's own drawing expects blending and texturing off.  Enum values are
// GL's, so a factor or mode stored as a number converts as it is.

/// True when a GL library is bound: without one (headless runs, most tests)
/// nothing here may be called.
bool dglIsGLLoaded();

// ---- Capabilities ---------------------------------------------------------------------

enum class DglCapability : U32
{
   Blend = 0x0BE2,
   Texture2D = 0x0DE1,
   CullFace = 0x0B44,
   DepthTest = 0x0B71,
   ScissorTest = 0x0C11,
   AlphaTest = 0x0BC0,
   StencilTest = 0x0B90,
   Lighting = 0x0B50,
   LineSmooth = 0x0B20,
   TextureGenS = 0x0C60,   ///< texture coordinate generation, s and t
   TextureGenT = 0x0C61,
};

void dglEnable(DglCapability capability);
/// Culling is switched off without a flush: dgl's queued drawing expects it
/// off, so code about to draw through dgl may switch it off at any time.
void dglDisable(DglCapability capability);
void dglSetEnabled(DglCapability capability, bool enabled);
bool dglIsEnabled(DglCapability capability);

// ---- Blending -------------------------------------------------------------------------

enum class DglBlendFactor : U32
{
   Zero = 0,
   One = 1,
   SrcColor = 0x0300,
   OneMinusSrcColor = 0x0301,
   SrcAlpha = 0x0302,
   OneMinusSrcAlpha = 0x0303,
   DstAlpha = 0x0304,
   OneMinusDstAlpha = 0x0305,
   DstColor = 0x0306,
   OneMinusDstColor = 0x0307,
   SrcAlphaSaturate = 0x0308,
   ConstantColor = 0x8001,   ///< the blend colour (blend-colour extension)
   OneMinusConstantColor = 0x8002,
   ConstantAlpha = 0x8003,
   OneMinusConstantAlpha = 0x8004,
};

/// The factors only; blending itself is DglCapability::Blend.
void dglSetBlendFunc(DglBlendFactor source, DglBlendFactor destination);
/// Blending on with source alpha over one minus source alpha: the usual "over".
void dglEnableAlphaBlend();
/// The colour of the constant factors; blending adds its two terms
/// (blend-colour and blend-equation extensions).
void dglSetBlendColor(const ColorF& color);

// ---- Depth, alpha and colour tests -------------------------------------------------------

enum class DglCompare : U32
{
   Never = 0x0200,
   Less = 0x0201,
   Equal = 0x0202,
   LessEqual = 0x0203,
   Greater = 0x0204,
   NotEqual = 0x0205,
   GreaterEqual = 0x0206,
   Always = 0x0207,
};

void dglSetDepthFunc(DglCompare compare);
DglCompare dglGetDepthFunc();
/// Whether drawing writes the depth buffer.
void dglSetDepthWrite(bool write);
/// Fragments pass the alpha test when their alpha compares true against reference.
void dglSetAlphaFunc(DglCompare compare, F32 reference);
/// Whether drawing writes the colour channels (all four together).
void dglSetColorWrite(bool write);
/// Whether polygons, both faces, are filled (the default) or drawn as outlines.
void dglSetPolygonFill(bool filled);
/// Which winding faces the viewer: clockwise or (GL's default) counter-clockwise.
void dglSetFrontFaceClockwise(bool clockwise);

// ---- Lighting ------------------------------------------------------------------------

/// The ambient and diffuse colour lit surfaces reflect, both faces.
void dglSetMaterialColor(const ColorF& color);

// ---- Stencil mask -------------------------------------------------------------------

/// Starts a mask: the stencil test on, the stencil cleared to 0, colour
/// writes off; what is drawn next marks its pixels 1 in the stencil.
void dglBeginStencilMask();
/// Ends the mask: colour writes on, and from now on only the marked pixels
/// are drawn, until dglDisable(DglCapability::StencilTest).
void dglEndStencilMask();

// ---- Scissor -------------------------------------------------------------------------

/// Scissor box on rect in window pixels (y down, flipped by the window height
/// for GL); the test itself is DglCapability::ScissorTest.
void dglSetScissor(const RectI& rect);

// ---- Frame -------------------------------------------------------------------------

/// Whether the frame draws into the front buffer (straight onto the screen) or the back one.
void dglSetDrawBuffer(bool front);
/// Waits until GL has finished everything sent so far.
void dglFinish();
/// The colour dglClear clears to.
void dglSetClearColor(const ColorF& color);
ColorF dglGetClearColor();
/// Clears the colour buffer, and the depth buffer when asked.
void dglClear(bool depth);
/// Sets the depth buffer to depth (0 near .. 1 far), inside the scissor box
/// when the scissor test is on; depth writes must be on.  The value to clear
/// to is left as it was.
void dglClearDepth(F32 depth);
/// The viewport as GL holds it: x, y from the bottom left, width, height.
void dglGetGLViewport(S32 (&viewport)[4]);
/// Sets the viewport in GL's terms (y from the bottom); dglSetViewport takes window pixels.
void dglSetGLViewport(S32 x, S32 y, S32 width, S32 height);
/// Reads width x height pixels of the back buffer from (x, y) in GL's window
/// pixels (y up from the bottom) into rgb: 3 bytes a pixel, rows tightly
/// packed, bottom row first.
void dglReadPixels(S32 x, S32 y, S32 width, S32 height, U8* rgb);

// ---- Diagnostics ---------------------------------------------------------------------

/// The bucket of the metrics mode's triangle and primitive counters that
/// the draws after it count into: 0 normally, 3 while a 3D shape draws.
void dglSetMetricsBucket(S32 bucket);

// ---- Saved state --------------------------------------------------------------------

/// Saves every GL attribute (capabilities, blending, depth, masks, scissor,
/// texture environment, current colour) on GL's attribute stack...
void dglPushState();
/// ... and restores the last state saved.  Pushes and pops pair up.
void dglPopState();
