// dglTextureState.cpp -- texture binding, environment, wrapping and filtering, to GL.
#include "dgl/dglTextureState.h"

#include "dgl/dgl.h"
#include "dgl/gl/glEntryPoints.h"

// Turns texture requests into fixed-function GL calls, casting the enum values straight to GL
// constants. The calls that change state flush the batch first, so vertices already queued are
// drawn with the state they were issued under. Upload, wrapping, border colour and filtering act
// on the texture currently bound to GL_TEXTURE_2D, so a new name has to be bound before it is
// filled or configured. Environment and coordinate generation belong to the active texture unit
// instead. The queries at the end change nothing and don't flush.
static_assert(U32(DglTextureEnv::Modulate) == GL_MODULATE && U32(DglTextureEnv::Decal) == GL_DECAL &&
                 U32(DglTextureEnv::Replace) == GL_REPLACE && U32(DglTextureEnv::Blend) == GL_BLEND,
              "environment modes are GL's");

static_assert(U32(DglPixelFormat::Alpha) == GL_ALPHA && U32(DglPixelFormat::Rgb) == GL_RGB &&
                 U32(DglPixelFormat::Rgba) == GL_RGBA,
              "pixel formats are GL's");
static_assert(U32(DglTextureFilter::Nearest) == GL_NEAREST && U32(DglTextureFilter::Linear) == GL_LINEAR &&
                 U32(DglTextureFilter::LinearMipmapLinear) == GL_LINEAR_MIPMAP_LINEAR,
              "filters are GL's");
static_assert(U32(DglTextureWrap::Repeat) == GL_REPEAT && U32(DglTextureWrap::Clamp) == GL_CLAMP &&
                 U32(DglTextureWrap::ClampToEdge) == GL_CLAMP_TO_EDGE_EXT,
              "wrap modes are GL's");

U32 dglCreateTexture()
{
   dglFlush();
   // Starts at 0 so that a failed glGenTextures, which writes nothing, is reported as 0.
   GLuint name = 0;
   glGenTextures(1, &name);
   return name;
}

void dglDeleteTexture(U32 glName)
{
   // Queued vertices may still use this texture, so they are drawn before it goes.
   dglFlush();
   const GLuint name = glName;
   glDeleteTextures(1, &name);
}

// One format value serves as both the internal format and the layout of the source pixels. Only
// the given level is loaded; a mipmapped minify filter needs the whole chain uploaded, one call
// per level.
void dglUploadTexture(S32 level, DglPixelFormat format, S32 width, S32 height, const U8* pixels)
{
   dglFlush();
   // GL's default alignment of 4 would misread packed rows: an Rgb row 3 pixels wide is 9 bytes,
   // but GL would step 12. The setting stays at 1 afterwards.
   glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
   glTexImage2D(GL_TEXTURE_2D, level, GLint(format), width, height, 0, GLenum(format), GL_UNSIGNED_BYTE, pixels);
}

void dglBindTexture(U32 glName)
{
   dglFlush();
   glBindTexture(GL_TEXTURE_2D, glName);
}

void dglSetTextureEnv(DglTextureEnv mode)
{
   dglFlush();
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLint(mode));
}

void dglSetTextureEnvColor(const ColorF& color)
{
   dglFlush();
   const GLfloat c[4] = {color.red, color.green, color.blue, color.alpha};
   glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, c);
}

void dglSetTextureWrap(DglTextureWrap s, DglTextureWrap t)
{
   dglFlush();
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(s));
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(t));
}

DglTextureWrap dglEdgeClamp()
{
   return gGLState.suppEdgeClamp ? DglTextureWrap::ClampToEdge : DglTextureWrap::Clamp;
}

void dglSetTextureBorderColor(const ColorF& color)
{
   dglFlush();
   const GLfloat border[4] = {color.red, color.green, color.blue, color.alpha};
   glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
}

// GL's initial minify filter expects mipmaps, so a texture with only level 0 needs Nearest or
// Linear set here before it can be drawn.
void dglSetTextureFilter(DglTextureFilter minify, DglTextureFilter magnify)
{
   dglFlush();
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(minify));
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(magnify));
}

// With planeS = (0.5, 0, 0, 0.25), a vertex at x = 2 gets s = 2 * 0.5 + 0.25 = 1.25. The vertices
// are taken as submitted, before the modelview matrix.
void dglSetTexCoordPlanes(const F32 (&planeS)[4], const F32 (&planeT)[4])
{
   dglFlush();
   glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
   glTexGenfv(GL_S, GL_OBJECT_PLANE, planeS);
   glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
   glTexGenfv(GL_T, GL_OBJECT_PLANE, planeT);
}

bool dglIsTextureCombineSupported()
{
   return gGLState.suppTextureEnvCombine;
}

S32 dglGetTextureUnitCount()
{
   return gGLState.maxTextureUnits;
}

S32 dglGetMaxTextureSize()
{
   // GL can't be asked before its library is loaded, so this check has to precede the query.
   if (!OpenGLBinding::isLoaded())
      return 0;
   GLint size = 0;
   glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
   return S32(size);
}
