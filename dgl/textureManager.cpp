// textureManager.cpp -- the texture cache: loading, power-of-two uploads, holds, release and restore of GL textures.
#include "dgl/textureManager.h"

#include "dgl/chunkedTexture.h"
#include "dgl/gl/glEntryPoints.h"
#include "dgl/dgl.h"

#include "console/consoleOutput.h"
#include "console/objects/consoleTypes.h"
#include "console/consoleVariables.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "core/vector.h"
#include "dgl/gBitmap.h"
#include "dgl/gFont.h"
#include "dgl/gPalette.h"
#include "platform/platformAssert.h"
#include "platform/videoPrefs.h"

#include <cstdio>
#include <cstring>

namespace
{
   // Keeps one shared object per combination of name, type and clamp flag, and fills its GL
   // texture from a bitmap. A TextureHandle asks for an object by name; a miss reads the bitmap
   // from disk, and fillObject builds mip levels, uploads them and settles who keeps the bitmap.
   // Handles count references, and the last release frees the object unless it is on hold. The
   // objects outlive their GL names: releaseGLTextures drops the names, and restoreGLTextures
   // fills them again from kept bitmaps or from disk. Calls that look up or make textures return
   // null until create has run, and destroy ends that period.
   constexpr U32 HashSize = 1023;
   /// Levels from this one down go to the second GL name of held and interior textures.
   constexpr U32 SmallTextureLevel = 4;

   // One registered listener. The key identifies the registration rather than the function, so the
   // same callback can be registered twice and removed separately.
   struct CallbackRecord
   {
      TextureManager::EventCallback callback;
      void* userData;
      U32 key;
   };

   // Checked by the lookup and creation calls, and by TextureHandle::release, which must not touch
   // an object once destroy has freed it.
   bool gCreated = false;
   // True while the objects exist without GL storage: between a release and the next restore, and
   // after a create without a GL library. It makes a second release or a second restore do
   // nothing.
   bool gZombie = false;
   // Set for the length of restoreGLTextures, so that glWorkAllowed permits uploads even if the
   // activity query still says no.
   bool gResurrecting = false;

   TextureObject* gList = nullptr;                ///< all objects, newest first
   // Holds only named objects, chained through hashNext. Objects without a name are in gList
   // alone, so no lookup finds them.
   TextureObject** gHashTable = nullptr;          ///< HashSize chain heads
   U32 gObjectCount = 0;

   Vector<CallbackRecord> gCallbacks;
   // Only counts up and is not reset by destroy, so a key left from an earlier create does not
   // match a newer registration.
   U32 gNextCallbackKey = 0;

   // Settings, bound to "$pref::OpenGL::..." by create.  The display
   // devices and GL detection set the three the video layer keeps.
   bool& gForce16BitTexture = Video::renderPrefs().force16BitTexture;
   // A reference into the shared video preferences, not a copy: a change made through the console
   // variable is seen by the video layer, and the other way round.
   bool& gForcePalettedTexture = Video::renderPrefs().forcePalettedTexture;
   bool gAllowCompression = false;
   bool& gDisableSubImage = Video::renderPrefs().disableSubImage;
   bool gTextureTrilinear = false;
   F32 gTextureAnisotropy = 0.0f;

   // The three reductions count the mip levels skipped at upload. Their setters keep them within 0
   // to 5, which startLevelFor relies on when it casts them to U32.
   S32 gMipReduction = 0;
   S32 gSkyMipReduction = 0;
   S32 gInteriorMipReduction = 0;
   GLenum gCompressionHint = GL_FASTEST;

   /// GL names are made, filled and deleted only while the game shows (a
   /// minimised window has no usable context) or while restoring, and only
   /// while a GL library is loaded: without a display (before the canvas, or
   /// a headless game) textures are kept as objects and bitmaps only.
   bool gameShowsByDefault() { return true; }
   // Never null, because setGameActiveQuery puts the default back when it is given null.
   // glWorkAllowed therefore calls it without a test.
   TextureManager::GameActiveQuery gGameActiveQuery = &gameShowsByDefault;

   bool glWorkAllowed()
   {
      return (gGameActiveQuery() || gResurrecting) && OpenGLBinding::isLoaded();
   }

   // Names are interned, so equal names share one address and the address can serve as the key. An
   // address of 8188 gives 8188 / 4 = 2047, and 2047 % 1023 = bucket 1.
   U32 hashOf(StringTableEntry name)
   {
      return U32((reinterpret_cast<uintptr_t>(name) / 4) % HashSize);
   }

   // These types get a second GL texture holding just the smaller mip levels, kept in
   // smallTexGLName.
   bool hasSecondName(TextureHandleType type)
   {
      return type == HeldTexture || type == InteriorTexture;
   }

   /// Types 0 to 2 and 5: level 0 only, no mip chain.
   bool isSingleLevelType(TextureHandleType type)
   {
      return type == BitmapTexture || type == BitmapKeepTexture || type == BitmapNoDownloadTexture ||
             type == CallerBitmapTexture;
   }

   // Because the walk uses a copy, a listener removed by another listener during the event is
   // still called this once, and one added during the event waits for the next.
   void postEvent(U32 code)
   {
      // A callback may unregister itself: walk a copy.
      Vector<CallbackRecord> records = gCallbacks;
      for (const CallbackRecord& record : records)
         record.callback(code, record.userData);
   }

   // Puts the object at the head of the list and of its hash chain. texFileName must already be
   // set, since it picks the bucket, and must not change until unlink, which computes the bucket
   // again.
   void link(TextureObject* object)
   {
      object->prev = nullptr;
      object->next = gList;
      if (gList)
         gList->prev = object;
      gList = object;
      if (object->texFileName)
      {
         U32 bucket = hashOf(object->texFileName);
         object->hashNext = gHashTable[bucket];
         gHashTable[bucket] = object;
      }
      ++gObjectCount;
   }

   void unlink(TextureObject* object)
   {
      if (object->prev)
         object->prev->next = object->next;
      else
         gList = object->next;
      if (object->next)
         object->next->prev = object->prev;
      if (object->texFileName)
      {
         // Walks the addresses of the links rather than the objects, so removing the chain head
         // and removing a later entry are the same assignment.
         TextureObject** walk = &gHashTable[hashOf(object->texFileName)];
         while (*walk && *walk != object)
            walk = &(*walk)->hashNext;
         if (*walk)
            *walk = object->hashNext;
      }
      --gObjectCount;
   }

