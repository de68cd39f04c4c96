// swfActions.cpp -- the ActionScript interpreter and value conversions.
#include "swf/swfActions.h"

#include "swf/swfInstance.h"
#include "swf/swfKit.h"
#include "swf/swfReader.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace swf
{
   // Interprets ActionScript byte code against a movie and converts script values between number,
   // text and truth. A block of code enters through run or call, and both hand it to execute,
   // which reads one record at a time, works on a shared value stack and moves on by each record's
   // length or by a jump. Variable access looks in a call's locals first and then on the timeline
   // the movie resolves. Each script function call gets a fresh runner, but the movie's action
   // budget is shared and the call depth is passed down, so loops and recursion both end.
   FsCommandCallback fscommandCallback();

   // Lowers byte by byte. The cast to unsigned char is needed because tolower is undefined for
   // negative char values other than EOF. Locals are stored and looked up through this function,
   // so their names match in any case.
   std::string lowerName(std::string text)
   {
      for (char& c : text)
         c = char(std::tolower(static_cast<unsigned char>(c)));
      return text;
   }

   // Undefined and functions become NaN, while null and empty text become 0. Text must be a number
   // as a whole apart from surrounding white space: "12 " gives 12, "12a" gives NaN.
   double Value::toNumber() const
   {
      switch (type)
      {
      case Number:
      case Boolean:
         return number;
      case String:
      {
         if (text.empty())
            return 0;
         char* end = nullptr;
         const double d = std::strtod(text.c_str(), &end);
         // strtod skips leading space but not trailing space, so the rest is walked here before
         // testing that nothing else follows.
         while (end && *end && std::isspace(static_cast<unsigned char>(*end)))
            ++end;
         return end && *end == 0 ? d : NAN;
      }
      case Null:
         return 0;
      default:
         return NAN;
      }
   }

   // Whole numbers print without a decimal point or exponent, so 3.0 gives "3" and can be joined
   // into names and paths. Others use up to 15 significant digits, so 0.1 gives "0.1".
   std::string Value::toString() const
   {
      switch (type)
      {
      case Undefined:
         return "undefined";
      case Null:
         return "null";
      case Boolean:
         return number != 0 ? "true" : "false";
      case String:
         return text;
      case Function:
         return "[type Function]";
      case Number:
      {
         if (std::isnan(number))
            return "NaN";
         if (std::isinf(number))
            return number > 0 ? "Infinity" : "-Infinity";
         char buffer[64];
         // Below 1e15 a whole double prints exactly with "%.0f"; from there on the "%.15g" form
         // takes over and may use an exponent. Replacing zero by 0.0 turns negative zero into "0"
         // rather than "-0".
         if (number == std::floor(number) && std::fabs(number) < 1e15)
            std::snprintf(buffer, sizeof(buffer), "%.0f", number == 0 ? 0.0 : number);
         else
            std::snprintf(buffer, sizeof(buffer), "%.15g", number);
         return buffer;
      }
      }
      return "";
   }

   // Text is judged by its numeric value, not by being non-empty: "2" is true, while "0" and "abc"
   // (NaN) are both false.
   bool Value::toBool() const
   {
      switch (type)
      {
      case Boolean:
      case Number:
         return number != 0 && !std::isnan(number);
      case String:
         return !text.empty() && toNumber() != 0 && !std::isnan(toNumber());
      case Function:
         return true;
      default:
         return false;
      }
   }

   namespace
   {
      // Each script call nests call and execute on the native stack, so this limit also bounds
      // native stack use. Depths 0 to 31 may start a call; at 32 it is skipped.
      constexpr int MaxCallDepth = 32;
      // Pushes beyond this many values are dropped by execute.
      constexpr size_t MaxStack = 65536;
   }

   // Runs with no locals, so names defined by the block become timeline variables instead.
   void ActionRunner::run(const uint8_t* code, size_t size)
   {
      execute(code, size, nullptr);
   }

   // Binds arguments to lowercased parameter names. Missing arguments become undefined and extra
   // ones are dropped: two parameters called with one value leave the second undefined. A call
   // beyond the depth limit also returns undefined.
   Value ActionRunner::call(const ScriptFunction& function, const std::vector<Value>& arguments)
   {
      if (mDepth >= MaxCallDepth)
      {
         log_error("actions: calls nested too deep; call skipped\n");
         return Value();
      }
      std::map<std::string, Value> locals;
      for (size_t i = 0; i < function.parameters.size(); ++i)
         locals[lowerName(function.parameters[i])] = i < arguments.size() ? arguments[i] : Value();
      // The depth is raised only around the body, so calls made one after another do not add up,
      // while nested ones do.
      ++mDepth;
      const Value result = execute(function.code.data(), function.code.size(), &locals);
      --mDepth;
      return result;
   }

   // Looks up the whole path as a local name, then lets the movie split it into a timeline and a
   // name. An unresolved path or unknown name reads as undefined.
   Value ActionRunner::getVariable(const std::string& path, std::map<std::string, Value>* locals)
   {
      if (locals)
      {
         auto it = locals->find(lowerName(path));
         if (it != locals->end())
            return it->second;
      }
      std::string name;
      TimelineState* t = mMovie.resolveVariable(path, mTarget, name);
      if (!t)
         return Value();
      auto it = t->variables.find(name);
      // Stored variables are tested before the built-in names, so a script variable called
      // _totalframes hides the built-in value.
      if (it != t->variables.end())
         return it->second;
      // Frames are counted from 0 internally but from 1 in scripts, so the first frame reads as 1.
      if (name == "_currentframe")
         return Value::ofNumber(t->currentFrame + 1);
      if (name == "_totalframes")
         return Value::ofNumber(t->timeline->frameCount());
      return Value();
   }

   // Overwrites a local only if it already exists, and never creates one. Other names go to the
   // resolved timeline, and the value is dropped if the path resolves to none.
   void ActionRunner::setVariable(const std::string& path, const Value& value, std::map<std::string, Value>* locals)
   {
      if (locals)
      {
         auto it = locals->find(lowerName(path));
         if (it != locals->end())
         {
            it->second = value;
            return;
         }
      }
      std::string name;
      if (TimelineState* t = mMovie.resolveVariable(path, mTarget, name))
         t->variables[name] = value;
   }

   // Text after the prefix is the command and the target string is its argument: "FSCommand:quit"
   // hands "quit" to the host callback. The prefix matches in any case. Without a callback the
   // command is dropped, and other URLs are only logged.
   void ActionRunner::getUrl(const std::string& url, const std::string& target)
   {
      static const char prefix[] = "FSCommand:";
      // sizeof counts the terminating zero, hence the minus 1: the prefix is 10 characters long.
      if (url.size() >= sizeof(prefix) - 1 && strncasecmp(url.c_str(), prefix, sizeof(prefix) - 1) == 0)
      {
         if (FsCommandCallback callback = fscommandCallback())
            callback(&mMovie, url.c_str() + sizeof(prefix) - 1, target.c_str());
         return;
      }
      log_message("movie asks to open '%s'; ignored\n", url.c_str());
   }

   // Runs one block and returns the value of a return action, or undefined when it ends another
   // way. Null locals mean top-level code. Jumps and function bodies must stay within this block.
   Value ActionRunner::execute(const uint8_t* code, size_t size, std::map<std::string, Value>* locals)
   {
      // Kept for two uses: an empty target path goes back to it, and it is restored on both ways
      // out, so a target set in the block does not leak to the caller.
      TimelineState* const savedTarget = mTarget;
      // An empty stack yields undefined, so actions with too few operands still run.
      const auto pop = [this]() {
         if (mStack.empty())
            return Value();
         Value v = std::move(mStack.back());
         mStack.pop_back();
         return v;
      };
      const auto push = [this](Value v) {
         if (mStack.size() < MaxStack)
            mStack.push_back(std::move(v));
      };
      // Looked up anew at each use because a set target action may change mTarget during the run.
      // A null target means the root timeline.
      const auto timeline = [this]() -> TimelineState* { return mTarget ? mTarget : &mMovie.root(); };

      size_t pc = 0;
      while (pc < size)
      {
         // The budget belongs to the movie, so nested calls spend from the same count. Resetting
         // it to 0 keeps it from sinking further; the next action of an outer block takes it to -1
         // again and stops that block too.
         if (--mMovie.mActionBudget < 0)
         {
            mMovie.mActionBudget = 0;
            log_error("actions: run stopped after too many actions\n");
            break;
         }
         const uint8_t op = code[pc++];
         size_t length = 0;
         // Codes from 0x80 up carry a 16-bit length, low byte first; lower codes have no operand
         // bytes. Bytes 05 00 after the code mean 5 bytes of data.
         if (op >= 0x80)
         {
            if (pc + 2 > size)
               break;
            length = size_t(code[pc]) | size_t(code[pc + 1]) << 8;
            pc += 2;
            if (length > size - pc)
            {
               log_error("actions: record 0x%02X runs past its block\n", op);
               break;
            }
         }
         // The reader sees only this record's bytes, so a bad operand cannot read into the
         // following record. next marks the end of the record, where execution normally resumes
         // and from which jumps are measured.
         Reader in(code + pc, length);
         const size_t next = pc + length;
         switch (op)
         {
         case 0x00:   // end
            // Setting pc to size and continuing leaves the loop without reaching the step to next
            // at its end.
            pc = size;
            continue;
         case 0x04:   // next frame
            mMovie.gotoFrame(*timeline(), timeline()->currentFrame + 1);
            break;
         case 0x05:   // previous frame
            mMovie.gotoFrame(*timeline(), timeline()->currentFrame - 1);
            break;
         case 0x06:
            timeline()->playing = true;
            break;
         case 0x07:
            timeline()->playing = false;
            break;
         case 0x81:   // goto frame
            mMovie.gotoFrame(*timeline(), in.u16());
            break;
         case 0x8C:   // goto label
         {
            const auto& labels = timeline()->timeline->labels;
            auto it = labels.find(lowerName(in.string()));
            // An unknown label leaves the timeline where it is.
            if (it != labels.end())
               mMovie.gotoFrame(*timeline(), it->second);
            break;
         }
         case 0x83:   // get URL
         {
            const std::string url = in.string();
            const std::string target = in.string();
            getUrl(url, target);
            break;
         }
         case 0x9A:   // get URL 2
         {
            // The target was pushed last, so it comes off before the URL.
            const std::string target = pop().toString();
            const std::string url = pop().toString();
            getUrl(url, target);
            break;
         }
         case 0x8B:   // set target
         {
            const std::string path = in.string();
            // Paths are resolved from the block's starting target, not from the one set last, so
            // successive set target actions do not build on each other.
            mTarget = path.empty() ? savedTarget : mMovie.findTarget(path, savedTarget);
            break;
         }
         case 0x20:   // set target 2
         {
            const std::string path = pop().toString();
            mTarget = path.empty() ? savedTarget : mMovie.findTarget(path, savedTarget);
            break;
         }
         // Takes the frame from the stack as a label or a number. Only text that is not numeric is
         // looked up as a label, so "5" means frame number 5.
         case 0x9F:   // goto frame 2
         {
            const uint8_t flags = in.u8();
            // The bias is present in the record only when flag 2 is set.
            const int bias = (flags & 2) ? in.u16() : 0;
            const Value frame = pop();
            TimelineState* t = timeline();
            if (frame.type == Value::String && std::isnan(frame.toNumber()))
            {
               auto it = t->timeline->labels.find(lowerName(frame.text));
               if (it != t->timeline->labels.end())
                  mMovie.gotoFrame(*t, it->second);
            }
            else
               mMovie.gotoFrame(*t, int(frame.toNumber()) - 1 + bias);
            // Flag 1 chooses between playing and stopping, and it applies even when the label was
            // not found.
            t->playing = flags & 1;
            break;
         }
         // One record may hold several values, each a type byte followed by its data, so values
         // are read until the record is used up.
         case 0x96:   // push
            while (in.remaining() > 0 && !in.overrun())
            {
               const uint8_t type = in.u8();
               switch (type)
               {
               case 0:
                  push(Value::ofString(in.string()));
                  break;
               case 1:
                  push(Value::ofNumber(in.f32()));
                  break;
               case 2:
               {
                  Value v;
                  v.type = Value::Null;
                  push(v);
                  break;
               }
               case 3:
                  push(Value());
                  break;
               case 4:
                  // The register number must still be consumed to stay aligned with the next
                  // value, and undefined is pushed so the stack keeps the expected depth.
                  in.u8();   // registers are not kept
                  push(Value());
                  break;
               case 5:
                  push(Value::ofBool(in.u8() != 0));
                  break;
               case 6:
                  push(Value::ofNumber(in.f64()));
                  break;
               case 7:
                  push(Value::ofNumber(int32_t(in.u32())));
                  break;
               case 8:
               case 9:
               {
                  const size_t index = type == 8 ? in.u8() : in.u16();
                  // An index past the constant pool pushes undefined, again keeping the depth
                  // right.
                  push(index < mConstants.size() ? Value::ofString(mConstants[index]) : Value());
                  break;
               }
               default:
                  // The size of an unknown type's data cannot be told, so the rest of the record
                  // is given up.
                  in.skip(in.remaining());
                  break;
               }
            }
            break;
         case 0x17:
            pop();
            break;
         case 0x88:   // constant pool
         {
            // A new pool replaces the old one entirely. The overrun test ends the loop early when
            // the count claims more strings than the record holds.
            mConstants.clear();
            const int count = in.u16();
            for (int i = 0; i < count && !in.overrun(); ++i)
               mConstants.push_back(in.string());
            break;
         }
         case 0x1C:
            push(getVariable(pop().toString(), locals));
            break;
         case 0x1D:
         {
            // The value lies above the name, so it must be popped first.
            const Value value = pop();
            setVariable(pop().toString(), value, locals);
            break;
         }
         case 0x3C:   // define local
         {
            const Value value = pop();
            const std::string name = pop().toString();
            // Writes straight into the locals, creating the name if needed, unlike setVariable.
            // Top-level code has no locals and sets a timeline variable.
            if (locals)
               (*locals)[lowerName(name)] = value;
            else
               setVariable(name, value, nullptr);
            break;
         }
         case 0x41:   // declare local
         {
            const std::string name = pop().toString();
            // An existing local of that name is reset to undefined. At top level only the name is
            // popped.
            if (locals)
               (*locals)[lowerName(name)] = Value();
            break;
         }
         case 0x0A:
         case 0x0B:
         case 0x0C:
         case 0x0D:
         {
            // The right operand was pushed last and comes off first: pushing 7 then 2 and
            // subtracting gives 5. Division by zero follows floating-point rules and yields
            // infinity or NaN.
            const double b = pop().toNumber(), a = pop().toNumber();
            push(Value::ofNumber(op == 0x0A ? a + b : op == 0x0B ? a - b : op == 0x0C ? a * b : a / b));
            break;
         }
         case 0x3F:   // modulo
         {
            const double b = pop().toNumber(), a = pop().toNumber();
            // The result takes the sign of the dividend, so -7 modulo 3 is -1; a zero divisor
            // gives NaN.
            push(Value::ofNumber(std::fmod(a, b)));
            break;
         }
         case 0x47:   // add 2: texts join, numbers add
         {
            const Value b = pop(), a = pop();
            // One text operand is enough to join: "2" and 3 give "23" here, whereas action 0x0A
            // gives 5.
            if (a.type == Value::String || b.type == Value::String)
               push(Value::ofString(a.toString() + b.toString()));
            else
               push(Value::ofNumber(a.toNumber() + b.toNumber()));
            break;
         }
         case 0x0E:   // equals
         case 0x49:
         {
            const Value b = pop(), a = pop();
            bool equal;
            // The typed form 0x49 compares two texts as text, so "1" and "1.0" differ, while 0x0E
            // compares them as numbers and finds them equal.
            if (op == 0x49 && (a.type == Value::String && b.type == Value::String))
               equal = a.text == b.text;
            else if (op == 0x49 && (a.type == Value::Undefined || a.type == Value::Null ||
                                    b.type == Value::Undefined || b.type == Value::Null))
               equal = (a.type == Value::Undefined || a.type == Value::Null) ==
                       (b.type == Value::Undefined || b.type == Value::Null);
            else
               equal = a.toNumber() == b.toNumber();
            push(Value::ofBool(equal));
            break;
         }
         case 0x0F:   // less
         case 0x48:
         {
            const Value b = pop(), a = pop();
            // Two texts compare by character in the typed form: "10" is less than "9" here but not
            // under 0x0F.
            if (op == 0x48 && a.type == Value::String && b.type == Value::String)
               push(Value::ofBool(a.text < b.text));
            else
               push(Value::ofBool(a.toNumber() < b.toNumber()));
            break;
         }
         case 0x67:   // greater
         {
            const Value b = pop(), a = pop();
            push(Value::ofBool(a.toNumber() > b.toNumber()));
            break;
         }
         case 0x10:
         case 0x11:
         {
            // Both operands are popped before combining, so the stack drops by two whatever the
            // first one holds.
            const bool b = pop().toBool(), a = pop().toBool();
            push(Value::ofBool(op == 0x10 ? a && b : a || b));
            break;
         }
         case 0x12:
            push(Value::ofBool(!pop().toBool()));
            break;
         case 0x13:   // string equals
         {
            const std::string b = pop().toString(), a = pop().toString();
            push(Value::ofBool(a == b));
            break;
         }
         case 0x14:   // string length
            push(Value::ofNumber(double(pop().toString().size())));
            break;
         case 0x21:   // string add
         {
            const std::string b = pop().toString(), a = pop().toString();
            push(Value::ofString(a + b));
            break;
         }
         case 0x18:   // to integer
            // Rounds toward zero: -3.7 becomes -3.
            push(Value::ofNumber(std::trunc(pop().toNumber())));
            break;
         case 0x4C:   // duplicate
         {
            // On an empty stack this pushes undefined, so the depth still grows by one.
            const Value top = mStack.empty() ? Value() : mStack.back();
            push(top);
            break;
         }
         case 0x4D:   // swap
            if (mStack.size() >= 2)
               std::swap(mStack[mStack.size() - 1], mStack[mStack.size() - 2]);
            break;
         case 0x26:   // trace
            log_message("%s\n", pop().toString().c_str());
            break;
         case 0x99:   // jump
         case 0x9D:   // if
         {
            const int16_t offset = in.s16();
            // The test order matters: a plain jump must not pop a condition, since none was pushed
            // for it.
            if (op == 0x99 || pop().toBool())
            {
               // The signed offset counts from the end of this record: with next at 20, an offset
               // of -8 resumes at 12. A target equal to size is allowed and simply ends the block.
               const long target = long(next) + offset;
               if (target < 0 || size_t(target) > size)
               {
                  log_error("actions: jump outside its block\n");
                  pc = size;
                  continue;
               }
               pc = size_t(target);
               continue;
            }
            break;
         }
         // The record holds only the name, parameters and body size; the body itself follows the
         // record and is not covered by its length.
         case 0x9B:   // define function
         {
            auto function = std::make_shared<ScriptFunction>();
            const std::string name = in.string();
            const int count = in.u16();
            for (int i = 0; i < count && !in.overrun(); ++i)
               function->parameters.push_back(in.string());
            const uint16_t bodySize = in.u16();
            if (in.overrun() || bodySize > size - next)
            {
               log_error("actions: function '%s' runs past its block\n", name.c_str());
               pc = size;
               continue;
            }
            // The body is copied because the function may be called after this block's bytes are
            // gone.
            function->code.assign(code + next, code + next + bodySize);
            Value v;
            v.type = Value::Function;
            v.function = function;
            // An unnamed function is left on the stack as a value, for a later action to store.
            if (name.empty())
               push(v);
            else
               setVariable(name, v, locals);
            // Skips the body so that defining a function does not run it: a record ending at 40
            // with a 25-byte body resumes at 65.
            pc = next + bodySize;
            continue;
         }
         case 0x3D:   // call function
         {
            const std::string name = pop().toString();
            // The count is clamped to 0..256 before the cast; fmax turns NaN into 0.
            const int count = int(std::fmin(std::fmax(pop().toNumber(), 0.0), 256.0));
            std::vector<Value> arguments;
            for (int i = 0; i < count; ++i)
               arguments.push_back(pop());
            // Held by value, which shares ownership of the function and keeps its code alive even
            // if the body reassigns its own name.
            const Value f = getVariable(name, locals);
            if (f.type != Value::Function)
            {
               push(Value());
               break;
            }
            // A separate runner gives the callee its own stack, so it cannot pop the caller's
            // values. The depth is copied across, as a fresh runner would start again at 0.
            ActionRunner inner(mMovie, mTarget);
            inner.mDepth = mDepth;
            push(inner.call(*f.function, arguments));
            break;
         }
         case 0x3E:   // return
            mTarget = savedTarget;
            return pop();
         default:
            break;   // not understood: skipped by its length
         }
         pc = next;
      }
      mTarget = savedTarget;
      return Value();
   }
}
