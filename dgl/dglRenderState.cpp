// dglRenderState.cpp -- capabilities, blending, depth, masks, scissor and the attribute stack, to GL.
#include "dgl/dglRenderState.h"

#include "dgl/dgl.h"
#include "dgl/gl/glEntryPoints.h"
#include "platform/platformWindow.h"

// Sets and reads GL state for code that draws around dgl's queue. A setter that could affect
// queued quads flushes first, so they are drawn under the state that held before the change. GL
// itself holds the values: no copy is kept here, and the getters ask GL. Two pairs depend on call
// order: the stencil mask's begin and end, with the mask shape drawn between them, and the push
// and pop of saved state.
static_assert(U32(DglCapability::Blend) == GL_BLEND && U32(DglCapability::Texture2D) == GL_TEXTURE_2D &&
                 U32(DglCapability::CullFace) == GL_CULL_FACE && U32(DglCapability::DepthTest) == GL_DEPTH_TEST &&
                 U32(DglCapability::ScissorTest) == GL_SCISSOR_TEST &&
                 U32(DglCapability::AlphaTest) == GL_ALPHA_TEST &&
                 U32(DglCapability::StencilTest) == GL_STENCIL_TEST &&
                 U32(DglCapability::Lighting) == GL_LIGHTING && U32(DglCapability::LineSmooth) == GL_LINE_SMOOTH &&
                 U32(DglCapability::TextureGenS) == GL_TEXTURE_GEN_S &&
                 U32(DglCapability::TextureGenT) == GL_TEXTURE_GEN_T,
              "capability values are GL's");
// This checks a sample of the factors, but the casts below hand every value to GL unchanged, so a
// factor added to the enum must carry GL's number.
static_assert(U32(DglBlendFactor::SrcColor) == GL_SRC_COLOR && U32(DglBlendFactor::SrcAlpha) == GL_SRC_ALPHA &&
                 U32(DglBlendFactor::OneMinusSrcAlpha) == GL_ONE_MINUS_SRC_ALPHA &&
                 U32(DglBlendFactor::DstColor) == GL_DST_COLOR &&
                 U32(DglBlendFactor::SrcAlphaSaturate) == GL_SRC_ALPHA_SATURATE &&
                 U32(DglBlendFactor::ConstantColor) == GL_CONSTANT_COLOR_EXT &&
                 U32(DglBlendFactor::OneMinusConstantAlpha) == GL_ONE_MINUS_CONSTANT_ALPHA_EXT,
              "blend factor values are GL's");
static_assert(U32(DglCompare::Never) == GL_NEVER && U32(DglCompare::LessEqual) == GL_LEQUAL &&
                 U32(DglCompare::Greater) == GL_GREATER && U32(DglCompare::Always) == GL_ALWAYS,
              "comparison values are GL's");

bool dglIsGLLoaded()
{
   // Makes no GL call and no flush, so it can be asked before a library is bound.
   return OpenGLBinding::isLoaded();
}

void dglEnable(DglCapability capability)
{
   dglFlush();
   glEnable(GLenum(capability));
}

void dglDisable(DglCapability capability)
{
   // Any other capability may change how queued quads come out, so they are sent first. Switching
   // culling on still flushes, through dglEnable.
   if (capability != DglCapability::CullFace)
      dglFlush();
   glDisable(GLenum(capability));
}

void dglSetEnabled(DglCapability capability, bool enabled)
{
   if (enabled)
      dglEnable(capability);
   else
      dglDisable(capability);
}

bool dglIsEnabled(DglCapability capability)
{
   return glIsEnabled(GLenum(capability)) != GL_FALSE;
}

void dglSetBlendFunc(DglBlendFactor source, DglBlendFactor destination)
{
   dglFlush();
   glBlendFunc(GLenum(source), GLenum(destination));
}