   // Compares names by pointer, so the name must come from the string table. The type and clamp
   // flag are part of the identity: one picture used both clamped and repeating has two objects.
   TextureObject* find(StringTableEntry name, TextureHandleType type, bool clamp)
   {
      if (!name || !gHashTable)
         return nullptr;
      for (TextureObject* walk = gHashTable[hashOf(name)]; walk; walk = walk->hashNext)
         if (walk->texFileName == name && walk->type == type && walk->clamp == clamp)
            return walk;
      return nullptr;
   }

   // Zeroes both names whether or not GL could be called, so the object afterwards counts as
   // having no storage and the next download makes fresh names.
   void deleteGLNames(TextureObject* object)
   {
      if (glWorkAllowed())
      {
         dglFlush();   // queued quads may still draw from it
         if (object->texGLName)
            glDeleteTextures(1, &object->texGLName);
         if (object->smallTexGLName)
            glDeleteTextures(1, &object->smallTexGLName);
      }
      object->texGLName = 0;
      object->smallTexGLName = 0;
   }

   S32 clampReduction(S32 value)
   {
      return value < 0 ? 0 : value > 5 ? 5 : value;
   }

   // Picks the first bitmap level to upload. With 9 levels and a reduction of 2 the result is 2;
   // with 3 levels and a reduction of 5 it is 2 again, because at least the smallest level must
   // remain. Bump textures and single-level types stay at full size.
   U32 startLevelFor(TextureHandleType type, const GBitmap* bitmap)
   {
      const U32 levels = bitmap->getNumMipLevels();
      if (levels < 2 || isSingleLevelType(type) || type == BumpTexture || type == InvertedBumpTexture ||
          type == NoReductionTexture)
         return 0;
      S32 reduction = type == SkyTexture ? gSkyMipReduction : type == InteriorTexture ? gInteriorMipReduction
                                                                                      : gMipReduction;
      return U32(reduction) < levels - 1 ? U32(reduction) : levels - 1;
   }

   /// A paletted bitmap the GL cannot take as it is (no paletted textures, or
   /// no palette) becomes an RGB or RGBA copy of level 0; null when the
   /// bitmap needs no copy.
   GBitmap* expandPalette(const GBitmap* bitmap)
   {
      if (bitmap->getFormat() != GBitmap::Palettized)
         return nullptr;
      if (gGLState.suppPalettedTexture && bitmap->getPalette())
         return nullptr;
      const GPalette* palette = bitmap->getPalette();
      // A nonzero palette type means its entries carry alpha, so the copy needs a fourth byte per
      // pixel. Without a palette the copy is plain RGB and entirely black.
      const bool alpha = palette && palette->getPaletteType() != 0;
      GBitmap* copy = new GBitmap(bitmap->getWidth(), bitmap->getHeight(), false, alpha ? GBitmap::RGBA : GBitmap::RGB);
      for (U32 y = 0; y < bitmap->getHeight(); ++y)
         for (U32 x = 0; x < bitmap->getWidth(); ++x)
         {
            ColorI color(0, 0, 0, 255);
            if (palette)
               color = palette->getColor(*bitmap->getAddress(S32(x), S32(y)));
            U8* out = copy->getAddress(S32(x), S32(y));
            out[0] = color.red;
            out[1] = color.green;
            out[2] = color.blue;
            if (alpha)
               out[3] = color.alpha;
         }
      return copy;
   }

   // The colour table belongs to the texture bound at the moment of the call. It must therefore
   // follow glBindTexture, and be repeated for the second GL name.
   void uploadPalette(const GBitmap* bitmap)
   {
      if (bitmap->getFormat() != GBitmap::Palettized || !bitmap->getPalette())
         return;
      const GPalette* palette = bitmap->getPalette();
      glColorTableEXT(GL_TEXTURE_2D, palette->getPaletteType() ? GL_RGBA : GL_RGB, 256, GL_RGBA, GL_UNSIGNED_BYTE,
                      palette->getColors());
   }

   // Applies to the currently bound texture. GL_CLAMP is the fallback where edge clamping is not
   // supported.
   void setWrap(bool clamp)
   {
      GLint wrap = clamp ? GLint(gGLState.suppEdgeClamp ? GL_CLAMP_TO_EDGE_EXT : GL_CLAMP) : GLint(GL_REPEAT);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
   }

   // Bump textures blend between mip levels whatever the trilinear setting says; the others do so
   // only when it is on.
   GLint mipMinFilter(TextureHandleType type)
   {
      return (gTextureTrilinear || type == BumpTexture || type == InvertedBumpTexture) ? GL_LINEAR_MIPMAP_LINEAR
                                                                                       : GL_LINEAR_MIPMAP_NEAREST;
   }

   /// Uploads levels first..last of source as GL levels 0, 1, ... with glTexImage2D.
   void uploadLevels(const GBitmap* source, U32 first, U32 last, GLenum internal, GLenum format, GLenum type)
   {
      // GL numbers its levels from 0, so the first uploaded level is shifted down: levels 2 to 8
      // of the bitmap become GL levels 0 to 6.
      for (U32 level = first; level <= last; ++level)
         glTexImage2D(GL_TEXTURE_2D, GLint(level - first), GLint(internal), GLsizei(source->getWidth(level)),
                      GLsizei(source->getHeight(level)), 0, format, type, source->getBits(level));
   }

