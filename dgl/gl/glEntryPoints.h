// glEntryPoints.h -- the run-time table of every OpenGL 1.1, GLU, WGL and extension entry point, and GLState.
#pragma once

#include "dgl/gl/glTypes.h"
#include "platform/glWindowSystem.h"
#include "platform/types.h"

// The engine never links against OpenGL: every GL call goes through a pointer
// of this table, bound at run time from the GL and GLU libraries the display
// device chooses.  Callers write the plain GL names (glClear, gluOrtho2D,
// wglSwapBuffers); glEntryPointNames.h maps each onto its called pointer.
//
// Pointer pairs: every entry point except the five WGL extension functions has
// a loaded pointer (what the library gave) and a called pointer (what callers
// go through).  Both start at the entry point's own logging stub, which prints
// "Could not load this GL function: <name>" (WGL families: their own text) and
// returns 0.  Binding writes the loaded pointer and copies it into the called
// one; diagnostic wrappers (outline and metrics modes) replace called pointers
// only and restore them from the loaded ones.
//
// Only this header may be included for GL calls (glTypes.h alone for an
// interface that only passes GL values): system GL headers are never used, so
// the types and constants are the engine's own declarations of the published
// OpenGL 1.1 interface.

// ---- Constants (OpenGL 1.1 and the extensions the engine uses) --------------------

constexpr GLenum GL_FALSE = 0;
constexpr GLenum GL_TRUE  = 1;
constexpr GLenum GL_NONE  = 0;
constexpr GLenum GL_ZERO  = 0;
constexpr GLenum GL_ONE   = 1;

// Primitives
constexpr GLenum GL_POINTS         = 0x0000;
constexpr GLenum GL_LINES          = 0x0001;
constexpr GLenum GL_LINE_LOOP      = 0x0002;
constexpr GLenum GL_LINE_STRIP     = 0x0003;
constexpr GLenum GL_TRIANGLES      = 0x0004;
constexpr GLenum GL_TRIANGLE_STRIP = 0x0005;
constexpr GLenum GL_TRIANGLE_FAN   = 0x0006;
constexpr GLenum GL_QUADS          = 0x0007;
constexpr GLenum GL_QUAD_STRIP     = 0x0008;
constexpr GLenum GL_POLYGON        = 0x0009;

// Buffers and attribute bits
constexpr GLbitfield GL_CURRENT_BIT        = 0x00000001;
constexpr GLbitfield GL_DEPTH_BUFFER_BIT   = 0x00000100;
constexpr GLbitfield GL_STENCIL_BUFFER_BIT = 0x00000400;
constexpr GLbitfield GL_VIEWPORT_BIT       = 0x00000800;
constexpr GLbitfield GL_TRANSFORM_BIT      = 0x00001000;
constexpr GLbitfield GL_ENABLE_BIT         = 0x00002000;
constexpr GLbitfield GL_COLOR_BUFFER_BIT   = 0x00004000;
constexpr GLbitfield GL_TEXTURE_BIT        = 0x00040000;
constexpr GLbitfield GL_SCISSOR_BIT        = 0x00080000;
constexpr GLbitfield GL_ALL_ATTRIB_BITS    = 0x000FFFFF;
constexpr GLbitfield GL_CLIENT_VERTEX_ARRAY_BIT = 0x00000002;

// Comparison functions
constexpr GLenum GL_NEVER    = 0x0200;
constexpr GLenum GL_LESS     = 0x0201;
constexpr GLenum GL_EQUAL    = 0x0202;
constexpr GLenum GL_LEQUAL   = 0x0203;
constexpr GLenum GL_GREATER  = 0x0204;
constexpr GLenum GL_NOTEQUAL = 0x0205;
constexpr GLenum GL_GEQUAL   = 0x0206;
constexpr GLenum GL_ALWAYS   = 0x0207;

