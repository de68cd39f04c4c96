// platformMessageBox.h -- modal message boxes, with a standard-error fallback when there is no display.
#pragma once

#include "platform/types.h"

namespace Platform
{
   /// Button sets (values as scripts name them).
   enum MessageBoxButtons
   {
      MBOk                 = 0,   ///< OK
      MBOkCancel           = 1,   ///< OK, Cancel
      MBRetryCancel        = 2,   ///< Retry, Cancel
      MBSaveDontSave       = 3,   ///< Yes, No
      MBSaveDontSaveCancel = 4,   ///< Yes, No, Cancel
   };

   enum MessageBoxIcons
   {
      MIWarning     = 0,
      MIInformation = 1,
      MIQuestion    = 2,
      MIStop        = 3,
   };

   /// Answers.  0 means no known answer.
   enum MessageBoxResult
   {
      MRNone     = 0,
      MROk       = 1,   ///< OK or Yes
      MRCancel   = 2,
      MRRetry    = 3,
      MRDontSave = 4,   ///< No
   };

   /// Shows a modal box and returns the answer.  The window layer installs
   /// one when a display exists; null removes it.
   typedef S32 (*MessageBoxHandler)(const char* title, const char* text, S32 buttons, S32 icon);
   void setMessageBoxHandler(MessageBoxHandler handler);
   MessageBoxHandler getMessageBoxHandler();

   /// The answer a box gets when nobody can answer it: what closing it would
   /// give.  Cancel where there is one, No for Yes/No, OK for a lone OK.
   S32 unattendedAnswer(S32 buttons);

   /// Shows the box through the installed handler.  Without one (no display)
   /// it writes "title: text" and a line break to standard error and returns
   /// unattendedAnswer(buttons) at once: it never waits for input.
   S32 showMessageBox(const char* title, const char* text, S32 buttons, S32 icon);

   /// The engine's three fixed boxes.  Titles are cut to 511 bytes and texts
   /// to 1023, at a character boundary, before they are shown.
   void showInfoBox(const char* title, const char* text);
   /// True for OK.
   bool askOkCancel(const char* title, const char* text);
   /// True for Retry.
   bool askRetryCancel(const char* title, const char* text);

   // ---- Script side (platformMessageBox_script.cpp) ----

   /// Defines the script globals $MROk 1, $MRCancel 2, $MRRetry 3 and
   /// $MRDontSave 4 (installed to run at platform start-up).
   void registerMessageBoxResults();
   /// The value of a button-set name ("Ok", "OkCancel", "RetryCancel",
   /// "SaveDontSave", "SaveDontSaveCancel") or an icon name ("Warning",
   /// "Information", "Question", "Stop"), ignoring case; 1 (OK/Cancel, the
   /// information icon) for null or an unknown name.
   S32 messageBoxButtonsByName(const char* name);
   S32 messageBoxIconByName(const char* name);
} // namespace Platform
