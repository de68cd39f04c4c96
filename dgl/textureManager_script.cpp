// textureManager_script.cpp -- script functions of the texture cache: mip reductions, compression hint, anisotropy, holds and flushing.
#include "dgl/textureManager.h"

#include "dgl/dgl.h"
#include "dgl/gl/glEntryPoints.h"
#include "console/consoleRegistration.h"
#include "console/consoleVariables.h"
#include "platform/platformString.h"



// Turns the text arguments of script calls into calls on the texture cache, which keeps the
// reductions, the compression hint and the holds. The function's own name takes argv[0], so a
// count of 2 means one argument, read from argv[1]. Anisotropy goes another way: its level is kept
// in a console variable and sent to GL from here.
ConsoleFunction(setOpenGLMipReduction, void, 2, 2, "(reduction) Levels dropped from ordinary mip-mapped textures, 0 to 5.")
{
   TextureManager::setMipReduction(Platform::atoi(argv[1]));
}

ConsoleFunction(setOpenGLSkyMipReduction, void, 2, 2, "(reduction) Levels dropped from sky textures, 0 to 5.")
{
   TextureManager::setSkyMipReduction(Platform::atoi(argv[1]));
}

ConsoleFunction(setOpenGLInteriorMipReduction, void, 2, 2, "(reduction) Levels dropped from interior textures, 0 to 5.")
{
   TextureManager::setInteriorMipReduction(Platform::atoi(argv[1]));
}

ConsoleFunction(setOpenGLTextureCompressionHint, void, 2, 2, "(GL_FASTEST|GL_NICEST|other) The texture compression hint.")
{
   // Matching ignores case, and a word that is neither name still replaces the earlier hint, with
   // GL_DONT_CARE.
   GLenum hint = GL_DONT_CARE;
   if (Platform::stricmp(argv[1], "GL_FASTEST") == 0)
      hint = GL_FASTEST;
   else if (Platform::stricmp(argv[1], "GL_NICEST") == 0)
      hint = GL_NICEST;
   TextureManager::setCompressionHint(hint);
}

ConsoleFunction(setOpenGLAnisotropy, void, 2, 2, "(level) Anisotropic filtering, 0 up to the driver's maximum.")
{
   F32 value = Platform::atof(argv[1]);
   // Written as a negated test so that NaN, which fails the comparison, becomes 0 just as -2 does.
   if (!(value >= 0.0f))
      value = 0.0f;
   if (value > gGLState.maxAnisotropy)
      value = gGLState.maxAnisotropy;
   Con::setFloatVariable("$pref::OpenGL::textureAnisotropy", value);
   if (gGLState.suppTexAnisotropic)
   {
      dglFlush();
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, gGLState.maxAnisotropy * value);
   }
}

ConsoleFunction(clearTextureHolds, S32, 1, 1, "() Frees held textures nothing holds; returns how many.")
{
   return S32(TextureManager::clearTextureHolds());
}

ConsoleFunction(flushTextureCache, void, 1, 1, "() Deletes and downloads every GL texture again.")
{
   // Release has to come first: in the other order the textures just downloaded would lose their
   // GL names again.
   TextureManager::releaseGLTextures();
   TextureManager::restoreGLTextures();
}