// Blending
constexpr GLenum GL_SRC_COLOR           = 0x0300;
constexpr GLenum GL_ONE_MINUS_SRC_COLOR = 0x0301;
constexpr GLenum GL_SRC_ALPHA           = 0x0302;
constexpr GLenum GL_ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr GLenum GL_DST_ALPHA           = 0x0304;
constexpr GLenum GL_ONE_MINUS_DST_ALPHA = 0x0305;
constexpr GLenum GL_DST_COLOR           = 0x0306;
constexpr GLenum GL_ONE_MINUS_DST_COLOR = 0x0307;
constexpr GLenum GL_SRC_ALPHA_SATURATE  = 0x0308;
constexpr GLenum GL_CONSTANT_COLOR_EXT  = 0x8001;
constexpr GLenum GL_ONE_MINUS_CONSTANT_COLOR_EXT = 0x8002;
constexpr GLenum GL_CONSTANT_ALPHA_EXT  = 0x8003;
constexpr GLenum GL_ONE_MINUS_CONSTANT_ALPHA_EXT = 0x8004;
constexpr GLenum GL_FUNC_ADD_EXT        = 0x8006;
constexpr GLenum GL_MIN_EXT             = 0x8007;
constexpr GLenum GL_MAX_EXT             = 0x8008;
constexpr GLenum GL_FUNC_SUBTRACT_EXT   = 0x800A;
constexpr GLenum GL_FUNC_REVERSE_SUBTRACT_EXT = 0x800B;

// Faces, buffers and polygon modes
constexpr GLenum GL_FRONT          = 0x0404;
constexpr GLenum GL_BACK           = 0x0405;
constexpr GLenum GL_FRONT_AND_BACK = 0x0408;
constexpr GLenum GL_CW             = 0x0900;
constexpr GLenum GL_CCW            = 0x0901;
constexpr GLenum GL_POINT          = 0x1B00;
constexpr GLenum GL_LINE           = 0x1B01;
constexpr GLenum GL_FILL           = 0x1B02;
constexpr GLenum GL_FLAT           = 0x1D00;
constexpr GLenum GL_SMOOTH         = 0x1D01;

// Errors
constexpr GLenum GL_NO_ERROR          = 0;
constexpr GLenum GL_INVALID_ENUM      = 0x0500;
constexpr GLenum GL_INVALID_VALUE     = 0x0501;
constexpr GLenum GL_INVALID_OPERATION = 0x0502;
constexpr GLenum GL_STACK_OVERFLOW    = 0x0503;
constexpr GLenum GL_STACK_UNDERFLOW   = 0x0504;
constexpr GLenum GL_OUT_OF_MEMORY     = 0x0505;

