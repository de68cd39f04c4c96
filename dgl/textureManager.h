// textureManager.h -- the one cache of GL textures: by name, type and clamp mode, held by count, released and restored around display resets.
#pragma once

#include "dgl/gl/glTypes.h"
#include "platform/types.h"

class GBitmap;

/// The texture type: part of every texture's key; the numbers are fixed.
///
///   | value | name                    | mip levels                 | bitmap after download          |
///   |-------|-------------------------|----------------------------|--------------------------------|
///   | 0     | BitmapTexture           | one                        | deleted (reloaded by name)     |
///   | 1     | BitmapKeepTexture       | one                        | kept (reloaded from its file)  |
///   | 2     | BitmapNoDownloadTexture | one                        | kept; never downloaded         |
///   | 3     | RegisteredTexture       | as the caller's bitmap     | kept and owned                 |
///   | 4     | HeldTexture             | built, general reduction   | deleted; held; second GL name  |
///   | 5     | CallerBitmapTexture     | one                        | forgotten (the caller owns it) |
///   | 6     | SkyTexture              | built, sky reduction       | deleted                        |
///   | 7     | InteriorTexture         | built, interior reduction  | deleted; second GL name        |
///   | 8     | BumpTexture             | built, not reduced         | deleted; bytes halved          |
///   | 9     | InvertedBumpTexture     | built, not reduced         | deleted; inverted, halved      |
///   | 10    | NoReductionTexture      | built, not reduced         | deleted                        |
///   | 11    | ClearBorderTexture      | built, cleared borders     | deleted                        |
enum TextureHandleType : S32
{
   BitmapTexture = 0,
   BitmapKeepTexture = 1,
   BitmapNoDownloadTexture = 2,
   RegisteredTexture = 3,
   HeldTexture = 4,
   CallerBitmapTexture = 5,
   SkyTexture = 6,
   InteriorTexture = 7,
   BumpTexture = 8,
   InvertedBumpTexture = 9,
   NoReductionTexture = 10,
   ClearBorderTexture = 11,
};

/// One cached texture, owned by the manager.
///
/// Invariants: an object is in the all-textures list for its whole life, and
/// in the name dictionary exactly when it has a name; texWidth/texHeight are
/// powers of two at or above bitmapWidth/bitmapHeight; a GL name of 0 means
/// none.  refCount counts the TextureHandles holding the object.
struct TextureObject
{
   TextureObject* next;
   TextureObject* prev;
   TextureObject* hashNext;

   U32 texGLName;
   U32 smallTexGLName;           ///< levels from 4 down, held and interior textures only

   StringTableEntry texFileName; ///< null for unnamed textures
   GBitmap* bitmap;              ///< may be null once downloaded (see the type table)

   U32 texWidth;
   U32 texHeight;
   U32 bitmapWidth;
   U32 bitmapHeight;
   U32 downloadedWidth;
   U32 downloadedHeight;

   TextureHandleType type;
   bool filterNearest;
   bool clamp;
   bool holding;                 ///< HeldTexture: not freed at zero holds
   S32 refCount;
};

/// Holds one texture (one hold per non-empty handle) and drops it when it goes.
class TextureHandle
{
public:
   TextureHandle() : object(nullptr) {}
   /// TextureManager::loadTexture (walking up folders), then hold; empty when
   /// the texture cannot be found (a warning is printed).
   TextureHandle(const char* textureName, TextureHandleType type = BitmapTexture, bool clampToEdge = false);
   /// Registers a caller-made bitmap as a RegisteredTexture (the manager owns
   /// it from then on), then holds.
   TextureHandle(const char* textureName, GBitmap* bitmap, bool clampToEdge = false);
   /// From a caller-made bitmap with a type (name may be null):
   /// TextureManager::createTexture, then hold.
   static TextureHandle TextureHandleWithType(const char* textureName, GBitmap* bitmap, TextureHandleType type,
                                              bool clampToEdge = false);
   TextureHandle(const TextureHandle& other);
   TextureHandle& operator=(const TextureHandle& other);
   ~TextureHandle() { release(); }

   /// Loads as the name constructor; a different object replaces the held
   /// one.  True when the handle now refers to a texture.
   bool set(const char* textureName, TextureHandleType type = BitmapTexture, bool clampToEdge = false);
   /// Drops the hold (see TextureManager for when the object is freed); the
   /// handle becomes empty.  Nothing happens after TextureManager::destroy.
   void release();
   /// Downloads the object's bitmap again (its pixels changed).
   void refresh();
   /// Nearest-neighbour filtering from now on (also applied to the GL texture).
   void setFilterNearest();

   bool isNull() const { return object == nullptr; }
   operator bool() const { return object != nullptr; }
   /// The GL name, 0 for an empty handle.
   U32 getGLName() const;
   /// The object when it still has its bitmap, else null.
   TextureObject* getObject() const { return object && object->bitmap ? object : nullptr; }
   /// The object whatever its bitmap; null for an empty handle.
   TextureObject* getTextureObject() const { return object; }
   GBitmap* getBitmap() const { return object ? object->bitmap : nullptr; }
   U32 getWidth() const { return object ? object->bitmapWidth : 0; }
   U32 getHeight() const { return object ? object->bitmapHeight : 0; }
   StringTableEntry getName() const { return object ? object->texFileName : nullptr; }

private:
   void hold();
   TextureObject* object;
};