   /// Download of a new texture: a fresh GL name filled from the start level.
   /// True when the object has a GL name afterwards.
   bool downloadNew(TextureObject* object, GBitmap* bitmap, U32 startLevel)
   {
      if (!glWorkAllowed())
         return false;

      GBitmap* expanded = expandPalette(bitmap);
      GBitmap* source = expanded ? expanded : bitmap;
      // The expanded copy has level 0 only, so a start level worked out for the original bitmap
      // does not apply to it.
      if (expanded)
         startLevel = 0;

      GLenum sourceFormat, sourceType, internalFormat;
      TextureManager::getSourceFormats(source, sourceFormat, sourceType, internalFormat);

      GBitmap* pow2 = TextureManager::makePow2Bitmap(source);
      // The resized copy starts with level 0 only. Its mip chain is rebuilt when the source had
      // one, or the mipmap filter chosen below would have no levels to use.
      if (pow2 != source && source->getNumMipLevels() > 1 && !isSingleLevelType(object->type))
         pow2->buildMipLevels(object->type == ClearBorderTexture);

      glGenTextures(1, &object->texGLName);
      glBindTexture(GL_TEXTURE_2D, object->texGLName);
      // Bitmap rows have no padding. With GL's default alignment of 4, a row of two RGB pixels, 6
      // bytes, would be read as 8 and the picture would shear.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      uploadPalette(pow2);

      const U32 levels = pow2->getNumMipLevels();
      // Keeps the start level inside the chain, as the bitmap uploaded here can have fewer levels
      // than the one the start level was computed from.
      const U32 first = startLevel < levels ? startLevel : levels - 1;
      // Also true when only the last level is left to upload. The filter must then not use mip
      // levels, because GL treats a texture with an incomplete chain as if texturing were off.
      const bool singleLevel = isSingleLevelType(object->type) || levels - first < 2;
      uploadLevels(pow2, first, singleLevel ? first : levels - 1, internalFormat, sourceFormat, sourceType);

      if (object->filterNearest)
      {
         glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
         glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      }
      else
      {
         glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
         glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, singleLevel ? GL_LINEAR : mipMinFilter(object->type));
         // The setting scales the driver's maximum and 1 is added: a setting of 0 gives 1.0, which
         // is no anisotropy, and 0.5 with a maximum of 16 gives 9.0.
         if (!singleLevel && gGLState.suppTexAnisotropic)
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                            gGLState.maxAnisotropy * gTextureAnisotropy + 1.0f);
      }
      setWrap(object->clamp);

      // Needs more than four levels from the start level on. With 9 levels and a start of 2, the
      // second texture gets levels 6 to 8 as its own levels 0 to 2; with a start of 5 there is
      // none.
      if (hasSecondName(object->type) && levels > first + SmallTextureLevel)
      {
         glGenTextures(1, &object->smallTexGLName);
         glBindTexture(GL_TEXTURE_2D, object->smallTexGLName);
         uploadPalette(pow2);
         uploadLevels(pow2, first + SmallTextureLevel, levels - 1, internalFormat, sourceFormat, sourceType);
         glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
         glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipMinFilter(object->type));
         setWrap(object->clamp);
      }

      // makePow2Bitmap returns its argument when no resize was needed, so only a different pointer
      // is a temporary. The caller's bitmap is left for fillObject to keep or delete.
      if (pow2 != source)
         delete pow2;
      delete expanded;
      return object->texGLName != 0;
   }

   /// Level 0 of a bump bitmap: inverted first for the inverted kind, then
   /// every byte halved.
   void prepareBumpBytes(GBitmap* bitmap, TextureHandleType type)
   {
      if (type != BumpTexture && type != InvertedBumpTexture)
         return;
      // Changes the bitmap in place, so it must run exactly once on freshly read pixels, and
      // before fillObject builds the smaller levels from them. A byte of 240 becomes 120, or
      // inverted first, 15 and then 7.
      U8* bits = bitmap->getBits(0);
      const U32 size = bitmap->getSurfaceSize(0);
      for (U32 i = 0; bits && i < size; ++i)
      {
         U8 value = type == InvertedBumpTexture ? U8(~bits[i]) : bits[i];
         bits[i] = U8(value >> 1);
      }
   }

   /// Steps 3 to 7 of a texture creation on an existing, linked object.
   void fillObject(TextureObject* object, GBitmap* bitmap)
   {
      // The type decides nearly everything here: whether mips are built, where the upload starts,
      // whether there is an upload at all, and what becomes of the bitmap.
      const TextureHandleType type = object->type;
      object->bitmap = bitmap;
      object->bitmapWidth = bitmap->getWidth();
      object->bitmapHeight = bitmap->getHeight();
      object->texWidth = TextureManager::nextPow2(object->bitmapWidth);
      object->texHeight = TextureManager::nextPow2(object->bitmapHeight);
      // A held object survives at a reference count of zero until clearTextureHolds lets it go.
      object->holding = type == HeldTexture;

      if (!isSingleLevelType(type) && type != RegisteredTexture && bitmap->getFormat() != GBitmap::Palettized)
         bitmap->buildMipLevels(type == ClearBorderTexture);

      // Has to follow buildMipLevels, because the reduction is limited by the number of levels the
      // bitmap has by then.
      U32 start = startLevelFor(type, bitmap);
      // Each level halves the size: a width of 256 with a start level of 2 gives 64. A width of 1
      // would shift to 0, so 1 is the floor.
      object->downloadedWidth = object->bitmapWidth >> start ? object->bitmapWidth >> start : 1;
      object->downloadedHeight = object->bitmapHeight >> start ? object->bitmapHeight >> start : 1;

      if (type != BitmapNoDownloadTexture)
         downloadNew(object, bitmap, start);

      // Settles ownership after the upload. Three types keep the bitmap on the object, a
      // CallerBitmapTexture only forgets it because the caller still owns it, and for the rest it
      // is deleted here, so the caller must not use it afterwards.
      switch (type)
      {
      case BitmapKeepTexture:
      case BitmapNoDownloadTexture:
      case RegisteredTexture:
         break;
      case CallerBitmapTexture:
         object->bitmap = nullptr;
         break;
      default:
         delete object->bitmap;
         object->bitmap = nullptr;
         break;
      }
   }

   TextureObject* newObject(StringTableEntry name, TextureHandleType type, bool clamp)
   {
      TextureObject* object = new TextureObject;
      // Clears every field at once, including the reference count, the GL names and the filter
      // flag. The count stays 0 until a handle takes hold of the object.
      std::memset(object, 0, sizeof(*object));
      object->texFileName = name;
      object->type = type;
      object->clamp = clamp;
      // Comes after the name is set, since link files the object under it.
      link(object);
      return object;
   }

   /// A copy of path with its last folder removed ("a/b/c/x" -> "a/b/x");
   /// false when the path has no folder left to remove.
   bool walkUpOneFolder(const char* path, char* out, U32 size)
   {
      const char* last = std::strrchr(path, '/');
      if (!last)
         return false;
      const char* before = last;
      while (before > path && before[-1] != '/')
         --before;
      // Stops at a root path: "/a/x" becomes "/x", and "/x" has nothing more to remove. Without
      // this test "/x" would turn into "x" and leave the root.
      if (before == path && last == path)
         return false;
      // "c/x" -> "x"; "a/b/c/x" -> "a/b/x".
      std::snprintf(out, size, "%.*s%s", int(before - path), path, last + 1);
      return true;
   }

   bool palettedTextures() { return gForcePalettedTexture && gGLState.suppPalettedTexture; }

   /// Calls found(path, extension) for each existing file of the name with
   /// one of the bitmap extensions, in search order, until it returns true.
   template <typename Found>
   bool forEachBitmapFile(const char* name, Found found)
   {
      // The empty extension comes first, so a name that already carries its extension is tried as
      // written. Both tables hold six entries, which is the count the loop below uses for either.
      static const char* const normal[] = {"", ".jpg", ".png", ".gif", ".bmp", ""};
      static const char* const paletted[] = {"", ".bm8", ".bmp", ".jpg", ".png", ".gif"};
      const char* const* extensions = palettedTextures() ? paletted : normal;
      ResourceManager* manager = ResourceManager::get();
      if (!manager)
         return false;
      char path[1024];
      for (U32 i = 0; i < 6; ++i)
      {
         std::snprintf(path, sizeof(path), "%s%s", name, extensions[i]);
         // A file that exists but is turned down by found does not end the search; the next
         // extension is tried.
         if (manager->find(path) && found(path, extensions[i]))
            return true;
      }
      return false;
   }

   GBitmap* loadOne(const char* name, bool& fromJpeg)
   {
      GBitmap* loaded = nullptr;
      forEachBitmapFile(name, [&](const char* path, const char* extension) {
         ResourceInstance* instance = ResourceManager::get()->createInstance(path);
         // A resource of another kind can sit under the same name. It is deleted and the search
         // goes on, so only a real bitmap is returned, and the caller owns it.
         if (GBitmap* bitmap = dynamic_cast<GBitmap*>(instance))
         {
            // Set only when the search itself added ".jpg". A name passed in with its extension
            // matches the empty entry and is not looked up with a separate alpha picture.
            fromJpeg = !palettedTextures() && std::strcmp(extension, ".jpg") == 0;
            loaded = bitmap;
            return true;
         }
         delete instance;
         return false;
      });
      return loaded;
   }
}