// Capabilities and queries
constexpr GLenum GL_POINT_SMOOTH        = 0x0B10;
constexpr GLenum GL_LINE_SMOOTH         = 0x0B20;
constexpr GLenum GL_LINE_STIPPLE        = 0x0B24;
constexpr GLenum GL_POLYGON_SMOOTH      = 0x0B41;
constexpr GLenum GL_CULL_FACE           = 0x0B44;
constexpr GLenum GL_LIGHTING            = 0x0B50;
constexpr GLenum GL_COLOR_MATERIAL      = 0x0B57;
constexpr GLenum GL_FOG                 = 0x0B60;
constexpr GLenum GL_FOG_DENSITY         = 0x0B62;
constexpr GLenum GL_FOG_START           = 0x0B63;
constexpr GLenum GL_FOG_END             = 0x0B64;
constexpr GLenum GL_FOG_MODE            = 0x0B65;
constexpr GLenum GL_FOG_COLOR           = 0x0B66;
constexpr GLenum GL_DEPTH_TEST          = 0x0B71;
constexpr GLenum GL_DEPTH_WRITEMASK     = 0x0B72;
constexpr GLenum GL_STENCIL_TEST        = 0x0B90;
constexpr GLenum GL_MATRIX_MODE         = 0x0BA0;
constexpr GLenum GL_NORMALIZE           = 0x0BA1;
constexpr GLenum GL_VIEWPORT            = 0x0BA2;
constexpr GLenum GL_MODELVIEW_MATRIX    = 0x0BA6;
constexpr GLenum GL_PROJECTION_MATRIX   = 0x0BA7;
constexpr GLenum GL_ALPHA_TEST          = 0x0BC0;
constexpr GLenum GL_DITHER              = 0x0BD0;
constexpr GLenum GL_BLEND               = 0x0BE2;
constexpr GLenum GL_SCISSOR_BOX         = 0x0C10;
constexpr GLenum GL_SCISSOR_TEST        = 0x0C11;
constexpr GLenum GL_COLOR_CLEAR_VALUE   = 0x0C22;
constexpr GLenum GL_DOUBLEBUFFER        = 0x0C32;
constexpr GLenum GL_PERSPECTIVE_CORRECTION_HINT = 0x0C50;
constexpr GLenum GL_TEXTURE_GEN_S       = 0x0C60;
constexpr GLenum GL_TEXTURE_GEN_T       = 0x0C61;
constexpr GLenum GL_UNPACK_ROW_LENGTH   = 0x0CF2;
constexpr GLenum GL_UNPACK_ALIGNMENT    = 0x0CF5;
constexpr GLenum GL_PACK_ROW_LENGTH     = 0x0D02;
constexpr GLenum GL_PACK_ALIGNMENT      = 0x0D05;
constexpr GLenum GL_MAX_TEXTURE_SIZE    = 0x0D33;
constexpr GLenum GL_MAX_VIEWPORT_DIMS   = 0x0D3A;
constexpr GLenum GL_RED_BITS            = 0x0D52;
constexpr GLenum GL_GREEN_BITS          = 0x0D53;
constexpr GLenum GL_BLUE_BITS           = 0x0D54;
constexpr GLenum GL_ALPHA_BITS          = 0x0D55;
constexpr GLenum GL_DEPTH_BITS          = 0x0D56;
constexpr GLenum GL_STENCIL_BITS        = 0x0D57;
constexpr GLenum GL_TEXTURE_1D          = 0x0DE0;
constexpr GLenum GL_TEXTURE_2D          = 0x0DE1;
constexpr GLenum GL_POLYGON_OFFSET_FILL = 0x8037;
constexpr GLenum GL_TEXTURE_BINDING_2D  = 0x8069;

// Hints
constexpr GLenum GL_DONT_CARE = 0x1100;
constexpr GLenum GL_FASTEST   = 0x1101;
constexpr GLenum GL_NICEST    = 0x1102;

// Data types
constexpr GLenum GL_BYTE           = 0x1400;
constexpr GLenum GL_UNSIGNED_BYTE  = 0x1401;
constexpr GLenum GL_SHORT          = 0x1402;
constexpr GLenum GL_UNSIGNED_SHORT = 0x1403;
constexpr GLenum GL_INT            = 0x1404;
constexpr GLenum GL_UNSIGNED_INT   = 0x1405;
constexpr GLenum GL_FLOAT          = 0x1406;
constexpr GLenum GL_DOUBLE         = 0x140A;
constexpr GLenum GL_UNSIGNED_SHORT_4_4_4_4_EXT = 0x8033;
constexpr GLenum GL_UNSIGNED_SHORT_5_5_5_1_EXT = 0x8034;
constexpr GLenum GL_UNSIGNED_SHORT_5_6_5       = 0x8363;

// Matrices
constexpr GLenum GL_MODELVIEW  = 0x1700;
constexpr GLenum GL_PROJECTION = 0x1701;
constexpr GLenum GL_TEXTURE    = 0x1702;