void dglEnableAlphaBlend()
{
   dglEnable(DglCapability::Blend);
   // Needs no second flush: dglEnable has just made one and nothing is queued in between.
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void dglSetBlendColor(const ColorF& color)
{
   dglFlush();
   // Set together with the colour, so an equation left by other code, such as a subtracting one,
   // does not apply.
   glBlendEquationEXT(GL_FUNC_ADD_EXT);
   glBlendColorEXT(color.red, color.green, color.blue, color.alpha);
}

void dglSetDepthFunc(DglCompare compare)
{
   dglFlush();
   glDepthFunc(GLenum(compare));
}

void dglSetDepthWrite(bool write)
{
   dglFlush();
   glDepthMask(write ? GL_TRUE : GL_FALSE);
}

DglCompare dglGetDepthFunc()
{
   dglFlush();
   constexpr GLenum DepthFuncQuery = 0x0B74;   // GL_DEPTH_FUNC
   // This value is returned if the query fails and writes nothing.
   GLint compare = GL_LEQUAL;
   glGetIntegerv(DepthFuncQuery, &compare);
   return DglCompare(compare);
}

void dglSetAlphaFunc(DglCompare compare, F32 reference)
{
   dglFlush();
   glAlphaFunc(GLenum(compare), reference);
}

void dglSetColorWrite(bool write)
{
   dglFlush();
   const GLboolean on = write ? GL_TRUE : GL_FALSE;
   glColorMask(on, on, on, on);
}

void dglSetPolygonFill(bool filled)
{
   dglFlush();
   glPolygonMode(GL_FRONT_AND_BACK, filled ? GL_FILL : GL_LINE);
}

void dglBeginStencilMask()
{
   // The flush inside dglEnable comes before the clear and the mask set-up, so quads queued
   // earlier do not mark the stencil.
   dglEnable(DglCapability::StencilTest);
   glClearStencil(0);
   // A clear obeys the scissor box, so with the scissor test on only the stencil inside it is
   // reset.
   glClear(GL_STENCIL_BUFFER_BIT);
   glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
   glStencilFunc(GL_ALWAYS, 1, 1);
   // The reference value 1 is written only where a fragment also passes the depth test; with that
   // test on, hidden parts of the shape leave their pixels at 0.
   glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
}

void dglEndStencilMask()
{
   // Mask shapes still in the queue must reach the stencil before colour writes return and the
   // marking stops.
   dglFlush();
   // Turns on all four channels whatever they were before the mask began, so an earlier
   // dglSetColorWrite(false) does not survive it.
   glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
   glStencilFunc(GL_EQUAL, 1, 1);
   // Keeping the stencil in every case lets any number of draws use the same mask.
   glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void dglSetFrontFaceClockwise(bool clockwise)
{
   dglFlush();
   glFrontFace(clockwise ? GL_CW : GL_CCW);
}

void dglSetMaterialColor(const ColorF& color)
{
   dglFlush();
   const GLfloat c[4] = {color.red, color.green, color.blue, color.alpha};
   glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, c);
}

void dglSetScissor(const RectI& rect)
{
   dglFlush();
   S32 width = 0, height = 0;
   Platform::windowExtent(width, height);
   // GL measures the box from the bottom edge: in a window 480 high, a rect at y 100 with height
   // 50 starts at 480 - 100 - 50 = 330. GL rejects a negative extent and keeps the old box.
   glScissor(rect.point.x, height - rect.point.y - rect.extent.y, rect.extent.x, rect.extent.y);
}

void dglSetDrawBuffer(bool front)
{
   dglFlush();
   glDrawBuffer(front ? GL_FRONT : GL_BACK);
}

void dglFinish()
{
   // Without this, quads still in the queue would not be covered by the wait.
   dglFlush();
   glFinish();
}

void dglReadPixels(S32 x, S32 y, S32 width, S32 height, U8* rgb)
{
   dglFlush();
   glReadBuffer(GL_BACK);
   // GL's default alignment of 4 would pad rows: at width 5 a row is 15 bytes but would take 16.
   // The buffer must hold width * height * 3 bytes. This setting and the read buffer stay changed
   // afterwards.
   glPixelStorei(GL_PACK_ALIGNMENT, 1);
   glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}

void dglSetClearColor(const ColorF& color)
{
   dglFlush();
   glClearColor(color.red, color.green, color.blue, color.alpha);
}

void dglClear(bool depth)
{
   dglFlush();
   // The depth part has an effect only while depth writes are on.
   glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0));
}

void dglClearDepth(F32 depth)
{
   dglFlush();
   constexpr GLenum DepthClearValueQuery = 0x0B73;   // GL_DEPTH_CLEAR_VALUE
   GLfloat previous = 1.0f;
   glGetFloatv(DepthClearValueQuery, &previous);
   glClearDepth(depth);
   glClear(GL_DEPTH_BUFFER_BIT);
   // Puts the old clear value back, so a later dglClear(true) does not clear to this call's depth.
   glClearDepth(previous);
}

ColorF dglGetClearColor()
{
   dglFlush();
   GLfloat c[4] = {0.0f, 0.0f, 0.0f, 0.0f};
   glGetFloatv(GL_COLOR_CLEAR_VALUE, c);
   return ColorF(c[0], c[1], c[2], c[3]);
}

void dglGetGLViewport(S32 (&viewport)[4])
{
   dglFlush();
   GLint v[4] = {0, 0, 0, 0};
   glGetIntegerv(GL_VIEWPORT, v);
   for (U32 i = 0; i < 4; ++i)
      viewport[i] = S32(v[i]);
}

void dglSetGLViewport(S32 x, S32 y, S32 width, S32 height)
{
   dglFlush();
   glViewport(x, y, width, height);
}

void dglSetMetricsBucket(S32 bucket)
{
   gGLState.primMode = bucket;
}

void dglPushState()
{
   dglFlush();
   // Covers server attributes only: the matrices and the vertex array set-up are not saved.
   glPushAttrib(GL_ALL_ATTRIB_BITS);
}

void dglPopState()
{
   // Quads queued since the push are sent before the state they were queued under is replaced.
   dglFlush();
   glPopAttrib();
}
