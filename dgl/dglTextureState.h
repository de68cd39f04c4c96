// dglTextureState.h -- textures as drawn: making and loading them, binding, environment, wrapping, filtering, generated coordinates and the driver's limits.
#pragma once

#include "math/color.h"
#include "platform/types.h"

// Calls flush a batch first (see dglFlush); texturing itself is switched with
// dglEnable(DglCapability::Texture2D) (dglRenderState.h).

/// How a texture combines with the current colour (GL's environment modes).
enum class DglTextureEnv : U32
{
   Modulate = 0x2100,   ///< texture times colour
   Decal = 0x2101,
   Replace = 0x1E01,    ///< texture alone
   Blend = 0x0BE2,      ///< towards the environment colour by the texture
};

/// Pixel layouts of texture uploads (GL's formats).
enum class DglPixelFormat : U32
{
   Alpha = 0x1906,   ///< one byte a pixel: coverage, drawn in the current colour
   Rgb = 0x1907,
   Rgba = 0x1908,
};

/// Texture filters (GL's values); the mipmapped one only minifies.
enum class DglTextureFilter : U32
{
   Nearest = 0x2600,
   Linear = 0x2601,
   LinearMipmapLinear = 0x2703,
};

/// How texture coordinates outside 0..1 wrap (GL's values).
enum class DglTextureWrap : U32
{
   Repeat = 0x2901,
   Clamp = 0x2900,         ///< the edge blends towards the border colour
   ClampToEdge = 0x812F,   ///< the edge texels stretch out (edge-clamp extension)
};

/// A new texture name (0 when GL gives none), owned by the caller until dglDeleteTexture.
U32 dglCreateTexture();
void dglDeleteTexture(U32 glName);
/// Binds the GL texture name (0: none) as the 2D texture.
void dglBindTexture(U32 glName);
/// Loads mipmap level (0: full size) of the bound texture from width x height
/// pixels in format, rows tightly packed, first row at texture coordinate 0.
void dglUploadTexture(S32 level, DglPixelFormat format, S32 width, S32 height, const U8* pixels);
void dglSetTextureEnv(DglTextureEnv mode);
/// The colour the Blend environment mode blends towards.
void dglSetTextureEnvColor(const ColorF& color);
/// Wrapping of the bound texture per axis.
void dglSetTextureWrap(DglTextureWrap s, DglTextureWrap t);
/// ClampToEdge where the driver has it, else Clamp.
DglTextureWrap dglEdgeClamp();
/// The colour a clamped texture shows outside its border.
void dglSetTextureBorderColor(const ColorF& color);
/// Filtering of the bound texture when it is drawn smaller and larger than its texels.
void dglSetTextureFilter(DglTextureFilter minify, DglTextureFilter magnify);
/// Texture coordinates generated from the vertices: s and t are each
/// vertex's (x, y, z, 1) dotted with planeS and planeT.  Generation itself is
/// DglCapability::TextureGenS and TextureGenT.
void dglSetTexCoordPlanes(const F32 (&planeS)[4], const F32 (&planeT)[4]);
/// Whether the texture-combine environment extension is there.
bool dglIsTextureCombineSupported();
/// How many texture units there are (1 without multitexturing).
S32 dglGetTextureUnitCount();
/// The largest texture side the driver accepts; 0 while no GL library is loaded.
S32 dglGetMaxTextureSize();
