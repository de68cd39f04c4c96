// qelMaxTextureSize.cpp -- the driver's texture size limit.
#include "scene2d/qelMaxTextureSize.h"

#include "dgl/gl/glEntryPoints.h"

S32 qelQueryMaxTextureSize()
{
   if (!OpenGLBinding::isLoaded())
      return 0;
   GLint size = 0;
   glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
   return S32(size);
}
