// swfKit.cpp -- the kit's one set of host callbacks and handlers, and movie creation.
#include "swf/swfKit.h"

#include "swf/swfInstance.h"
#include "swf/swfMovieDefinition.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace swf
{
   std::vector<MovieInstance*>& liveInstances();

   namespace
   {
      // The defaults are the state clear() goes back to by assigning a fresh Host. Callbacks and
      // handlers are plain pointers, so nothing here keeps their owners alive.
      struct Host
      {
         FileOpener opener = nullptr;
         void* openerData = nullptr;
         LogCallback log = nullptr;
         FsCommandCallback fscommand = nullptr;
         MovieLoadedCallback loaded = nullptr;
         void* loadedData = nullptr;
         render_handler* render = nullptr;
         sound_handler* sound = nullptr;
         std::string source;   ///< the movie the messages are about (LogSource)
      };
      // The static is built on the first call, so a callback can be registered even while the
      // globals of other files are still being constructed.
      Host& host()
      {
         static Host h;
         return h;
      }

      // The source prefix is cut to 900 bytes, so with its colon and space it takes at most 902 of
      // the 1024. That keeps used inside the buffer and leaves at least 122 bytes for the message,
      // which vsnprintf cuts to fit.
      void logv(bool error, const char* format, va_list args)
      {
         char buffer[1024];
         size_t used = 0;
         if (!host().source.empty())
            used = size_t(std::snprintf(buffer, sizeof(buffer), "%.900s: ", host().source.c_str()));
         std::vsnprintf(buffer + used, sizeof(buffer) - used, format, args);
         if (host().log)
            host().log(error, buffer);
      }

      bool openFile(const char* path, std::vector<uint8_t>& bytes)
      {
         return host().opener && host().opener(host().openerData, path, bytes);
      }

      /// Maps a Windows virtual-key code onto the key codes of button conditions (0: none).
      int buttonKey(int vk)
      {
         switch (vk)
         {
         case 37: return 1;    // left
         case 39: return 2;    // right
         case 36: return 3;    // home
         case 35: return 4;    // end
         case 45: return 5;    // insert
         case 46: return 6;    // delete
         case 8: return 8;     // backspace
         case 13: return 13;   // enter
         case 38: return 14;   // up
         case 40: return 15;   // down
         case 33: return 16;   // page up
         case 34: return 17;   // page down
         case 9: return 18;    // tab
         case 27: return 19;   // escape
         default:
            // Space, digits and capital letters have the same number in both sets and pass
            // through: 65 stays 65, while F1 (112) gives 0, which notify_key_event ignores.
            return (vk == 32 || (vk >= 48 && vk <= 57) || (vk >= 65 && vk <= 90)) ? vk : 0;
         }
      }
   }

   // The old name is saved before the new one goes in and the destructor puts it back, so sources
   // must end in the reverse order of their start, as local variables do.
   LogSource::LogSource(const std::string& name) : mPrevious(host().source)
   {
      host().source = name;
   }

   LogSource::~LogSource()
   {
      host().source = mPrevious;
   }

   FsCommandCallback fscommandCallback() { return host().fscommand; }

   void register_file_opener_callback(FileOpener opener, void* userData)
   {
      host().opener = opener;
      host().openerData = userData;
   }
   void register_log_callback(LogCallback callback) { host().log = callback; }
   void register_fscommand_callback(FsCommandCallback callback) { host().fscommand = callback; }
   void register_movie_loaded_callback(MovieLoadedCallback callback, void* userData)
   {
      host().loaded = callback;
      host().loadedData = userData;
   }
   void set_render_handler(render_handler* handler) { host().render = handler; }
   void set_sound_handler(sound_handler* handler) { host().sound = handler; }
   render_handler* get_render_handler() { return host().render; }
   sound_handler* get_sound_handler() { return host().sound; }

   // The two slots are tested apart because a host may have registered only one of them. Null
   // matches callbacks registered with null data. The log and FSCommand callbacks carry no user
   // data and stay.
   void forget_user_data(void* userData)
   {
      if (host().openerData == userData)
         host().opener = nullptr, host().openerData = nullptr;
      if (host().loadedData == userData)
         host().loaded = nullptr, host().loadedData = nullptr;
   }

   // Comparing first means that a host going away late does not clear a handler another host has
   // set since.
   void forget_handlers(render_handler* render, sound_handler* sound)
   {
      if (render && host().render == render)
         host().render = nullptr;
      if (sound && host().sound == sound)
         host().sound = nullptr;
   }

   void clear()
   {
      host() = Host();
   }

   void log_error(const char* format, ...)
   {
      va_list args;
      va_start(args, format);
      logv(true, format, args);
      va_end(args);
   }

   void log_message(const char* format, ...)
   {
      va_list args;
      va_start(args, format);
      logv(false, format, args);
      va_end(args);
   }

   MovieInfo get_movie_info(const char* path)
   {
      // Lives to the end of the function, so messages from readInfo carry the file name too.
      const LogSource source(path ? path : "");
      std::vector<uint8_t> bytes;
      if (!openFile(path, bytes))
      {
         log_error("the file cannot be opened\n");
         return MovieInfo();
      }
      return MovieDefinition::readInfo(bytes.data(), bytes.size());
   }

   std::shared_ptr<MovieDefinition> create_movie_from_bytes(const uint8_t* data, size_t size)
   {
      return MovieDefinition::read(data, size);
   }

   std::shared_ptr<MovieDefinition> create_movie(const char* path)
   {
      const LogSource source(path ? path : "");
      std::vector<uint8_t> bytes;
      if (!openFile(path, bytes))
      {
         log_error("the file cannot be opened\n");
         return nullptr;
      }
      std::shared_ptr<MovieDefinition> movie = MovieDefinition::read(bytes.data(), bytes.size());
      if (!movie)
         return nullptr;
      movie->setName(path ? path : "");
      // A movie read from a stream has no name, and so no glyph cache.
      if (path && path[0])
      {
         // The cache is optional, so failing to open it gives no message: "intro.swf" looks for
         // "intro.swf.gsc" and goes on without it.
         std::vector<uint8_t> cache;
         if (openFile((std::string(path) + ".gsc").c_str(), cache))
            movie->readGlyphCache(cache.data(), cache.size());
      }
      // Comes last, so the host hears only of movies that were read, with their name already set
      // and their glyph cache already tried.
      if (host().loaded)
         host().loaded(host().loadedData);
      return movie;
   }

   void notify_key_event(int key, bool down)
   {
      const int code = buttonKey(key);
      if (!down || code == 0)
         return;
      // The loop walks the list itself, so notifyKey must not lead to an instance being added or
      // removed meanwhile; that would invalidate the iteration.
      for (MovieInstance* movie : liveInstances())
      {
         movie->notifyKey(code);
         // For the A key (65) a movie gets 65 and then 97.
         if (code >= 65 && code <= 90)
            movie->notifyKey(code + 32);   // key conditions name letters in either case
      }
   }
}