/// The texture cache.  Main thread only; no locks.
///
/// Lifecycle: not created -> create -> (releaseGLTextures / restoreGLTextures)*
/// -> preDestroy -> destroy.  GL work (making, uploading, deleting GL names)
/// happens only while a GL library is loaded and the game is active or the
/// manager is restoring; at other times the same calls only update the
/// objects.
namespace TextureManager
{
   /// Events posted to registered callbacks.
   enum Event
   {
      BeginZombification = 0,   ///< GL textures are about to be deleted
      CacheResurrected = 1,     ///< GL textures were downloaded again
   };
   typedef void (*EventCallback)(U32 eventCode, void* userData);

   /// Asks whether the game shows (false while the window is minimised or the
   /// display is being rebuilt).  The application frame installs it; until
   /// then the game counts as showing.
   typedef bool (*GameActiveQuery)();
   void setGameActiveQuery(GameActiveQuery query);

   /// Binds the "$pref::OpenGL::..." texture settings, allocates the
   /// dictionary and installs the fonts' sheet textures
   /// (GFont::setSheetTextures): from then on every glyph sheet is a
   /// RegisteredTexture named after the sheet, and GFont::getTextureSheet
   /// gives a TextureHandle* on it (empty once the manager is destroyed).
   /// The font keeps owning the sheet bitmap.  A second call is a fatal
   /// assertion.
   void create();
   /// Deletes every GL name (objects stay).
   void preDestroy();
   /// Frees every object with its GL names and bitmap (font sheets without
   /// theirs).  Handles still around become inert (their release does
   /// nothing).
   void destroy();
   bool isCreated();
   /// True between releaseGLTextures and restoreGLTextures, and from create
   /// until the first restore when no GL library was loaded then.
   bool isZombie();

   /// The object for (name, type, clamp), loading its bitmap when new.  Null
   /// for a null or empty name and for a texture that cannot be found
   /// ("Could not locate texture: %s" unless noWalk).
   TextureObject* loadTexture(const char* textureName, TextureHandleType type, bool clampToEdge, bool noWalk = false);
   /// Creates, or refreshes, the object for (name, type, clamp) from a
   /// caller's bitmap, which the object then keeps, deletes or forgets as its
   /// type says.  name may be null (an unnamed texture).
   TextureObject* createTexture(const char* textureName, GBitmap* bitmap, TextureHandleType type, bool clampToEdge);
   /// Enters a caller-made bitmap as a RegisteredTexture (owned from now on).
   TextureObject* registerTexture(const char* textureName, GBitmap* bitmap, bool clampToEdge);
   /// A fresh bitmap (owned by the caller) for a texture name: the name as
   /// given, then with ".jpg", ".png", ".gif", ".bmp" (paletted mode:
   /// ".bm8", ".bmp", ".jpg", ".png", ".gif"); an RGB JPEG with a same-sized
   /// one-byte ".alpha.jpg" companion becomes RGBA.  With walkUp the name is
   /// tried one folder up until no folder is left.  Null when nothing loads.
   GBitmap* loadBitmapInstance(const char* textureName, bool walkUp = true);
   /// True when some file loadBitmapInstance would try exists (loadable or not).
   bool bitmapFileExists(const char* textureName, bool walkUp = true);
   /// The object of a key, or null (nothing is loaded).
   TextureObject* findTexture(const char* textureName, TextureHandleType type, bool clampToEdge);

   /// Downloads an existing object's bitmap again into its GL texture.
   void downloadTexture(TextureObject* object);
   /// Frees an object now: GL names, bitmap (unless caller-owned), links.
   void freeTexture(TextureObject* object);

   /// Before the display is torn down: deletes every GL name (one
   /// glDeleteTextures call) after posting BeginZombification and dropping
   /// the chunks of the chunked textures (dgl/chunkedTexture.h).
   void releaseGLTextures();
   /// After the display is rebuilt: downloads every texture again, reloading
   /// bitmaps by name, rebuilds the chunked textures' chunks, then posts
   /// CacheResurrected.  A texture whose file is
   /// gone is reported on the console and left without a GL name.  Nothing
   /// happens while no GL library is loaded.
   void restoreGLTextures();

   U32 registerEventCallback(EventCallback callback, void* userData);
   void unregisterEventCallback(U32 key);

   /// Frees held textures without holds and clears the held flag of the rest.
   /// Returns the number freed.
   U32 clearTextureHolds();

   /// The three mip reductions, each clamped to 0..5.
   void setMipReduction(S32 reduction);
   void setSkyMipReduction(S32 reduction);
   void setInteriorMipReduction(S32 reduction);
   S32 getMipReduction();
   S32 getSkyMipReduction();
   S32 getInteriorMipReduction();
   /// The texture-compression hint (GL_FASTEST at first).
   void setCompressionHint(GLenum hint);
   GLenum getCompressionHint();

   /// A power-of-two copy of level 0 (rows padded with their last pixel, the
   /// last row repeated); the bitmap itself when both sides already are.
   GBitmap* makePow2Bitmap(GBitmap* bitmap);
   /// Source format, source type and internal format of a bitmap's upload.
   void getSourceFormats(const GBitmap* bitmap, GLenum& sourceFormat, GLenum& sourceType, GLenum& internalFormat);

   /// Objects in the cache (for tests and statistics).
   U32 getObjectCount();
   /// The next power of two at or above the value (1 for 0).
   U32 nextPow2(U32 value);
}