// ---- Font sheets ------------------------------------------------------------------------

namespace
{
   /// The glyph sheets of every font, as RegisteredTextures.  A font owns its
   /// sheet bitmaps; the texture objects only refer to them, so the bitmap
   /// pointer is dropped before a sheet texture is freed (here, or by destroy
   /// while fonts still live).
   class FontSheetTextures : public GFontSheetTextures
   {
   public:
      // The returned pointer is the handle itself, passed through the font as an opaque value, and
      // must come back through releaseSheet, which deletes it.
      void* registerSheet(const char* name, GBitmap* bitmap, bool nearestFilter) override
      {
         TextureHandle* sheet = new TextureHandle(name, bitmap, false);
         // Set after construction, because the texture object that stores the flag exists only
         // then. When registration gave no object, the call does nothing.
         if (nearestFilter)
            sheet->setFilterNearest();
         mLive.pushBack(sheet);
         return sheet;
      }

      void refreshSheet(void* sheet) override
      {
         static_cast<TextureHandle*>(sheet)->refresh();
      }

      void releaseSheet(void* sheet) override
      {
         TextureHandle* handle = static_cast<TextureHandle*>(sheet);
         // Must come before the handle is deleted, while the object can still be told to forget
         // the font's bitmap.
         detach(*handle);
         for (U32 i = 0; i < mLive.size(); ++i)
            if (mLive[i] == handle)
            {
               mLive.erase(i);
               break;
            }
         delete handle;
      }

      /// The manager goes away before the fonts: every sheet texture is
      /// freed without its bitmap and the fonts keep empty handles (a sheet
      /// registered while no manager exists gets an empty handle too).
      void detachAll()
      {
         // The handles stay in mLive and are not deleted: each font still has its pointer and
         // later hands it to releaseSheet.
         for (TextureHandle* handle : mLive)
            detach(*handle);
      }

   private:
      // Clears the bitmap pointer first, since freeTexture would otherwise delete a bitmap that
      // the font owns. A second call on the same handle finds no object and changes nothing.
      static void detach(TextureHandle& handle)
      {
         if (TextureObject* object = handle.getTextureObject())
            object->bitmap = nullptr;
         handle.release();
      }

      Vector<TextureHandle*> mLive;
   };

   FontSheetTextures gFontSheets;
}

// ---- TextureManager ---------------------------------------------------------------------

namespace TextureManager
{
   void setGameActiveQuery(GameActiveQuery query) { gGameActiveQuery = query ? query : &gameShowsByDefault; }

   // Rounds up to a power of two: 0 and 1 give 1, 100 gives 128, and 128 stays 128. Values above
   // 0x80000000 give 0x80000000, because one more shift would turn the result into 0 and the loop
   // would not end.
   U32 nextPow2(U32 value)
   {
      U32 result = 1;
      while (result < value && result < 0x80000000u)
         result <<= 1;
      return result;
   }

   // Must not be called again before destroy. The hash table has to be zeroed before the first
   // lookup, as find follows whatever the chain heads contain.
   void create()
   {
      AssertISV(!gCreated, "TextureManager::create - already created!");
      Con::addVariable("$pref::OpenGL::force16BitTexture", TypeBool, &gForce16BitTexture);
      Con::addVariable("$pref::OpenGL::forcePalettedTexture", TypeBool, &gForcePalettedTexture);
      Con::addVariable("$pref::OpenGL::allowCompression", TypeBool, &gAllowCompression);
      Con::addVariable("$pref::OpenGL::disableSubImage", TypeBool, &gDisableSubImage);
      Con::addVariable("$pref::OpenGL::textureTrilinear", TypeBool, &gTextureTrilinear);
      Con::addVariable("$pref::OpenGL::textureAnisotropy", TypeF32, &gTextureAnisotropy);
      gHashTable = new TextureObject*[HashSize];
      std::memset(gHashTable, 0, sizeof(TextureObject*) * HashSize);
      gList = nullptr;
      gObjectCount = 0;
      // Without a GL context there are no GL textures: the manager starts
      // released, and the first restore with a context downloads everything.
      gZombie = !OpenGLBinding::isLoaded();
      gResurrecting = false;
      gCreated = true;
      GFont::setSheetTextures(&gFontSheets);
   }