// Pixel formats
constexpr GLenum GL_COLOR_INDEX     = 0x1900;
constexpr GLenum GL_STENCIL_INDEX   = 0x1901;
constexpr GLenum GL_DEPTH_COMPONENT = 0x1902;
constexpr GLenum GL_RED             = 0x1903;
constexpr GLenum GL_GREEN           = 0x1904;
constexpr GLenum GL_BLUE            = 0x1905;
constexpr GLenum GL_ALPHA           = 0x1906;
constexpr GLenum GL_RGB             = 0x1907;
constexpr GLenum GL_RGBA            = 0x1908;
constexpr GLenum GL_LUMINANCE       = 0x1909;
constexpr GLenum GL_LUMINANCE_ALPHA = 0x190A;
constexpr GLenum GL_BGR_EXT         = 0x80E0;
constexpr GLenum GL_BGRA_EXT        = 0x80E1;
constexpr GLenum GL_ALPHA8          = 0x803C;
constexpr GLenum GL_LUMINANCE8      = 0x8040;
constexpr GLenum GL_INTENSITY8      = 0x804B;
constexpr GLenum GL_RGB5            = 0x8050;
constexpr GLenum GL_RGB8            = 0x8051;
constexpr GLenum GL_RGBA4           = 0x8056;
constexpr GLenum GL_RGB5_A1         = 0x8057;
constexpr GLenum GL_RGBA8           = 0x8058;
constexpr GLenum GL_COLOR_INDEX8_EXT = 0x80E5;
constexpr GLenum GL_INTENSITY       = 0x8049;
constexpr GLenum GL_COMPRESSED_RGB_ARB  = 0x84ED;
constexpr GLenum GL_COMPRESSED_RGBA_ARB = 0x84EE;
constexpr GLenum GL_TEXTURE_COMPRESSION_HINT_ARB = 0x84EF;

// Strings
constexpr GLenum GL_VENDOR     = 0x1F00;
constexpr GLenum GL_RENDERER   = 0x1F01;
constexpr GLenum GL_VERSION    = 0x1F02;
constexpr GLenum GL_EXTENSIONS = 0x1F03;

// Textures
constexpr GLenum GL_MODULATE               = 0x2100;
constexpr GLenum GL_DECAL                  = 0x2101;
constexpr GLenum GL_REPLACE                = 0x1E01;
constexpr GLenum GL_TEXTURE_ENV_MODE       = 0x2200;
constexpr GLenum GL_TEXTURE_ENV_COLOR      = 0x2201;
constexpr GLenum GL_TEXTURE_ENV            = 0x2300;
constexpr GLenum GL_EYE_LINEAR             = 0x2400;
constexpr GLenum GL_OBJECT_LINEAR          = 0x2401;
constexpr GLenum GL_TEXTURE_GEN_MODE       = 0x2500;
constexpr GLenum GL_OBJECT_PLANE           = 0x2501;
constexpr GLenum GL_EYE_PLANE              = 0x2502;
constexpr GLenum GL_S                      = 0x2000;
constexpr GLenum GL_T                      = 0x2001;
constexpr GLenum GL_NEAREST                = 0x2600;
constexpr GLenum GL_LINEAR                 = 0x2601;
constexpr GLenum GL_NEAREST_MIPMAP_NEAREST = 0x2700;
constexpr GLenum GL_LINEAR_MIPMAP_NEAREST  = 0x2701;
constexpr GLenum GL_NEAREST_MIPMAP_LINEAR  = 0x2702;
constexpr GLenum GL_LINEAR_MIPMAP_LINEAR   = 0x2703;
constexpr GLenum GL_TEXTURE_MAG_FILTER     = 0x2800;
constexpr GLenum GL_TEXTURE_MIN_FILTER     = 0x2801;
constexpr GLenum GL_TEXTURE_WRAP_S         = 0x2802;
constexpr GLenum GL_TEXTURE_WRAP_T         = 0x2803;
constexpr GLenum GL_CLAMP                  = 0x2900;
constexpr GLenum GL_REPEAT                 = 0x2901;
constexpr GLenum GL_CLAMP_TO_EDGE_EXT      = 0x812F;
constexpr GLenum GL_TEXTURE_WIDTH          = 0x1000;
constexpr GLenum GL_TEXTURE_HEIGHT         = 0x1001;
constexpr GLenum GL_TEXTURE_INTERNAL_FORMAT = 0x1003;
constexpr GLenum GL_TEXTURE_BORDER_COLOR   = 0x1004;
constexpr GLenum GL_TEXTURE_MAX_ANISOTROPY_EXT     = 0x84FE;
constexpr GLenum GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT = 0x84FF;
constexpr GLenum GL_TEXTURE0_ARB           = 0x84C0;
constexpr GLenum GL_TEXTURE1_ARB           = 0x84C1;
constexpr GLenum GL_MAX_TEXTURE_UNITS_ARB  = 0x84E2;
constexpr GLenum GL_COMBINE_EXT            = 0x8570;
constexpr GLenum GL_COMPRESSED_RGB_S3TC_DXT1_EXT  = 0x83F0;
constexpr GLenum GL_COMPRESSED_RGBA_S3TC_DXT1_EXT = 0x83F1;
constexpr GLenum GL_COMPRESSED_RGBA_S3TC_DXT3_EXT = 0x83F2;
constexpr GLenum GL_COMPRESSED_RGBA_S3TC_DXT5_EXT = 0x83F3;
constexpr GLenum GL_FOG_COORDINATE_SOURCE_EXT = 0x8450;
constexpr GLenum GL_FOG_COORDINATE_EXT        = 0x8451;
constexpr GLenum GL_FOG_COORDINATE_ARRAY_EXT  = 0x8457;

