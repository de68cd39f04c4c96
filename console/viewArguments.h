// viewArguments.h -- the views form of an engine function: arguments handed over where they lie, a result shown where it lies.
//
// A call of an engine function goes through a text frame: every argument's
// text copied onto the text stack, the result copied into a return buffer
// and from there to where it goes.  A function whose work is reading its
// arguments (getWord, getWordCount) may also have a views form
// (ConsoleViewsForm): the interpreter then hands it each argument as it
// lies (a local's own text, or a number whose text is made only when the
// function reads it as text), and the function's result is a number, or a
// text it shows where it lies (a part of an argument, a literal, a text it
// built apart from the string stack), which the interpreter copies once,
// straight to where it goes.  The views form
// does exactly what the text form does with the texts the arguments would
// have pushed.
#pragma once

#include "platform/types.h"

namespace ViewCall
{
   /// The most arguments a views form takes.
   constexpr U32 MaxArgs = 4;

   /// Room for any argument's text the caller writes (a number's digits,
   /// a float's "%g").
   constexpr U32 ScratchSize = 16;

   /// One argument: a text (length bytes and a terminator, with the stamp
   /// naming its contents when it has one, see textLoans.h; 0 otherwise),
   /// or, when text is null, the "%d" text of number with its digits not
   /// written.  scratch: ScratchSize bytes of the caller's for the digits,
   /// alive until the call's result is delivered.
   struct Arg
   {
      const char* text;
      U32 length;
      S32 number;
      U64 stamp;
      char* scratch;
   };

   /// The result: a number, or a text (length bytes, not terminated) that
   /// stays where it lies until the call's result is delivered.  A form
   /// sets it through one of the setters below on every way out (it
   /// starts unset: the interpreter clears nothing per call).
   ///
   /// A form may instead leave the call to the text form (leaveToTextForm),
   /// for a rare case the text frame shows in ways the form cannot (a
   /// result past the string stack's limit, whose report counts the
   /// frame's bytes): the interpreter then pushes the frame and makes the
   /// call as any call.
   struct Result
   {
      enum Kind : U8
      {
         Text,
         Number,
         TextForm,
      };
      const char* text;
      U32 length;
      S32 number;
      Kind kind;
   };

   /// count: how many arguments the call passes (a function with optional
   /// arguments has one form for every count it takes).
   typedef void (*Callback)(const Arg* args, U32 count, Result& result);

   /// A function's views form: its callback, and bit n of counts set when
   /// a call of n arguments takes it (a count the function takes).
   struct Form
   {
      Callback callback;
      U32 counts;
   };

   /// Platform::atoi of a text; the digits of an argument's number
   /// written into its scratch (length gets their length).
   S32 readNumber(const char* text);
   const char* writeDigits(const Arg& arg, U32& length);

   /// An argument read as a whole number, as Platform::atoi reads its text.
   inline S32 numberOf(const Arg& arg) { return arg.text ? readNumber(arg.text) : arg.number; }

   /// An argument's text: its own, or a number's digits written into its
   /// scratch (so a result may show a part of it); length gets its length.
   inline const char* textOf(const Arg& arg, U32& length)
   {
      if (!arg.text)
         return writeDigits(arg, length);
      length = arg.length;
      return arg.text;
   }

   inline void setNumber(Result& result, S32 number)
   {
      result.kind = Result::Number;
      result.number = number;
   }
   inline void setText(Result& result, const char* text, U32 length)
   {
      result.kind = Result::Text;
      result.text = text;
      result.length = length;
   }
   inline void leaveToTextForm(Result& result) { result.kind = Result::TextForm; }
}