   // Removes the GL textures but keeps objects and bitmaps, so it belongs before the GL context
   // goes. A destroy that follows finds every name at 0 and has none left to delete.
   void preDestroy()
   {
      AssertISV(gCreated, "TextureManager::preDestroy - nothing to destroy!");
      for (TextureObject* walk = gList; walk; walk = walk->next)
         deleteGLNames(walk);
   }

   // Frees all objects whatever their reference count. gCreated stays true until the end, because
   // the chunk and sheet handles released here only work on their objects while it is set; handles
   // released later merely drop their pointer.
   void destroy()
   {
      AssertISV(gCreated, "TextureManager::destroy - nothing to destroy!");
      destroyAllChunked();   // their chunk handles release texture objects
      // The sheet textures stay installed: fonts that outlive the manager
      // release their (now empty) sheet handles through them.
      gFontSheets.detachAll();
      while (gList)
         freeTexture(gList);
      delete[] gHashTable;
      gHashTable = nullptr;
      gCallbacks.clear();
      gCreated = false;
      gZombie = false;
   }

   bool isCreated() { return gCreated; }
   bool isZombie() { return gZombie; }
   U32 getObjectCount() { return gObjectCount; }

   // Looks in the cache only: nothing is read from disk and the reference count is unchanged.
   // Interning the name first is what makes the pointer comparison in find work.
   TextureObject* findTexture(const char* textureName, TextureHandleType type, bool clampToEdge)
   {
      if (!gCreated || !textureName || !*textureName)
         return nullptr;
      return find(StringTable::insert(textureName), type, clampToEdge);
   }

   bool bitmapFileExists(const char* textureName, bool walkUp)
   {
      if (!textureName || !*textureName)
         return false;
      char name[1024];
      std::snprintf(name, sizeof(name), "%s", textureName);
      for (;;)
      {
         // Accepts the first existing file without opening it, so a true result does not prove
         // that the file can be read as a bitmap.
         if (forEachBitmapFile(name, [](const char*, const char*) { return true; }))
            return true;
         // A separate buffer is needed because walkUpOneFolder prints from its input, and snprintf
         // must not read and write the same memory.
         char up[1024];
         if (!walkUp || !walkUpOneFolder(name, up, sizeof(up)))
            return false;
         std::snprintf(name, sizeof(name), "%s", up);
      }
   }

   // Tries the name with each extension and, with walkUp, repeats this one folder higher each
   // time: "a/b/x", then "a/x", then "x". The caller owns the returned bitmap; null means that no
   // folder had one.
   GBitmap* loadBitmapInstance(const char* textureName, bool walkUp)
   {
      if (!textureName || !*textureName)
         return nullptr;
      char name[1024];
      std::snprintf(name, sizeof(name), "%s", textureName);
      for (;;)
      {
         bool fromJpeg = false;
         if (GBitmap* bitmap = loadOne(name, fromJpeg))
         {
            // An RGB JPEG has no alpha, so a one-byte-per-pixel picture beside it can supply it:
            // "wall.jpg" is joined with "wall.alpha.jpg". When that picture is absent or cannot be
            // combined, the RGB bitmap is returned as it is.
            if (fromJpeg && bitmap->getFormat() == GBitmap::RGB)
            {
               char alphaPath[sizeof(name) + sizeof(".alpha.jpg")];
               std::snprintf(alphaPath, sizeof(alphaPath), "%s.alpha.jpg", name);
               // Not null at this point: loadOne finds nothing without a manager.
               ResourceManager* manager = ResourceManager::get();
               if (manager->find(alphaPath))
               {
                  ResourceInstance* instance = manager->createInstance(alphaPath);
                  GBitmap* alpha = dynamic_cast<GBitmap*>(instance);
                  if (alpha && alpha->getBytesPerPixel() == 1)
                  {
                     if (GBitmap* combined = GBitmap::combineWithAlpha(bitmap, alpha))
                     {
                        delete bitmap;
                        bitmap = combined;
                     }
                  }
                  // The alpha resource is only an input to the combination, so it is freed whether
                  // or not it was used.
                  delete instance;
               }
            }
            return bitmap;
         }
         char up[1024];
         if (!walkUp || !walkUpOneFolder(name, up, sizeof(up)))
            return nullptr;
         std::snprintf(name, sizeof(name), "%s", up);
      }
   }

   // Returns the cached object if there is one, else reads the file and makes it. The reference
   // count is left alone; taking hold is up to the handle.
   TextureObject* loadTexture(const char* textureName, TextureHandleType type, bool clampToEdge, bool noWalk)
   {
      if (!gCreated || !textureName || !*textureName)
         return nullptr;
      StringTableEntry name = StringTable::insert(textureName);
      if (TextureObject* existing = find(name, type, clampToEdge))
         return existing;

      GBitmap* bitmap = loadBitmapInstance(name, false);
      if (!bitmap)
      {
         char up[1024];
         if (walkUpOneFolder(name, up, sizeof(up)))
         {
            // The recursion climbs one folder per call and checks the cache at each. A picture
            // found higher up is cached under that folder's name, so "a/b/x" and "a/c/x" can share
            // the single object "a/x".
            if (TextureObject* parent = loadTexture(up, type, clampToEdge, true))
               return parent;
         }
         // Ends the inner calls quietly, so that one missing texture gives one warning, from the
         // outermost call.
         if (noWalk)
            return nullptr;
         bitmap = loadBitmapInstance(name, true);
         if (!bitmap)
         {
            Con::warnf("Could not locate texture: %s", name);
            return nullptr;
         }
      }
      return createTexture(name, bitmap, type, clampToEdge);
   }