// Client arrays
constexpr GLenum GL_VERTEX_ARRAY        = 0x8074;
constexpr GLenum GL_NORMAL_ARRAY        = 0x8075;
constexpr GLenum GL_COLOR_ARRAY         = 0x8076;
constexpr GLenum GL_TEXTURE_COORD_ARRAY = 0x8078;

// Lights
constexpr GLenum GL_LIGHT0   = 0x4000;
constexpr GLenum GL_AMBIENT  = 0x1200;
constexpr GLenum GL_DIFFUSE  = 0x1201;
constexpr GLenum GL_SPECULAR = 0x1202;
constexpr GLenum GL_POSITION = 0x1203;
constexpr GLenum GL_EMISSION = 0x1600;
constexpr GLenum GL_AMBIENT_AND_DIFFUSE = 0x1602;
constexpr GLenum GL_LIGHT_MODEL_AMBIENT = 0x0B53;

// Stencil and logic operations
constexpr GLenum GL_KEEP    = 0x1E00;
constexpr GLenum GL_INCR    = 0x1E02;
constexpr GLenum GL_DECR    = 0x1E03;
constexpr GLenum GL_INVERT  = 0x150A;
constexpr GLenum GL_XOR     = 0x1506;

// ---- The pointers ---------------------------------------------------------------------

namespace GLEntry
{
// (rows use the name only with ##: it must never meet the call macros)
#define GL_PAIR_DECL(ret, loadedName, calledName, params) extern ret(*loadedName) params; extern ret(*calledName) params;
#define GL_FUNCTION(ret, name, params) GL_PAIR_DECL(ret, loaded_##name, called_##name, params)
#define GL_VB_FUNCTION(ret, name, params) GL_PAIR_DECL(ret, loaded_##name, called_##name, params)
#define GLU_FUNCTION(ret, name, params) GL_PAIR_DECL(ret, loaded_##name, called_##name, params)
#define GL_EXT_FUNCTION(bit, ret, name, params) GL_PAIR_DECL(ret, loaded_##name, called_##name, params)
#define WGL_CONTEXT_FUNCTION(ret, name, params) GL_PAIR_DECL(ret, loaded_wgl##name, called_wgl##name, params)
#define WGL_FUNCTION(ret, name, params) GL_PAIR_DECL(ret, loaded_##name, called_##name, params)
#define WGLEXT_FUNCTION(bit, ret, name, params) extern ret(*called_##name) params;
#include "dgl/gl/glEntryPointList.h"
#undef GL_PAIR_DECL
}

