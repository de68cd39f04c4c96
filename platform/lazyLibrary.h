// lazyLibrary.h -- a shared library opened on the first call of one of its functions, called through a table of entries.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <type_traits>

/// A library the program does not link: it is opened (with every function of
/// its table found) on the first call of any entry, from whichever thread
/// calls first; the others wait.  A program that never calls one never loads
/// the library nor its dependencies.
///
/// When the library cannot be opened, one error is printed and every entry
/// answers as the library answers a failure (see `failureAnswer`).
class LazyLibrary
{
public:
   /// Points every entry at `symbols` (in the order of the names).
   using Binder = void (*)(void* const* symbols);

   /// `what` names the library in messages ("SDL"), `consequence` says what
   /// the program goes without, `unavailable` is the text entries returning
   /// text answer.  All are literals; `names` lists `count` functions.
   constexpr LazyLibrary(const char* fileName, const char* what, const char* consequence, const char* unavailable,
                         const char* const* names, size_t count, Binder bind)
      : mFileName(fileName), mWhat(what), mConsequence(consequence), mUnavailable(unavailable), mNames(names),
        mCount(count), mBind(bind)
   {
   }

   /// Opens the library once; true when it is open with every function.  A
   /// failure is printed once and stays: later calls answer false at once.
   bool load()
   {
      std::call_once(mOnce, [this] {
         mTried.store(true, std::memory_order_release);
         open(mFileName);
      });
      return isLoaded();
   }
   /// True when the library is open, or has not failed yet and its file lies
   /// in a folder the dynamic loader searches (then it stays unopened: a
   /// file that is there but unusable fails at the first call instead).
   /// Otherwise opens it now, with its one message when that fails.
   bool isAvailable();
   /// True when the library is open and bound; never opens it.
   bool isLoaded() const { return mLoaded.load(std::memory_order_acquire); }

   /// Opens the library file `fileName` and, when it exports every function,
   /// points the table at it.  Otherwise prints one error naming the file
   /// (and the first missing function), closes it and returns false, the
   /// table left as it was.
   bool open(const char* fileName);

   /// What an entry returning R answers while the library is not there: -1
   /// for signed results (status codes and counts), the `unavailable` text
   /// for text, otherwise null, false or 0; nothing without a result.  (A
   /// function without a result is called only after one that succeeded.)
   template <typename R>
   R failureAnswer() const
   {
      if constexpr (std::is_same_v<R, const char*>)
         return mUnavailable;
      else if constexpr (std::is_integral_v<R> && std::is_signed_v<R>)
         return R(-1);
      else
         return R();
   }

private:
   const char* mFileName;
   const char* mWhat;
   const char* mConsequence;
   const char* mUnavailable;
   const char* const* mNames;
   size_t mCount;
   Binder mBind;
   std::once_flag mOnce;
   std::atomic<bool> mLoaded{false};
   std::atomic<bool> mTried{false};
};

/// One entry of a table: called like the function it stands for.  It starts
/// at `stub`; binding points it at the library's function.  Atomic because
/// the first call may come from any thread.
template <typename Function>
class LazyEntry;

template <typename R, typename... A>
class LazyEntry<R (*)(A...)>
{
public:
   using Function = R (*)(A...);
   constexpr explicit LazyEntry(Function stub) : mFunction(stub) {}
   R operator()(A... args) const { return mFunction.load(std::memory_order_acquire)(args...); }
   void bind(void* symbol) { mFunction.store(reinterpret_cast<Function>(symbol), std::memory_order_release); }

private:
   std::atomic<Function> mFunction;
};

/// The first value of every entry: loads `library`, then forwards to what
/// `entry` is bound to, or answers the failure.
template <typename Function>
struct LazyStub;

template <typename R, typename... A>
struct LazyStub<R (*)(A...)>
{
   template <LazyLibrary& library, LazyEntry<R (*)(A...)>& entry>
   static R call(A... args)
   {
      if (!library.load())
         return library.template failureAnswer<R>();
      return entry(args...);
   }
};

// A table over an X-macro list of function names (see sdlLibrary.h): entry
// `ombrastel<name>` stands for function `<name>`.  Its header declares the
// entries with OMBRASTEL_LAZY_DECLARE_ENTRY; its source file defines
// OMBRASTEL_LAZY_LIBRARY as the library's name, then the library and the
// entries with OMBRASTEL_DEFINE_LAZY_LIBRARY (the library's arguments
// after the list), and undefines OMBRASTEL_LAZY_LIBRARY again.  The name
// list and the binder are named after the library, so that several tables
// may share a translation unit (a unity build).  Entries are
// constant-initialised: usable before any constructor runs.
#define OMBRASTEL_LAZY_PASTE_TOKENS(a, b) a##b
#define OMBRASTEL_LAZY_PASTE(a, b) OMBRASTEL_LAZY_PASTE_TOKENS(a, b)
#define OMBRASTEL_LAZY_DECLARE_ENTRY(name) extern LazyEntry<decltype(&::name)> ombrastel##name;
#define OMBRASTEL_LAZY_NAME(name) #name,
#define OMBRASTEL_LAZY_BIND_ENTRY(name) ombrastel##name.bind(symbols[next++]);
#define OMBRASTEL_LAZY_DEFINE_ENTRY(name)                           \
   LazyEntry<decltype(ombrastel##name)::Function> ombrastel##name{ \
      &LazyStub<decltype(ombrastel##name)::Function>::call<OMBRASTEL_LAZY_LIBRARY, ombrastel##name>};
#define OMBRASTEL_DEFINE_LAZY_LIBRARY(LIST, fileName, what, consequence, unavailable)                       \
   namespace                                                                                              \
   {                                                                                                      \
      const char* const OMBRASTEL_LAZY_PASTE(OMBRASTEL_LAZY_LIBRARY, Names)[] = {LIST(OMBRASTEL_LAZY_NAME)}; \
      void OMBRASTEL_LAZY_PASTE(OMBRASTEL_LAZY_LIBRARY, Bind)(void* const* symbols)                        \
      {                                                                                                   \
         size_t next = 0;                                                                                 \
         LIST(OMBRASTEL_LAZY_BIND_ENTRY)                                                                  \
      }                                                                                                   \
   }                                                                                                      \
   LazyLibrary OMBRASTEL_LAZY_LIBRARY(fileName, what, consequence, unavailable,                           \
                                      OMBRASTEL_LAZY_PASTE(OMBRASTEL_LAZY_LIBRARY, Names),                \
                                      sizeof(OMBRASTEL_LAZY_PASTE(OMBRASTEL_LAZY_LIBRARY, Names)) /       \
                                         sizeof(OMBRASTEL_LAZY_PASTE(OMBRASTEL_LAZY_LIBRARY, Names)[0]),  \
                                      &OMBRASTEL_LAZY_PASTE(OMBRASTEL_LAZY_LIBRARY, Bind));               \
   LIST(OMBRASTEL_LAZY_DEFINE_ENTRY)