   // Makes an object for the bitmap or refills the one already cached under the same name, type
   // and clamp flag; handles to it then show the new picture. Bump types have their pixels changed
   // in place. When null is returned the bitmap has not been taken over.
   TextureObject* createTexture(const char* textureName, GBitmap* bitmap, TextureHandleType type, bool clampToEdge)
   {
      if (!gCreated || !bitmap)
         return nullptr;
      prepareBumpBytes(bitmap, type);

      // An empty name becomes null, which find never matches, so each unnamed texture gets an
      // object of its own.
      StringTableEntry name = textureName && *textureName ? StringTable::insert(textureName) : nullptr;
      TextureObject* object = find(name, type, clampToEdge);
      if (object)
      {
         // The same bitmap may be passed in again, and deleting it here would destroy the pixels
         // about to be uploaded. A caller's bitmap is not the manager's to delete.
         if (object->bitmap && object->bitmap != bitmap && object->type != CallerBitmapTexture)
            delete object->bitmap;
         object->bitmap = nullptr;
         deleteGLNames(object);
      }
      else
         object = newObject(name, type, clampToEdge);

      fillObject(object, bitmap);
      return object;
   }

   // Keeps the bitmap on the object and uploads it without mip levels or reduction, so the pixels
   // can be changed later and sent again with downloadTexture.
   TextureObject* registerTexture(const char* textureName, GBitmap* bitmap, bool clampToEdge)
   {
      if (!gCreated || !bitmap)
         return nullptr;
      StringTableEntry name = textureName && *textureName ? StringTable::insert(textureName) : nullptr;
      TextureObject* object = find(name, RegisteredTexture, clampToEdge);
      if (object)
      {
         if (object->bitmap && object->bitmap != bitmap)
            delete object->bitmap;
         deleteGLNames(object);
      }
      else
         object = newObject(name, RegisteredTexture, clampToEdge);

      object->bitmap = bitmap;
      object->bitmapWidth = bitmap->getWidth();
      object->bitmapHeight = bitmap->getHeight();
      object->texWidth = nextPow2(object->bitmapWidth);
      object->texHeight = nextPow2(object->bitmapHeight);
      // No level is skipped, so what GL holds is the full power-of-two picture: a 100 x 50 bitmap
      // is recorded as 128 x 64.
      object->downloadedWidth = object->texWidth;
      object->downloadedHeight = object->texHeight;
      object->holding = false;
      downloadNew(object, bitmap, 0);
      return object;
   }

   // Sends the object's bitmap to GL again. It does something only for objects that still have
   // their bitmap; most types drop it in fillObject and return at once.
   void downloadTexture(TextureObject* object)
   {
      if (!object || !object->bitmap || object->type == BitmapNoDownloadTexture || !glWorkAllowed())
         return;
      dglFlush();   // queued quads draw with the old contents
      GBitmap* bitmap = object->bitmap;
      // Without GL storage there is nothing to replace: make it.
      if (!object->texGLName || gDisableSubImage)
      {
         deleteGLNames(object);
         downloadNew(object, bitmap, startLevelFor(object->type, bitmap));
         return;
      }

      GBitmap* expanded = expandPalette(bitmap);
      GBitmap* source = expanded ? expanded : bitmap;
      GLenum sourceFormat, sourceType, internalFormat;
      getSourceFormats(source, sourceFormat, sourceType, internalFormat);
      GBitmap* pow2 = makePow2Bitmap(source);
      if (pow2 != source && source->getNumMipLevels() > 1 && !isSingleLevelType(object->type))
         pow2->buildMipLevels(object->type == ClearBorderTexture);

      const U32 levels = pow2->getNumMipLevels();
      // Must match the level the storage was made from. glTexSubImage2D only overwrites existing
      // storage and cannot change its size or format.
      const U32 first = expanded ? 0 : startLevelFor(object->type, bitmap);
      const U32 last = isSingleLevelType(object->type) ? first : levels - 1;

      glBindTexture(GL_TEXTURE_2D, object->texGLName);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      uploadPalette(pow2);
      for (U32 level = first; level <= last && level < levels; ++level)
         glTexSubImage2D(GL_TEXTURE_2D, GLint(level - first), 0, 0, GLsizei(pow2->getWidth(level)),
                         GLsizei(pow2->getHeight(level)), sourceFormat, sourceType, pow2->getBits(level));

      if (hasSecondName(object->type) && levels > first + SmallTextureLevel)
      {
         if (!object->smallTexGLName)
            glGenTextures(1, &object->smallTexGLName);
         glBindTexture(GL_TEXTURE_2D, object->smallTexGLName);
         // Uses glTexImage2D, because the second name may have been made just above and have no
         // storage to overwrite yet.
         uploadLevels(pow2, first + SmallTextureLevel, levels - 1, internalFormat, sourceFormat, sourceType);
         glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
         glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipMinFilter(object->type));
         setWrap(object->clamp);
      }
      else if (object->smallTexGLName)
      {
         // The picture no longer has enough levels for a second texture, so the old one goes
         // instead of showing outdated contents.
         glDeleteTextures(1, &object->smallTexGLName);
         object->smallTexGLName = 0;
      }

