// openALBinding.cpp -- opens the OpenAL library with dlopen and fills the entry-point table, or resets it to stubs.
#include "platform/openALBinding.h"
#include "platform/log.h"

#include "platformSDL/loadedLibraries.h"

#include <string>

namespace
{
   /// The stubs of one entry type: every entry of a row points at
   /// `Stub<type>::result<value>` while unbound.
   template <typename Fn>
   struct Stub;

   template <typename R, typename... A>
   struct Stub<R (*)(A...)>
   {
      template <long Value>
      static R result(A...)
      {
         return R(Value);
      }
   };

   void* gLibrary = nullptr;
   std::string gLoadError;

   /// Set once the missing environment functions have been reported: each
   /// later start of the sound system finds the same library without them, and
   /// the game never calls them, so one report a run says all there is.
   bool gMissingEAXReported = false;

   /// dlsym's answer as the entry's pointer type (POSIX guarantees the cast).
   template <typename Fn>
   Fn asEntry(void* symbol)
   {
      return reinterpret_cast<Fn>(symbol);
   }
}

namespace OpenALBinding
{
#define OPENAL_DEFINE_ENTRY(ret, name, params, stubResult) \
   name##_fn name = &Stub<name##_fn>::result<long(stubResult)>;
   OPENAL_CORE_ENTRIES(OPENAL_DEFINE_ENTRY)
   OPENAL_EAX_ENTRIES(OPENAL_DEFINE_ENTRY)
#undef OPENAL_DEFINE_ENTRY

   void resetToStubs()
   {
#define OPENAL_RESET_ENTRY(ret, name, params, stubResult) name = &Stub<name##_fn>::result<long(stubResult)>;
      OPENAL_CORE_ENTRIES(OPENAL_RESET_ENTRY)
      OPENAL_EAX_ENTRIES(OPENAL_RESET_ENTRY)
#undef OPENAL_RESET_ENTRY
   }

   bool bindAL()
   {
      if (!gLibrary)
         return false;
      bool all = true;
      // A missing name leaves its entry empty; the caller resets the whole
      // table when anything was missing, so an empty entry is never called.
#define OPENAL_BIND_ENTRY(ret, name, params, stubResult)                \
      {                                                                 \
         void* symbol = dlsym(gLibrary, #name);                         \
         name = asEntry<name##_fn>(symbol);                             \
         if (!symbol)                                                   \
         {                                                              \
            Log::errorf(" Missing OpenAL function '%s'", #name);        \
            all = false;                                                \
         }                                                              \
      }
      OPENAL_CORE_ENTRIES(OPENAL_BIND_ENTRY)
#undef OPENAL_BIND_ENTRY
      return all;
   }

   bool bindEAX()
   {
      bool all = true;
#define OPENAL_BIND_EXTENSION(ret, name, params, stubResult)                    \
      {                                                                         \
         void* symbol = alGetProcAddress(#name);                                \
         if (symbol)                                                            \
            name = asEntry<name##_fn>(symbol);                                  \
         else                                                                   \
         {                                                                      \
            if (!gMissingEAXReported)                                           \
               Log::errorf(" Missing OpenAL Extension function '%s'", #name);   \
            all = false;                                                        \
         }                                                                      \
      }
      OPENAL_EAX_ENTRIES(OPENAL_BIND_EXTENSION)
#undef OPENAL_BIND_EXTENSION
      if (!all)
         gMissingEAXReported = true;
      return all;
   }

   bool load(const char* libraryName)
   {
      unload();
      gLoadError.clear();

      gLibrary = dlopen(libraryName, LibraryOpenFlags);
      if (!gLibrary)
      {
         const char* reason = dlerror();
         gLoadError = reason ? reason : libraryName;
         return false;
      }
      if (!bindAL())
      {
         unload();
         return false;
      }
      bindEAX();
      return true;
   }

   void unload()
   {
      if (gLibrary)
      {
         dlclose(gLibrary);
         gLibrary = nullptr;
      }
      resetToStubs();
   }

   bool isLoaded()
   {
      return gLibrary != nullptr;
   }

   const char* getLoadError()
   {
      return gLoadError.c_str();
   }
}

void emptyFunction()
{
}

S32 returnZero()
{
   return 0;
}
