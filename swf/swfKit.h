// swfKit.h -- the player kit's entry points: the host's callbacks and handlers, movie information and creation, keys.
#pragma once

#include "swf/swfHandlers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace swf
{
   class MovieDefinition;
   class MovieInstance;

   /// Reads the whole file at path into bytes; false when it cannot be opened.
   typedef bool (*FileOpener)(void* userData, const char* path, std::vector<uint8_t>& bytes);
   /// Receives the kit's messages (each ends with a newline).
   typedef void (*LogCallback)(bool error, const char* message);
   /// A movie asked for a "FSCommand:" URL: command is the text after the prefix.
   typedef void (*FsCommandCallback)(MovieInstance* movie, const char* command, const char* argument);
   /// A movie definition was read.
   typedef void (*MovieLoadedCallback)(void* userData);

   // The kit keeps one of each for the whole program; a host that goes away
   // calls forget_user_data and forget_handlers so nothing points at it.
   void register_file_opener_callback(FileOpener opener, void* userData);
   void register_log_callback(LogCallback callback);
   void register_fscommand_callback(FsCommandCallback callback);
   void register_movie_loaded_callback(MovieLoadedCallback callback, void* userData);
   void set_render_handler(render_handler* handler);
   void set_sound_handler(sound_handler* handler);
   render_handler* get_render_handler();
   sound_handler* get_sound_handler();
   /// Clears the opener and the loaded callback when they were registered with userData.
   void forget_user_data(void* userData);
   /// Clears whichever of the two is the kit's current handler.
   void forget_handlers(render_handler* render, sound_handler* sound);

   struct MovieInfo
   {
      int version = 0;   ///< 0 when the file cannot be read as SWF
      int width = 0;     ///< pixels
      int height = 0;
      float frameRate = 0;
      int frameCount = 0;   ///< as the header says (ffmpeg writes 0)
   };
   /// Reads only the header, through the file opener.
   MovieInfo get_movie_info(const char* path);

   /// Opens path through the file opener, reads the movie and its glyph cache
   /// (path + ".gsc", when it opens) and calls the movie-loaded callback.
   /// Null, with a message, when the file cannot be opened or read.
   std::shared_ptr<MovieDefinition> create_movie(const char* path);
   /// The same over bytes already in memory (no glyph cache, no loaded callback).
   std::shared_ptr<MovieDefinition> create_movie_from_bytes(const uint8_t* data, size_t size);

   /// A key (Windows virtual-key code) went down or up: buttons of the live
   /// movies with that key condition run their actions on the press.
   void notify_key_event(int key, bool down);

   /// Forgets every callback and handler (the host's global clean-up).
   void clear();

   /// While one lives, the kit's messages open with the movie's file name:
   /// "intro.swf: tag 2 runs past the end...". Scopes nest; an empty name
   /// (a movie read from memory) adds nothing.
   class LogSource
   {
   public:
      explicit LogSource(const std::string& name);
      ~LogSource();
      LogSource(const LogSource&) = delete;
      LogSource& operator=(const LogSource&) = delete;

   private:
      std::string mPrevious;
   };

   /// The kit's own messages, through the log callback (errors).
   void log_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
   void log_message(const char* format, ...) __attribute__((format(printf, 1, 2)));
}