      if (pow2 != source)
         delete pow2;
      delete expanded;
   }

   // Does not look at the reference count: callers make sure that no handle will use the object
   // again. The GL names go first, then the bitmap unless the caller owns it, then the links,
   // which still need the object's name.
   void freeTexture(TextureObject* object)
   {
      if (!object)
         return;
      deleteGLNames(object);
      if (object->type != CallerBitmapTexture)
         delete object->bitmap;
      object->bitmap = nullptr;
      unlink(object);
      delete object;
   }

   void releaseGLTextures()
   {
      if (!gCreated || gZombie)
         return;
      // Set before the event, so listeners that ask isZombie already get true and a nested release
      // returns at once.
      gZombie = true;
      postEvent(BeginZombification);
      freeAllChunks();

      Vector<GLuint> names;
      // Collects the names and zeroes them in the objects, then deletes them in one call. The
      // objects stay linked with their counts, so handles remain valid and simply report name 0.
      for (TextureObject* walk = gList; walk; walk = walk->next)
      {
         if (walk->type == BitmapNoDownloadTexture)
            continue;
         if (walk->texGLName)
            names.pushBack(walk->texGLName);
         if (walk->smallTexGLName)
            names.pushBack(walk->smallTexGLName);
         walk->texGLName = 0;
         walk->smallTexGLName = 0;
      }
      if (!names.empty() && OpenGLBinding::isLoaded())
      {
         dglFlush();
         glDeleteTextures(GLsizei(names.size()), names.address());
      }
   }

   void restoreGLTextures()
   {
      if (!gCreated || !gZombie || !OpenGLBinding::isLoaded())
         return;
      // Both flags change before any upload: gResurrecting is what lets downloadNew run while the
      // activity query says no.
      gZombie = false;
      gResurrecting = true;
      freeAllChunks();

      for (TextureObject* walk = gList; walk; walk = walk->next)
      {
         if (walk->type == BitmapNoDownloadTexture)
            continue;
         if (walk->bitmap)
         {
            // The pixels of a registered texture exist only in its bitmap, so that is uploaded
            // again rather than a file being read.
            if (walk->type == RegisteredTexture)
            {
               downloadNew(walk, walk->bitmap, 0);
               continue;
            }
            if (walk->type != BitmapKeepTexture)
            {
               fillObject(walk, walk->bitmap);
               continue;
            }
            // A kept bitmap is dropped and read again from its file, so changes made to it in
            // memory do not survive a restore.
            delete walk->bitmap;
            walk->bitmap = nullptr;
         }
         // With neither a bitmap nor a name there is nothing to load from, and the object stays
         // without GL storage.
         if (!walk->texFileName)
            continue;
         GBitmap* bitmap = loadBitmapInstance(walk->texFileName, true);
         if (!bitmap)
         {
            // The file went away while the game ran: this texture stays
            // without a GL name (it draws as untextured) and the rest goes on.
            Con::errorf("Error resurrecting the texture cache: could not reload the bitmap \"%s\" "
                        "(was it deleted during the course of gameplay?)",
                        walk->texFileName);
            continue;
         }
         // The file holds the untreated pixels, so the bump conversion has to be applied again
         // before the upload.
         prepareBumpBytes(bitmap, walk->type);
         fillObject(walk, bitmap);
      }

      refreshAllChunked();
      // Sent after the textures and chunks are back, so listeners can use them. gResurrecting is
      // still set, which lets listeners create textures of their own.
      postEvent(CacheResurrected);
      gResurrecting = false;
   }

   U32 registerEventCallback(EventCallback callback, void* userData)
   {
      CallbackRecord record;
      record.callback = callback;
      record.userData = userData;
      record.key = gNextCallbackKey++;
      gCallbacks.pushBack(record);
      return record.key;
   }

   // An unknown key is ignored. It may be called from inside a callback, since postEvent walks a
   // copy of the list.
   void unregisterEventCallback(U32 key)
   {
      for (U32 i = 0; i < gCallbacks.size(); ++i)
         if (gCallbacks[i].key == key)
         {
            gCallbacks.erase(i);
            return;
         }
   }

   // Ends all holds and returns how many objects were freed. One that handles still use only loses
   // its hold, is not counted, and is freed by its last release.
   U32 clearTextureHolds()
   {
      U32 freed = 0;
      TextureObject* walk = gList;
      while (walk)
      {
         // Read before freeTexture, which deletes the object the link is stored in.
         TextureObject* next = walk->next;
         if (walk->holding)
         {
            if (walk->refCount > 0)
               walk->holding = false;
            else
            {
               freeTexture(walk);
               ++freed;
            }
         }
         walk = next;
      }
      return freed;
   }

   // Only stores the value. Textures already uploaded keep their size until they are filled again.
   void setMipReduction(S32 reduction) { gMipReduction = clampReduction(reduction); }
   void setSkyMipReduction(S32 reduction) { gSkyMipReduction = clampReduction(reduction); }
   void setInteriorMipReduction(S32 reduction) { gInteriorMipReduction = clampReduction(reduction); }
   S32 getMipReduction() { return gMipReduction; }
   S32 getSkyMipReduction() { return gSkyMipReduction; }
   S32 getInteriorMipReduction() { return gInteriorMipReduction; }

   void setCompressionHint(GLenum hint)
   {
      // Remembered even without compression support, so getCompressionHint returns what was set.
      gCompressionHint = hint;
      if (gGLState.suppTextureCompression)
         glHint(GL_TEXTURE_COMPRESSION_HINT_ARB, hint);
   }
   GLenum getCompressionHint() { return gCompressionHint; }

   // Returns the same pointer when both sides are already powers of two, else a new bitmap the
   // caller must delete; callers compare pointers to tell. The copy has level 0 only. Width and
   // height must be at least 1, since the last column and row are read.
   GBitmap* makePow2Bitmap(GBitmap* bitmap)
   {
      const U32 width = bitmap->getWidth();
      const U32 height = bitmap->getHeight();
      const U32 pw = nextPow2(width);
      const U32 ph = nextPow2(height);
      if (pw == width && ph == height)
         return bitmap;

      GBitmap* copy = new GBitmap(pw, ph, false, bitmap->getFormat());
      const U32 bpp = bitmap->getBytesPerPixel();
      for (U32 y = 0; y < ph; ++y)
      {
         // The picture is padded, not stretched. For 100 x 50 in 128 x 64, rows 50 to 63 repeat
         // row 49 and columns 100 to 127 repeat column 99, so filtering at the edge blends with
         // the same colour.
         const U8* row = bitmap->getAddress(0, S32(y < height ? y : height - 1));
         U8* out = copy->getAddress(0, S32(y));
         std::memcpy(out, row, width * bpp);
         const U8* last = row + (width - 1) * bpp;
         for (U32 x = width; x < pw; ++x)
            std::memcpy(out + x * bpp, last, bpp);
      }
      // The copied pixels are palette indices and mean nothing without the colours, which
      // uploadPalette takes from the copy.
      if (bitmap->getFormat() == GBitmap::Palettized && bitmap->getPalette())
         copy->setPalette(new GPalette(*bitmap->getPalette()));
      return copy;
   }

   void getSourceFormats(const GBitmap* bitmap, GLenum& sourceFormat, GLenum& sourceType, GLenum& internalFormat)
   {
      sourceType = GL_UNSIGNED_BYTE;
      switch (bitmap->getFormat())
      {
      case GBitmap::Palettized: sourceFormat = GL_COLOR_INDEX; break;
      case GBitmap::Intensity:  sourceFormat = GL_INTENSITY; break;
      case GBitmap::RGB:        sourceFormat = GL_RGB; break;
      case GBitmap::RGBA:       sourceFormat = GL_RGBA; break;
      case GBitmap::Alpha:      sourceFormat = GL_ALPHA; break;
      case GBitmap::Luminance:  sourceFormat = GL_LUMINANCE; break;
      case GBitmap::RGB16:
      case GBitmap::RGB5551:
      default:
         sourceFormat = GL_RGBA;
         sourceType = GL_UNSIGNED_SHORT_5_5_5_1_EXT;
         internalFormat = GL_RGB5_A1;
         // Leaves early, so neither compression nor the 16-bit setting affects these formats,
         // which are 16-bit already.
         return;
      }

      // Taken before the intensity case below replaces sourceFormat, so GL still stores intensity
      // while it reads luminance bytes.
      internalFormat = sourceFormat;
      if (sourceFormat == GL_COLOR_INDEX)
         internalFormat = GL_COLOR_INDEX8_EXT;
      else if (sourceFormat == GL_INTENSITY)
      {
         // GL_INTENSITY is an internal format only: the pixels are handed over
         // as one luminance byte each.
         sourceFormat = GL_LUMINANCE;
      }
      // Tested before the bit depth: a compressed format matches neither name in the next step and
      // passes through. A mipmapped RGB bitmap thus becomes compressed if allowed, otherwise
      // GL_RGB5 or GL_RGB8.
      if (bitmap->getNumMipLevels() > 1 && bitmap->getFormat() != GBitmap::Palettized && gAllowCompression &&
          gGLState.suppTextureCompression)
      {
         if (internalFormat == GL_RGB)
            internalFormat = GL_COMPRESSED_RGB_ARB;
         else if (internalFormat == GL_RGBA)
            internalFormat = GL_COMPRESSED_RGBA_ARB;
      }
      if (gForce16BitTexture)
      {
         if (internalFormat == GL_RGB)
            internalFormat = GL_RGB5;
         else if (internalFormat == GL_RGBA)
            internalFormat = GL_RGBA4;
      }
      else
      {
         if (internalFormat == GL_RGB)
            internalFormat = GL_RGB8;
         else if (internalFormat == GL_RGBA)
            internalFormat = GL_RGBA8;
      }
   }
}

