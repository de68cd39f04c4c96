// scriptSave.h -- the saves script objects hold open, dropped when a stop cuts the scripts that write them.
#pragma once

/// A script object that holds a save open (a FileObject or FileStreamObject
/// open for writing, a ZipObject with an archive open for writing) is listed
/// here from the open to its close.  A stop of the scripts (a quit signal,
/// the loop budget, the string stack's limit) may cut a script in the middle
/// of a save, and closing it afterwards -- the object's deletion at shutdown
/// above all -- would put the half-written file in place of the last whole
/// one.  So at a stop every listed save is abandoned: its temporary file
/// goes, the file keeps what it held before, and one console line names it.
/// A close made before the stop keeps its meaning.
///
/// Main thread only.
class ScriptSave
{
public:
   /// Abandons every open save, each with one console line.  Installed as
   /// the console's hook for stopped runs (Con::setRunsStoppedHook); the
   /// frame calls it too when a quit signal stopped the scripts.
   static void abandonAll();
   /// How many saves are open (tests).
   static unsigned openCount();

protected:
   ScriptSave() = default;
   /// Unlists the object.
   virtual ~ScriptSave();
   ScriptSave(const ScriptSave&) = delete;
   ScriptSave& operator=(const ScriptSave&) = delete;

   /// The object holds a save open from now on (listing it twice is harmless).
   void saveOpened();
   /// It holds none any more (closed, or never opened).
   void saveClosed();

   /// The file the open save would write, for the message.
   virtual const char* savedFileName() const = 0;
   /// Ends the open save without putting it in place; the object then holds
   /// no save, and later writes through it do nothing.
   virtual void dropSave() = 0;

private:
   bool mListed = false;
};
