// glEntryPoints.cpp -- the entry-point pointers, their logging stubs, the bind steps and extension detection.
#include "dgl/gl/glEntryPoints.h"

#include "platform/log.h"
#include "platform/platformWindow.h"
#include "platform/videoPrefs.h"

#include <cstdio>
#include <cstring>

// Generates the stubs, pointers, bind steps and reset steps for the GL, GLU, WGL and extension
// entry points by including one list repeatedly, with the row macros redefined before each
// inclusion. Pointers start at stubs that log; a bind step asks a lookup function for the real
// addresses and leaves the stub where none is found. WGL has to be bound before the extensions,
// since their addresses come through the called wglGetProcAddress. With a context current,
// initExtensions then reads the extension string, requests the matching entry points and records
// the outcome in this shared state and in the render preferences.
GLState gGLState;

namespace
{
   /// The value a stub returns: zero, false or null of the entry point's type.
   template <class R>
   R stubResult()
   {
      // Value-initialisation gives 0 for numbers and null for pointers, so a caller of an unbound
      // function gets a defined result.
      return R();
   }
   // Returning a void expression from a void function is legal, so GL_STUB can use the same return
   // statement for entry points with no result.
   template <>
   void stubResult<void>()
   {
   }

// One stub per entry point, each naming its own entry point.
#define GL_STUB(ret, stubName, params, message, printed)                                                               \
   ret stubName params                                                                                             \
   {                                                                                                                  \
      Log::printf(message, printed);                                                                                  \
      return stubResult<ret>();                                                                                       \
   }
// The name is pasted and turned into a string at this level, where # and ## keep it from being
// macro-expanded. Handed on to GL_STUB as a bare argument, glClear would first be replaced by the
// call macro of that name.
#define GL_FUNCTION(ret, name, params) GL_STUB(ret, stub_##name, params, "Could not load this GL function: %s", #name)
#define GL_VB_FUNCTION(ret, name, params) GL_STUB(ret, stub_##name, params, "Could not load this GL function: %s", #name)
#define GLU_FUNCTION(ret, name, params) GL_STUB(ret, stub_##name, params, "Could not load this GL function: %s", #name)
#define GL_EXT_FUNCTION(bit, ret, name, params) GL_STUB(ret, stub_##name, params, "Could not load this GL function: %s", #name)
// Rows of this family carry the name without its "wgl" start, so the paste and the message both
// add it.
#define WGL_CONTEXT_FUNCTION(ret, name, params)                                                                       \
   GL_STUB(ret, stub_wgl##name, params, "Could not load this WGLD3D function: wgl%s", #name)
#define WGL_FUNCTION(ret, name, params) GL_STUB(ret, stub_##name, params, "Could not load this WGL function: %s", #name)
#define WGLEXT_FUNCTION(bit, ret, name, params)                                                                       \
   GL_STUB(ret, stub_##name, params, "Could not load this WGLEXT function: %s", #name)
#include "dgl/gl/glEntryPointList.h"
#undef GL_STUB
}

namespace GLEntry
{
// A function's address is a constant initialiser, so the pointers already hold their stubs before
// any constructor of a global object runs.
#define GL_PAIR_DEF(ret, loadedName, calledName, stubName, params)                                                    \
   ret(*loadedName) params = stubName;                                                                                \
   ret(*calledName) params = stubName;
#define GL_FUNCTION(ret, name, params) GL_PAIR_DEF(ret, loaded_##name, called_##name, stub_##name, params)
#define GL_VB_FUNCTION(ret, name, params) GL_PAIR_DEF(ret, loaded_##name, called_##name, stub_##name, params)
#define GLU_FUNCTION(ret, name, params) GL_PAIR_DEF(ret, loaded_##name, called_##name, stub_##name, params)
#define GL_EXT_FUNCTION(bit, ret, name, params) GL_PAIR_DEF(ret, loaded_##name, called_##name, stub_##name, params)
#define WGL_CONTEXT_FUNCTION(ret, name, params)                                                                       \
   GL_PAIR_DEF(ret, loaded_wgl##name, called_wgl##name, stub_wgl##name, params)
#define WGL_FUNCTION(ret, name, params) GL_PAIR_DEF(ret, loaded_##name, called_##name, stub_##name, params)
// With no loaded pointer behind it, the called pointer is the only record of the address; once
// overwritten, it can be recovered only by another lookup.
#define WGLEXT_FUNCTION(bit, ret, name, params) ret(*called_##name) params = stub_##name;
#include "dgl/gl/glEntryPointList.h"
#undef GL_PAIR_DEF
}

namespace OpenGLBinding
{
   namespace
   {
      /// Looks one name up; a found address goes into the slot, a missing one
      /// leaves the slot alone and is reported with the family's message.
      template <class Pointer>
      bool lookUp(SymbolLookup lookup, const char* name, Pointer& slot, const char* missingMessage)
      {
         // A null lookup function counts as every name missing, rather than being called.
         void* address = lookup ? lookup(name) : nullptr;
         if (address)
         {
            slot = reinterpret_cast<Pointer>(address);
            return true;
         }
         // The message is used as a format string and must hold exactly one %s for the name. Null
         // means the absence is expected and goes unreported.
         if (missingMessage)
            Log::errorf(missingMessage, name);
         return false;
      }

      /// Extensions are looked up through the bound wglGetProcAddress.
      void* procAddressLookup(const char* name)
      {
         // Before bindWGL has run this reaches the stub, which logs and returns null, so lookUp
         // treats the extension as missing.
         return GLEntry::called_wglGetProcAddress(name);
      }
   }

   // Despite its name this binds nothing: it only compares the name with the vertex-buffer rows,
   // each of which expands to one test.
   bool bindVertexBufferEXT(const char* name)
   {
#define GL_VB_FUNCTION(ret, fn, params)                                                                               \
      if (std::strcmp(name, #fn) == 0)                                                                                \
         return true;
#include "dgl/gl/glEntryPointList.h"
      return false;
   }

   // A missing name leaves its loaded pointer as it was, which is the stub only if nothing was
   // bound earlier. Call resetGLStubs before binding a different library, or old addresses
   // survive. The copy into the called pointer happens either way, so it also removes any
   // diagnostic wrapper installed there.
   bool bindGL(SymbolLookup lookup)
   {
      bool allFound = true;
      // The vertex-buffer functions are bound with OpenGL 1.1; their absence is no error.
#define GL_FUNCTION(ret, fn, params)                                                                                  \
      if (!lookUp(lookup, #fn, GLEntry::loaded_##fn, " Missing OpenGL function '%s'"))                              \
         allFound = false;                                                                                            \
      GLEntry::called_##fn = GLEntry::loaded_##fn;
// The result is dropped and no message is passed, so a library without these functions still lets
// bindGL return true.
#define GL_VB_FUNCTION(ret, fn, params)                                                                               \
      lookUp(lookup, #fn, GLEntry::loaded_##fn, nullptr);                                                             \
      GLEntry::called_##fn = GLEntry::loaded_##fn;
#include "dgl/gl/glEntryPointList.h"
      return allFound;
   }

   // Works as bindGL does, but takes its own lookup because GLU lives in a separate library. One
   // missing function does not stop the remaining rows from being tried.
   bool bindGLU(SymbolLookup lookup)
   {
      bool allFound = true;
#define GLU_FUNCTION(ret, fn, params)                                                                                 \
      if (!lookUp(lookup, #fn, GLEntry::loaded_##fn, " Missing GLU function '%s'"))                                 \
         allFound = false;                                                                                            \
      GLEntry::called_##fn = GLEntry::loaded_##fn;
#include "dgl/gl/glEntryPointList.h"
      return allFound;
   }

   // The prefix changes only the name that is looked up, not the pointer that receives it. With
   // "wd3d" the address still lands in the wgl-named pointers, so callers use the same names
   // whichever library is bound.
   bool bindWGL(SymbolLookup lookup, const char* prefix)
   {
      bool allFound = true;
      // One buffer is reused for each context row; lookUp uses the text at once, before the next
      // row overwrites it. snprintf cuts an overlong name and still terminates it.
      char name[200];
#define WGL_CONTEXT_FUNCTION(ret, fn, params)                                                                         \
      std::snprintf(name, sizeof(name), "%s%s", prefix, #fn);                                                         \
      if (!lookUp(lookup, name, GLEntry::loaded_wgl##fn, " Missing WGL function '%s'"))                             \
         allFound = false;                                                                                            \
      GLEntry::called_wgl##fn = GLEntry::loaded_wgl##fn;
// These names are complete in the list, so the prefix is not applied.
#define WGL_FUNCTION(ret, fn, params)                                                                                 \
      if (!lookUp(lookup, #fn, GLEntry::loaded_##fn, " Missing WGL function '%s'"))                                 \
         allFound = false;                                                                                            \
      GLEntry::called_##fn = GLEntry::loaded_##fn;
#include "dgl/gl/glEntryPointList.h"
      return allFound;
   }

   // Rows whose bit is not requested are neither looked up nor changed, and a request of 0 returns
   // true. One bit can cover several functions, and a single missing one makes the result false
   // while the others are still bound.
   bool bindExtensions(U32 requestBits)
   {
      bool allFound = true;
#define GL_EXT_FUNCTION(bit, ret, fn, params)                                                                         \
      if (requestBits & (bit))                                                                                        \
      {                                                                                                               \
         if (!lookUp(&procAddressLookup, #fn, GLEntry::loaded_##fn, " Missing OpenGL extension '%s'"))              \
            allFound = false;                                                                                         \
         GLEntry::called_##fn = GLEntry::loaded_##fn;                                                                 \
      }
#include "dgl/gl/glEntryPointList.h"
      return allFound;
   }

   bool bindWGLEXT(U32 requestBits)
   {
      bool allFound = true;
// The address goes straight into the called pointer. The bit test comes first, so an extension
// that was not requested is not looked up and cannot count as missing.
#define WGLEXT_FUNCTION(bit, ret, fn, params)                                                                         \
      if ((requestBits & (bit)) &&                                                                                    \
          !lookUp(&procAddressLookup, #fn, GLEntry::called_##fn, " Missing WGLEXT function '%s'"))                  \
         allFound = false;
#include "dgl/gl/glEntryPointList.h"
      return allFound;
   }

   // Once the library is freed its addresses dangle; pointing both halves of a pair at the stub
   // turns a late call into a log line. The WGL pointers are left to the two functions below.
   void resetGLStubs()
   {
#define GL_FUNCTION(ret, fn, params) GLEntry::loaded_##fn = GLEntry::called_##fn = stub_##fn;
#define GL_VB_FUNCTION(ret, fn, params) GLEntry::loaded_##fn = GLEntry::called_##fn = stub_##fn;
#define GLU_FUNCTION(ret, fn, params) GLEntry::loaded_##fn = GLEntry::called_##fn = stub_##fn;
#define GL_EXT_FUNCTION(bit, ret, fn, params) GLEntry::loaded_##fn = GLEntry::called_##fn = stub_##fn;
#include "dgl/gl/glEntryPointList.h"
   }

   void resetWGLStubs()
   {
#define WGL_CONTEXT_FUNCTION(ret, fn, params) GLEntry::loaded_wgl##fn = GLEntry::called_wgl##fn = stub_wgl##fn;
#define WGL_FUNCTION(ret, fn, params) GLEntry::loaded_##fn = GLEntry::called_##fn = stub_##fn;
#include "dgl/gl/glEntryPointList.h"
   }

   // Kept apart from resetWGLStubs because these rows have a called pointer only.
   void resetWGLEXTStubs()
   {
#define WGLEXT_FUNCTION(bit, ret, fn, params) GLEntry::called_##fn = stub_##fn;
#include "dgl/gl/glEntryPointList.h"
   }

   // The caller must keep n inside the array; there is no length to check against. Any type other
   // than the two tested is read as four bytes.
   U32 readIndex(const void* indices, GLenum type, U32 n)
   {
      if (type == GL_UNSIGNED_BYTE)
         return static_cast<const U8*>(indices)[n];
      if (type == GL_UNSIGNED_SHORT)
      {
         // Copying bytes avoids a misaligned read, since the array may start at any address. For n
         // = 3 the value comes from bytes 6 and 7.
         U16 value;
         std::memcpy(&value, static_cast<const U8*>(indices) + 2 * n, 2);
         return value;
      }
      U32 value;
      std::memcpy(&value, static_cast<const U8*>(indices) + 4 * n, 4);
      return value;
   }

   // Needs bindGL and bindWGL done and a context current: the queries go through called GL
   // pointers, and the extension addresses through wglGetProcAddress.
   void initExtensions()
   {
      GLState& state = gGLState;
      state.primMode = 0;

      // Null without a context or while glGetString is still its stub; every name test on the
      // string then answers false.
      const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
      auto has = [extensions](const char* name) { return extensions && std::strstr(extensions, name) != nullptr; };

      // Collects one bit for each extension that has functions to bind. Multitexture, compiled
      // vertex arrays and fog coordinates together give 0x01 | 0x04 | 0x08 = 0x0D.
      U32 request = 0;
      auto test = [&](bool& flag, const char* name, U32 bit) {
         flag = has(name);
         if (flag)
            request |= bit;
      };
      test(state.suppPalettedTexture, "GL_EXT_paletted_texture", 0x10);
      test(state.suppLockedArrays, "GL_EXT_compiled_vertex_array", 0x04);
      test(state.suppARBMultitexture, "GL_ARB_multitexture", 0x01);
      test(state.suppEXTblendcolor, "GL_EXT_blend_color", 0x40);
      test(state.suppEXTblendminmax, "GL_EXT_blend_minmax", 0x80);
      test(state.suppFogCoord, "GL_EXT_fog_coord", 0x08);
      // Bit 0 adds nothing to the request: this extension brings formats only, with no entry
      // points to bind.
      test(state.suppS3TC, "GL_EXT_texture_compression_s3tc", 0);
      test(state.suppTextureCompression, "GL_ARB_texture_compression", 0x02);
      // Written without the GL_ start, which still matches because the test is a substring search.
      test(state.suppVertexArrayRange, "NV_vertex_array_range", 0x20);
      test(state.suppFXT1, "3DFX_texture_compression_FXT1", 0);

      // A missing function only produces a warning; detection carries on.
      if (!bindExtensions(request))
         Log::warnf("You are missing some OpenGL Extensions.  This is bad.");

      state.suppPackedPixels = has("GL_EXT_packed_pixels");
      state.suppTextureEnvCombine = has("GL_EXT_texture_env_combine");
      state.suppEdgeClamp = has("GL_EXT_texture_edge_clamp") || has("GL_SGIS_texture_edge_clamp");
      state.suppTexEnvAdd = has("GL_ARB_texture_env_add") || has("GL_EXT_texture_env_add");
      state.suppTexAnisotropic = has("GL_EXT_texture_filter_anisotropic");
      state.suppVertexBuffer = false;

      // Queried only when supported, because the enum is unknown to other contexts. Without
      // support maxAnisotropy keeps its earlier value.
      if (state.suppTexAnisotropic)
         glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &state.maxAnisotropy);
      if (state.suppARBMultitexture)
         glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &state.maxTextureUnits);
      else
         state.maxTextureUnits = 1;

      // The window layer answers for swap control where the GL string does not list it.
      state.suppSwapInterval = has("WGL_EXT_swap_control") || Platform::hasSwapControl();
      // Bit 2 requests the swap-control functions; 0 requests none, and the call then returns true
      // without a lookup.
      if (!bindWGLEXT(state.suppSwapInterval ? 2 : 0))
         Log::warnf("You are missing some WGLEXT Functions.  That's possibly VERY bad.");

      struct Feature
      {
         bool present;
         const char* line;
      };
      // The flags are copied in here, so the table has to follow all of the detection above.
      const Feature features[] = {
         {state.suppARBMultitexture, "  ARB_multitexture"},
         {state.suppEXTblendcolor, "  EXT_blend_color"},
         {state.suppEXTblendminmax, "  EXT_blend_minmax"},
         {state.suppPalettedTexture, "  EXT_paletted_texture"},
         {state.suppLockedArrays, "  EXT_compiled_vertex_array"},
         {state.suppVertexArrayRange, "  NV_vertex_array_range"},
         {state.suppTextureEnvCombine, "  EXT_texture_env_combine"},
         {state.suppPackedPixels, "  EXT_packed_pixels"},
         {state.suppFogCoord, "  EXT_fog_coord"},
         {state.suppTextureCompression, "  ARB_texture_compression"},
         {state.suppS3TC, "  EXT_texture_compression_s3tc"},
         {state.suppFXT1, "  3DFX_texture_compression_FXT1"},
         {state.suppTexEnvAdd, "  (ARB|EXT)_texture_env_add"},
         {state.suppTexAnisotropic, "  EXT_texture_filter_anisotropic"},
         {state.suppSwapInterval, "  WGL_EXT_swap_control"},
      };

      Log::printf("OpenGL Init: Enabled Extensions");
      for (const Feature& feature : features)
      {
         if (!feature.present)
            continue;
         // Compares pointers, not text, to recognise the two rows that print a measured limit.
         // Index 13 is the anisotropy row, so inserting or moving rows above it means changing
         // that number.
         if (feature.line == features[0].line)
            Log::printf("  ARB_multitexture (Max Texture Units: %d)", state.maxTextureUnits);
         else if (feature.line == features[13].line)
            Log::printf("  EXT_texture_filter_anisotropic (Max anisotropy: %g)", state.maxAnisotropy);
         else
            Log::printf("%s", feature.line);
      }
      // The second pass takes the rows the first one skipped, so each feature is logged once,
      // under one heading or the other.
      Log::warnf("OpenGL Init: Disabled Extensions");
      for (const Feature& feature : features)
         if (!feature.present)
            Log::warnf("%s", feature.line);
      Log::printf("%s", "");

      Video::RenderPrefs& prefs = Video::renderPrefs();
      Video::setPrefFlag(prefs.fogCoordSupported, state.suppFogCoord);
      Video::setPrefFlag(prefs.textureCompressionSupported, state.suppTextureCompression);
      Video::setPrefFlag(prefs.anisotropySupported, state.suppTexAnisotropic);
      Video::setPrefFlag(prefs.palettedTextureSupported, state.suppPalettedTexture);
      Video::setPrefFlag(prefs.swapIntervalSupported, state.suppSwapInterval);

      // Forced paletted textures cannot work without the extension, so the preference is switched
      // to 16-bit textures. This changes the stored preferences: a later context that has the
      // extension does not bring the old choice back.
      if (!state.suppPalettedTexture && prefs.forcePalettedTexture)
      {
         prefs.forcePalettedTexture = false;
         prefs.force16BitTexture = true;
      }
   }
}