// ---- TextureHandle ------------------------------------------------------------------------

TextureHandle::TextureHandle(const char* textureName, TextureHandleType type, bool clampToEdge)
   : object(TextureManager::loadTexture(textureName, type, clampToEdge, false))
{
   // A failed load leaves object null, and the handle is then simply empty.
   hold();
}

TextureHandle::TextureHandle(const char* textureName, GBitmap* bitmap, bool clampToEdge)
   : object(TextureManager::registerTexture(textureName, bitmap, clampToEdge))
{
   hold();
}

TextureHandle TextureHandle::TextureHandleWithType(const char* textureName, GBitmap* bitmap, TextureHandleType type,
                                                   bool clampToEdge)
{
   TextureHandle handle;
   handle.object = TextureManager::createTexture(textureName, bitmap, type, clampToEdge);
   // createTexture does not count its caller, so the reference is taken here. If the return copies
   // the handle, the copy constructor adds its own.
   handle.hold();
   return handle;
}

TextureHandle::TextureHandle(const TextureHandle& other) : object(other.object)
{
   hold();
}

TextureHandle& TextureHandle::operator=(const TextureHandle& other)
{
   // Two handles to the same object need no change; the count is already right for both.
   if (this != &other && object != other.object)
   {
      // Hold the new one first: releasing the old may free nothing it shares.
      TextureObject* incoming = other.object;
      if (incoming)
         ++incoming->refCount;
      release();
      object = incoming;
   }
   return *this;
}

// Loads before letting go, so asking for the texture already held finds it in the cache instead of
// freeing and reading it again. A failed load still releases the old texture, and the handle ends
// up empty.
bool TextureHandle::set(const char* textureName, TextureHandleType type, bool clampToEdge)
{
   TextureObject* incoming = TextureManager::loadTexture(textureName, type, clampToEdge, false);
   if (incoming != object)
   {
      if (incoming)
         ++incoming->refCount;
      release();
      object = incoming;
   }
   return object != nullptr;
}

void TextureHandle::hold()
{
   if (object)
      ++object->refCount;
}

void TextureHandle::release()
{
   // destroy has already freed the objects, so the pointer is dropped without looking at what it
   // points to.
   if (!TextureManager::isCreated())
   {
      object = nullptr;
      return;
   }
   if (!object)
      return;
   TextureObject* dropped = object;
   // Cleared before the object can be freed, so the handle never points at freed memory and a
   // second release does nothing.
   object = nullptr;
   --dropped->refCount;
   // A held texture stays cached at a count of 0, ready for the next load of the same name. A
   // negative count means more releases than holds.
   if (dropped->holding)
   {
      char message[128];
      std::snprintf(message, sizeof(message), "Texture holding out of balance: %d (0x%x)", dropped->refCount,
                    U32(dropped->refCount));
      AssertISV(dropped->refCount >= 0, message);
      return;
   }
   if (dropped->refCount <= 0)
      TextureManager::freeTexture(dropped);
}

// An empty handle passes null, which downloadTexture ignores.
void TextureHandle::refresh()
{
   TextureManager::downloadTexture(object);
}

U32 TextureHandle::getGLName() const
{
   // Also 0 for an object without GL storage, for example between a release and a restore. Binding
   // 0 selects GL's default texture.
   return object ? object->texGLName : 0;
}

void TextureHandle::setFilterNearest()
{
   if (!object)
      return;
   // Kept on the object, so every handle that shares it is affected, and later downloads apply the
   // filter again. The GL calls below only update a texture that already exists.
   object->filterNearest = true;
   if (object->texGLName && glWorkAllowed())
   {
      // Quads queued so far were meant to be drawn with the old filter, so they go out before it
      // changes.
      dglFlush();
      glBindTexture(GL_TEXTURE_2D, object->texGLName);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
   }
}