// ---- Extension flags --------------------------------------------------------------------

/// What the current GL context offers, filled by `OpenGLBinding::initExtensions`
/// once a context is current.  The drawing library and the texture manager
/// consult it.  Only the swap-control flag is cleared by unloading; the rest
/// stays until the next detection.
struct GLState
{
   bool suppARBMultitexture;
   bool suppEXTblendcolor;
   bool suppEXTblendminmax;
   bool suppPackedPixels;
   bool suppTexEnvAdd;
   bool suppLockedArrays;
   bool suppTextureEnvCombine;
   bool suppVertexArrayRange;
   bool suppFogCoord;
   bool suppEdgeClamp;
   bool suppTextureCompression;
   bool suppS3TC;
   bool suppFXT1;
   bool suppTexAnisotropic;
   bool suppPalettedTexture;
   bool suppVertexBuffer;     ///< never set by detection; the 3D shapes test it
   bool suppSwapInterval;

   /// Metrics mode: triangle and primitive counters of four buckets, and the
   /// bucket the next draw call counts into (0 normally, 3 while a 3D shape draws).
   S32 triCount[4];
   S32 primCount[4];
   S32 primMode;

   F32 maxAnisotropy;
   S32 maxTextureUnits;
};
extern GLState gGLState;

// ---- Binding ------------------------------------------------------------------------

namespace OpenGLBinding
{
   /// A platform lookup of one name: the address, or null when missing.
   typedef void* (*SymbolLookup)(const char* name);

   // -- Loading, over the platform's GL library loader (dgl/gl/openGLBinding.cpp) --

   /// Loads the two libraries (no-op returning true when both are loaded
   /// already, so swapped called pointers survive) and binds the OpenGL 1.1,
   /// vertex-buffer, GLU and WGL pointers.  Missing functions are reported and
   /// stay at their stubs; only a library that cannot be loaded gives false
   /// (a library loaded before the failure stays loaded).
   bool loadLibraries(const char* glLibrary, const char* gluLibrary);
   /// Frees both libraries, points every pointer back at its stub and clears
   /// the swap-control flag.
   void unloadLibraries();
   /// True while the GL library is loaded.
   bool isLoaded();

   // -- Table side (dgl/gl/glEntryPoints.cpp) --

   /// The bind steps: true when every entry point they tried was found.  A
   /// missing one is reported at the error level and keeps its stub.
   bool bindGL(SymbolLookup lookup);
   bool bindGLU(SymbolLookup lookup);
   /// The nine context functions are looked up as prefix + name ("wgl" or
   /// "wd3d"), the other five by their own names.
   bool bindWGL(SymbolLookup lookup, const char* prefix);
   /// Extensions by request bit, through the bound wglGetProcAddress.
   bool bindExtensions(U32 requestBits);
   bool bindWGLEXT(U32 requestBits);

   /// True for the eight vertex-buffer extension names (their absence from a GL
   /// library is not an error).
   bool bindVertexBufferEXT(const char* name);

   /// Every pair (OpenGL 1.1, vertex buffer, GLU, extensions), every WGL pair,
   /// every WGL extension pointer back at its stub.
   void resetGLStubs();
   void resetWGLStubs();
   void resetWGLEXTStubs();

   /// Reads the extension string of the current context, binds the extension
   /// entry points, fills `gGLState`, reports the results and writes them
   /// into `Video::renderPrefs()`.
   void initExtensions();

   /// Index n of an index array: one byte for GL_UNSIGNED_BYTE, two for
   /// GL_UNSIGNED_SHORT, four otherwise.
   U32 readIndex(const void* indices, GLenum type, U32 n);
}

#include "dgl/gl/glEntryPointNames.h"

/// The current context's text for `name` (GL_VENDOR, GL_RENDERER, ...); empty
/// text, never null, when there is no context or the entry is still its stub.
inline const char* glString(GLenum name)
{
   const char* text = reinterpret_cast<const char*>(glGetString(name));
   return text ? text : "";
}
