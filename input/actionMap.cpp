// actionMap.cpp -- action maps: parsing event texts, binding, the value transform, dispatch and the input map file.
#include "input/actionMap.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/language/numberText.h"
#include "console/language/scriptScanner.h"
#include "console/objects/simGroup.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "core/fileStream.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "platform/inputCodes.h"
#include "platform/platformString.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns input events into script calls. Event texts such as "shift-ctrl s" are parsed into
// modifier bits and a code, and a map stores its bindings under those for each device.
// processAction finds the binding for a press or a move, transforms the value and calls the
// function or evaluates the command. A press also leaves a pending release in one list shared by
// all maps; a break is answered from that list and not from the bindings, so it reaches what the
// press called even after a rebind. A map can also be written out as script that recreates it.
IMPLEMENT_CONOBJECT(ActionMap);

namespace
{
   /// One pending release: what the make called, so the break calls it too.
   struct PendingRelease
   {
      U32 deviceType = 0;
      U32 deviceInst = 0;
      U32 action = 0;
      SimObjectPtr<SimObject> object;
      // Non-zero when the binding had an object. It outlives the object, so the release can tell
      // "object gone" from "never had one".
      SimObjectId objectId = 0;
      StringTableEntry consoleFunction = "";
      bool hasBreakCommand = false;
      std::string breakCommand;
      // The transform settings are copied too, so the release value is shaped as the press value
      // was, even if the binding has changed since.
      U32 flags = 0;
      F32 deadZoneBegin = 0.0f;
      F32 deadZoneEnd = 0.0f;
      F32 scaleFactor = 1.0f;
   };

   // One list serves every map, so a release is found whichever map is asked about the break. It
   // is created on first use.
   std::vector<PendingRelease>& pendingReleases()
   {
      static std::vector<PendingRelease> list;
      return list;
   }

   bool inKeyTextRange(U32 c)
   {
      // The blank, 0x20, lies outside the range; in event texts it only separates words.
      return (c >= 0x21 && c <= 0x7E) || (c >= 0x91 && c <= 0x92) || (c >= 0xA0 && c <= 0xFF);
   }

   // The steps run in a fixed order: range and inversion, then scale, then dead zone. Changing the
   // order changes results for existing bindings.
   F32 transformValue(F32 value, U32 flags, F32 begin, F32 end, F32 scale, U8 action, U32 deviceType)
   {
      if (action == InputActionMake || action == InputActionBreak)
      {
         if (flags & ActionMap::Ranged)
         {
            // Maps 0..1 to -1..1, so a press of 1 stays 1 and a release of 0 becomes -1. Inversion
            // then swaps the two ends.
            value = 2.0f * value - 1.0f;
            if (flags & ActionMap::Inverted)
               value = -value;
         }
         else if (flags & ActionMap::Inverted)
            value = 1.0f - value;
      }
      else if (action == InputActionMove && (flags & ActionMap::Inverted))
         value = -value;
      // Scaling comes before the dead zone, so the zone is measured in scaled units: 0.1 with
      // scale 10 is compared as 1 and falls outside a zone of -0.2 to 0.2.
      if (flags & ActionMap::HasScale)
         value *= scale;
      // Mouse moves skip the dead zone even when the binding has one; its limits apply to buttons,
      // keys and the moves of other devices.
      bool deadZoneApplies = action != InputActionMove || deviceType != MouseDeviceType;
      if ((flags & ActionMap::HasDeadZone) && deadZoneApplies && value >= begin && value <= end)
         value = 0.0f;
      return value;
   }

   /// Calls a bound function with the value: on the object when one is bound
   /// (nothing when it is gone), else as a global function.
   void callFunction(StringTableEntry function, bool hasObject, SimObject* object, F32 value)
   {
      if (!function || !function[0])
         return;
      const char* argument = Con::getFloatArg(value);
      // The flag is separate from the pointer so that a vanished object ends the call here instead
      // of turning it into a call of a global function with the same name.
      if (hasObject)
      {
         if (object)
            Con::executefOnObject(object, 2, function, argument);
         return;
      }
      Con::executef(2, function, argument);
   }
}

ActionMap::ActionMap() {}

bool ActionMap::onAdd()
{
   if (!Parent::onAdd())
      return false;
   if (SimGroup* group = Sim::getActionMapGroup())
      group->addObject(this);
   return true;
}

// ---- Text forms ------------------------------------------------------------------------------

U32 ActionMap::normalizeModifiers(U32 modifiers)
{
   // Any bit of a modifier's mask sets the whole mask and all other bits are dropped, so two
   // normalised values can be compared with ==.
   U32 result = 0;
   if (modifiers & SI_SHIFT)
      result |= SI_SHIFT;
   if (modifiers & SI_CTRL)
      result |= SI_CTRL;
   if (modifiers & SI_ALT)
      result |= SI_ALT;
   if (modifiers & SI_MAC_OPT)
      result |= SI_MAC_OPT;
   return result;
}

bool ActionMap::getDeviceTypeAndInstance(const char* deviceName, U32& deviceType, U32& deviceInstance)
{
   static const struct
   {
      const char* name;
      U32 type;
   } kDevices[] = {{"keyboard", KeyboardDeviceType}, {"mouse", MouseDeviceType}, {"joystick", JoystickDeviceType}};
   if (!deviceName)
      return false;
   for (const auto& device : kDevices)
   {
      size_t length = std::strlen(device.name);
      // Only the start of the name is compared; what follows is read as the instance number.
      if (Platform::strnicmp(deviceName, device.name, length) == 0)
      {
         const char* rest = deviceName + length;
         // "joystick2" gives instance 2 and plain "joystick" gives 0, as does a negative number.
         S32 instance = rest[0] ? std::atoi(rest) : 0;
         deviceType = device.type;
         deviceInstance = instance < 0 ? 0 : U32(instance);
         return true;
      }
   }
   return false;
}

bool ActionMap::getDeviceName(U32 deviceType, U32 deviceInstance, char* buffer, U32 size)
{
   switch (deviceType)
   {
      case MouseDeviceType: std::snprintf(buffer, size, "mouse%u", deviceInstance); return true;
      case KeyboardDeviceType: std::snprintf(buffer, size, "keyboard"); return true;
      case JoystickDeviceType: std::snprintf(buffer, size, "joystick%u", deviceInstance); return true;
      default:
         Con::errorf("ActionMap::getDeviceName: unknown device type specified, %u (inst: %u)", deviceType,
                     deviceInstance);
         return false;
   }
}

const char* ActionMap::getModifierString(U32 modifiers)
{
   // Indexed by four bits: shift 1, ctrl 2, alt 4, opt 8. Shift with alt is 5, "shift-alt ". From
   // 12 up alt is spelled "cmd", which createEventDescriptor reads as alt too. Each prefix but the
   // empty one ends in the blank that separates it from the key.
   static const char* const kPrefixes[16] = {
      "",     "shift ",     "ctrl ",     "shift-ctrl ",     "alt ",     "shift-alt ",     "ctrl-alt ",     "shift-ctrl-alt ",
      "opt ", "shift-opt ", "ctrl-opt ", "shift-ctrl-opt ", "cmd-opt ", "cmd-shift-opt ", "cmd-ctrl-opt ", "cmd-shift-ctrl-opt ",
   };
   U32 normal = normalizeModifiers(modifiers);
   U32 index = ((normal & SI_SHIFT) ? 1 : 0) | ((normal & SI_CTRL) ? 2 : 0) | ((normal & SI_ALT) ? 4 : 0) |
               ((normal & SI_MAC_OPT) ? 8 : 0);
   return kPrefixes[index];
}

bool ActionMap::createEventDescriptor(const char* eventText, EventDescriptor* descriptor)
{
   if (!eventText || !descriptor)
      return false;
   char copy[256];
   // Parsing overwrites separators with NULs, so it works on a copy. Text beyond 255 characters is
   // cut.
   Platform::strcpyCut(copy, sizeof(copy), eventText);

   descriptor->flags = 0;
   // Modifier words come before the last blank, joined by "-" or by blanks, in
   // any order: "shift-ctrl s", "ctrl shift s" and "shift ctrl s" are one event.
   char* key = copy;
   // Each pass peels off the piece before the next blank, and whatever remains after the last
   // blank is the key. For "shift-ctrl s" the only piece is "shift-ctrl" and the key is "s".
   while (char* blank = std::strchr(key, ' '))
   {
      *blank = 0;
      char* word = key;
      key = blank + 1;
      while (word)
      {
         // Dashes are split only in the pieces before a blank, so the '-' key itself survives in
         // "ctrl -". A word that is no modifier is ignored.
         char* dash = std::strchr(word, '-');
         if (dash)
            *dash = 0;
         if (Platform::stricmp(word, "shift") == 0)
            descriptor->flags |= SI_SHIFT;
         else if (Platform::stricmp(word, "ctrl") == 0)
            descriptor->flags |= SI_CTRL;
         else if (Platform::stricmp(word, "alt") == 0 || Platform::stricmp(word, "cmd") == 0)
            descriptor->flags |= SI_ALT;
         else if (Platform::stricmp(word, "opt") == 0)
            descriptor->flags |= SI_MAC_OPT;
         word = dash ? dash + 1 : nullptr;
      }
   }

   size_t length = std::strlen(key);
   // An empty text or one ending in a blank has no key.
   if (length == 0)
      return false;
   if (length == 1)
   {
      U32 c = U8(key[0]);
      if (!inKeyTextRange(c))
         return false;
      U32 code = Platform::characterToKeyCode(U16(c));
      // A code below KEY_0 means the platform gave no usable key for the character, so letters and
      // digits get a computed code: 'a' and 'A' both give 97 - 64 = 33, and '0' gives 48 - 25 =
      // 23. Other characters are refused.
      if (code < KEY_0)
      {
         if (c < 0x80 && std::isalpha(int(c)))
            code = U32(std::tolower(int(c))) - 64;
         else if (c >= '0' && c <= '9')
            code = c - 25;
         else
            return false;
      }
      descriptor->eventType = SI_KEY;
      descriptor->eventCode = U16(code);
      return true;
   }

   for (const PunctuationEntry* row = Platform::punctuationTable(); row->name; row++)
      if (Platform::stricmp(row->name, key) == 0)
      {
         U32 code = Platform::characterToKeyCode(row->character);
         if (code >= KEY_0)
         {
            descriptor->eventType = SI_KEY;
            descriptor->eventCode = U16(code);
            return true;
         }
         // A punctuation name without a usable key code is still tried as a key name below.
         break;
      }

   if (const KeyNameEntry* row = Platform::findKeyName(key))
   {
      // The table row supplies the type as well, so named inputs need not be of type SI_KEY.
      descriptor->eventType = U8(row->type);
      descriptor->eventCode = U16(row->code);
      return true;
   }
   return false;
}

// Tries the platform's character first, then the computed letter and digit codes, then the key
// name table. The buffer is written only on success.
bool ActionMap::getKeyString(U32 action, char* buffer, U32 size)
{
   U32 c = Platform::keyCodeToCharacter(action, CharPlain);
   if (c && inKeyTextRange(c))
   {
      // Punctuation is given by its table name instead of the bare character;
      // createEventDescriptor looks names up in the same table.
      for (const PunctuationEntry* row = Platform::punctuationTable(); row->name; row++)
         if (row->character == c)
         {
            std::snprintf(buffer, size, "%s", row->name);
            return true;
         }
      std::snprintf(buffer, size, "%c", char(c));
      return true;
   }
   // Undoes the computed codes of createEventDescriptor: 33 + 64 is 97, 'a'. The digits below work
   // the same way, 23 + 25 being 48, '0'.
   if (action >= KEY_A && action <= KEY_Z)
   {
      std::snprintf(buffer, size, "%c", char(action + 64));
      return true;
   }
   if (action >= KEY_0 && action <= KEY_0 + 9)
   {
      std::snprintf(buffer, size, "%c", char(action + 25));
      return true;
   }
   if (const KeyNameEntry* row = Platform::findKeyCode(action))
   {
      std::snprintf(buffer, size, "%s", row->name);
      return true;
   }
   Con::errorf("ActionMap::getKeyString: no string for action %u", action);
   return false;
}

// Joins the modifier prefix and key text into a form that createEventDescriptor can parse, for
// example "shift-ctrl " and "s". The result is "" for a null event or a key without a text.
const char* ActionMap::buildActionString(const InputEvent* event)
{
   char key[64];
   if (!event || !getKeyString(event->objInst, key, sizeof(key)))
      return "";
   const char* prefix = getModifierString(event->modifier);
   U32 size = U32(std::strlen(prefix) + std::strlen(key) + 1);
   char* text = Con::allocReturnBuffer(size);
   std::snprintf(text, size, "%s%s", prefix, key);
   return text;
}

// ---- Bindings ------------------------------------------------------------------------------------

ActionMap::DeviceBindings* ActionMap::findDevice(U32 type, U32 instance)
{
   for (DeviceBindings& device : mDeviceMaps)
      if (device.deviceType == type && device.deviceInst == instance)
         return &device;
   return nullptr;
}

// Matches the modifiers exactly; falling back to the unmodified binding is left to processAction.
const ActionMap::Binding* ActionMap::findBinding(U32 type, U32 instance, U32 modifiers, U32 code)
{
   DeviceBindings* device = findDevice(type, instance);
   if (!device)
      return nullptr;
   U32 normal = normalizeModifiers(modifiers);
   for (const Binding& binding : device->bindings)
   {
      // An any-key binding takes every code from 0x21 to 0x7E. The first match in list order wins,
      // so one made earlier hides a specific key bound after it.
      if (binding.action == KEY_ANYKEY && binding.modifiers == normal && code >= 0x21 && code <= 0x7E)
         return &binding;
      if (binding.modifiers == normal && binding.action == code)
         return &binding;
   }
   return nullptr;
}

// Expects modifiers in normalised form, as createEventDescriptor produces them, because
// findBinding compares against normalised bits.
ActionMap::Binding* ActionMap::getOrCreateBinding(U32 type, U32 instance, U32 modifiers, U32 code, SimObject* object)
{
   DeviceBindings* device = findDevice(type, instance);
   if (!device)
   {
      mDeviceMaps.emplace_back();
      device = &mDeviceMaps.back();
      device->deviceType = type;
      device->deviceInst = instance;
   }
   // Without an object, the first binding of the event is reused whatever object it had. With one,
   // only a binding to that same object matches, so an event can hold several entries, of which
   // findBinding returns the earliest.
   for (Binding& binding : device->bindings)
      if (binding.modifiers == modifiers && binding.action == code && (!object || binding.object == object))
         return &binding;
   device->bindings.emplace_back();
   Binding& binding = device->bindings.back();
   binding.modifiers = modifiers;
   binding.action = code;
   return &binding;
}

// Used by the query methods. Unlike findBinding it gives KEY_ANYKEY no special meaning, so a query
// finds only the event that was bound.
ActionMap::Binding* ActionMap::findExact(const char* device, const char* action)
{
   U32 type, instance;
   EventDescriptor descriptor;
   if (!getDeviceTypeAndInstance(device, type, instance) || !createEventDescriptor(action, &descriptor))
      return nullptr;
   DeviceBindings* list = findDevice(type, instance);
   if (!list)
      return nullptr;
   for (Binding& binding : list->bindings)
      if (binding.modifiers == descriptor.flags && binding.action == descriptor.eventCode)
         return &binding;
   return nullptr;
}

bool ActionMap::processBind(S32 argc, const char** argv, SimObject* object)
{
   // argv: method, object id, device, event, [flags, [dead zone], [scale]], function[, bound object]
   S32 count = argc - 2 - (object ? 1 : 0);
   // The count covers the arguments from the device up to the function. A plain bind has argc 5
   // and count 3, so the function is argv[4].
   const char* device = argv[2];
   const char* event = argv[3];
   U32 type, instance;
   if (!getDeviceTypeAndInstance(device, type, instance))
   {
      Con::printf("processBind: unknown device: %s", device);
      return false;
   }
   EventDescriptor descriptor;
   if (!createEventDescriptor(event, &descriptor))
   {
      Con::printf("Could not create a description for binding: %s", event);
      return false;
   }

   U32 flags = 0;
   F32 deadZoneBegin = 0.0f, deadZoneEnd = 0.0f, scale = 1.0f;
   S32 next = 4;
   if (count > 3)
   {
      // Letters may come in either case and any order, and unknown ones are skipped.
      for (const char* f = argv[next++]; *f; f++)
         switch (*f)
         {
            case 'D': case 'd': flags |= HasDeadZone; break;
            case 'I': case 'i': flags |= Inverted; break;
            case 'S': case 's': flags |= HasScale; break;
            case 'R': case 'r': flags |= Ranged; break;
            default: break;
         }
      // The dead zone argument always precedes the scale, whatever the order of the flag letters.
      if ((flags & HasDeadZone) && next < 2 + count)
         std::sscanf(argv[next++], "%g %g", &deadZoneBegin, &deadZoneEnd);
      if ((flags & HasScale) && next < 2 + count)
         scale = F32(std::atof(argv[next++]));
   }
   // The function must be the last argument counted. With flags "SD", a zone and a scale, count is
   // 6 and next is 7, which equals 2 + 6 - 1. With "D" but no zone, the function is taken as the
   // zone, next is 6 instead of 5, and the bind is refused.
   if (next != 2 + count - 1)
   {
      Con::printf("Improperly specified bind for key: %s", event);
      return false;
   }

   // A press calls the command by its name alone, so "Ship::fire" is looked up as a global function
   // of that whole name and never found: say so now rather than at every press.  The binding is kept.
   const char* command = argv[next];
   if (std::strstr(command, "::"))
   {
      if (object)
         Con::warnf("ActionMap::bindObj - the command must be a method name without a namespace: '%s' is "
                    "called on the object by that whole name and is never found.",
                    command);
      else
         Con::warnf("ActionMap::bind - the command must be a global function name: '%s' names a function of a "
                    "namespace, so every press would print '%s: Unknown command.'. Bind a global function that "
                    "calls it.",
                    command, command);
   }

   // The map is touched only after every check has passed, so a refused bind leaves the old
   // binding intact.
   Binding* binding = getOrCreateBinding(type, instance, descriptor.flags, descriptor.eventCode, object);
   // The entry may be a reused one, perhaps from processBindCmd, so every setting is overwritten
   // and its commands are cleared.
   binding->flags = flags;
   binding->deadZoneBegin = deadZoneBegin;
   binding->deadZoneEnd = deadZoneEnd;
   binding->scaleFactor = scale;
   binding->object = object;
   binding->objectId = object ? object->getId() : 0;
   binding->consoleFunction = StringTable::insert(command);
   binding->makeCommand.clear();
   binding->breakCommand.clear();
   return true;
}

bool ActionMap::processBindCmd(const char* device, const char* event, const char* makeCmd, const char* breakCmd)
{
   U32 type, instance;
   if (!getDeviceTypeAndInstance(device, type, instance))
   {
      Con::printf("processBindCmd: unknown device: %s", device);
      return false;
   }
   EventDescriptor descriptor;
   if (!createEventDescriptor(event, &descriptor))
   {
      Con::printf("Could not create a description for binding: %s", event);
      return false;
   }
   U32 code = descriptor.eventCode;
   // Move events call only a bound function and have no press or release, so make and break
   // commands cannot serve them.
   if (code == SI_XPOV || code == SI_YPOV || (code >= SI_XAXIS && code <= SI_YPOV2))
   {
      Con::warnf("ActionMap::processBindCmd - Cannot use 'bindCmd' with a move event type. Use 'bind' instead.");
      return false;
   }
   Binding* binding = getOrCreateBinding(type, instance, descriptor.flags, code, nullptr);
   // Plain assignment also removes any scale, range, inversion or dead zone flag left by an
   // earlier bind.
   binding->flags = BindCmd;
   binding->deadZoneBegin = binding->deadZoneEnd = 0.0f;
   binding->scaleFactor = 1.0f;
   binding->object = nullptr;
   binding->objectId = 0;
   // Must be an empty string, not null: dispatch reads its first character to choose between
   // function and command.
   binding->consoleFunction = "";
   binding->makeCommand = makeCmd ? makeCmd : "";
   binding->breakCommand = breakCmd ? breakCmd : "";
   return true;
}

// Removes every binding of the event, or only those of the given object, and answers whether there
// were any. Pending releases are left alone, so a key held during the unbind still gets its
// release call.
bool ActionMap::processUnbind(const char* device, const char* event, SimObject* object)
{
   U32 type, instance;
   EventDescriptor descriptor;
   if (!getDeviceTypeAndInstance(device, type, instance) || !createEventDescriptor(event, &descriptor))
      return false;
   DeviceBindings* list = findDevice(type, instance);
   if (!list)
      return false;
   U32 normal = normalizeModifiers(descriptor.flags);
   bool removed = false;
   // Walks backwards because erasing shifts only later entries, which have already been checked.
   for (size_t i = list->bindings.size(); i-- > 0;)
   {
      const Binding& binding = list->bindings[i];
      if (binding.modifiers == normal && binding.action == descriptor.eventCode && (!object || binding.object == object))
      {
         list->bindings.erase(list->bindings.begin() + std::ptrdiff_t(i));
         removed = true;
      }
   }
   return removed;
}

// ---- Queries ---------------------------------------------------------------------------------------

const char* ActionMap::getBinding(const char* command)
{
   std::string result;
   for (const DeviceBindings& device : mDeviceMaps)
      for (const Binding& binding : device.bindings)
      {
         // The name is compared without case. Bindings made from commands have no function name to
         // match.
         if ((binding.flags & BindCmd) || Platform::stricmp(binding.consoleFunction, command) != 0)
            continue;
         char name[32], key[64], piece[256];
         if (!getDeviceName(device.deviceType, device.deviceInst, name, sizeof(name)) ||
             !getKeyString(binding.action, key, sizeof(key)))
            continue;
         // Each match is a device and event pair, such as "keyboard", a tab, then "shift-ctrl s".
         // Further pairs follow after another tab.
         std::snprintf(piece, sizeof(piece), "%s\t%s%s", name, getModifierString(binding.modifiers), key);
         // A pair is added whole or not at all, which keeps the result within 1023 characters. The
         // break ends only this device's bindings; the next device is still tried.
         if (result.size() + std::strlen(piece) + 1 > 1023)
            break;
         if (!result.empty())
            result += '\t';
         result += piece;
      }
   return Con::copyToReturnBuffer(result.c_str());
}

const char* ActionMap::getCommand(const char* device, const char* action)
{
   const Binding* binding = findExact(device, action);
   if (!binding)
      return "";
   if (!(binding->flags & BindCmd))
      return binding->consoleFunction;
   // A command binding answers both texts with a tab between them, and the tab is there even when
   // one is empty.
   std::string text = binding->makeCommand + "\t" + binding->breakCommand;
   return Con::copyToReturnBuffer(text.c_str());
}

bool ActionMap::isInverted(const char* device, const char* action)
{
   if (const Binding* binding = findExact(device, action))
      return (binding->flags & Inverted) != 0;
   Con::errorf("The input event specified by %s %s is not in this action map!", device, action);
   return false;
}

F32 ActionMap::getScale(const char* device, const char* action)
{
   if (const Binding* binding = findExact(device, action))
      return (binding->flags & HasScale) ? binding->scaleFactor : 1.0f;
   Con::errorf("The input event specified by %s %s is not in this action map!", device, action);
   return 1.0f;
}

const char* ActionMap::getDeadZone(const char* device, const char* action)
{
   const Binding* binding = findExact(device, action);
   if (!binding)
   {
      Con::errorf("The input event specified by %s %s is not in this action map!", device, action);
      return "";
   }
   // "0 0" means bound without a dead zone, while "" means not bound at all.
   if (!(binding->flags & HasDeadZone))
      return "0 0";
   return Con::floatsResult({ binding->deadZoneBegin, binding->deadZoneEnd });
}

// ---- The input map file ------------------------------------------------------------------------

bool ActionMap::buildBindingLine(const DeviceBindings& device, const Binding& binding, bool escape, std::string& line)
{
   char name[32], key[64];
   if (!getDeviceName(device.deviceType, device.deviceInst, name, sizeof(name)) ||
       !getKeyString(binding.action, key, sizeof(key)))
      return false;
   // A map without a name is addressed by its object id.
   const char* mapName = getName() && getName()[0] ? getName() : getIdString();
   bool command = (binding.flags & BindCmd) != 0;

   char buffer[1024];
   std::snprintf(buffer, sizeof(buffer), "%s.%s(%s, \"%s%s\"", mapName, command ? "bindCmd" : "bind", name,
                 getModifierString(binding.modifiers), key);
   // Assignment discards the previous text, so callers can pass the same string for binding after
   // binding.
   line = buffer;
   // The arguments from here on must follow the order processBind reads: flags, dead zone, scale,
   // function. Without flags the list is left out and the function comes third.
   if (binding.flags & 0x0F)
   {
      line += ", ";
      if (binding.flags & HasScale)
         line += 'S';
      if (binding.flags & Ranged)
         line += 'R';
      if (binding.flags & HasDeadZone)
         line += 'D';
      if (binding.flags & Inverted)
         line += 'I';
   }
   if (binding.flags & HasDeadZone)
   {
      const F64 zone[2] = { binding.deadZoneBegin, binding.deadZoneEnd };
      scriptFormatFloats(buffer, sizeof(buffer), zone, 2);
      line += ", \"";
      line += buffer;
      line += '"';
   }
   if (binding.flags & HasScale)
   {
      scriptFormatFloat(buffer, sizeof(buffer), binding.scaleFactor);
      line += ", ";
      line += buffer;
   }
   if (command)
   {
      for (const std::string* text : {&binding.makeCommand, &binding.breakCommand})
      {
         line += ", \"";
         if (escape)
         {
            // Leaves room for four output characters for each input character, plus the
            // terminator.
            std::vector<char> escaped(text->size() * 4 + 1);
            Con::expandEscape(escaped.data(), text->c_str());
            line += escaped.data();
         }
         else
            line += *text;
         line += '"';
      }
   }
   else
   {
      line += ", ";
      line += binding.consoleFunction;
   }
   line += ");";
   return true;
}

void ActionMap::writeMap(const char* fileName, bool append)
{
   // Without a file name the bindings go to the console, with commands unescaped and without the
   // lines that recreate the map.
   if (!fileName || !fileName[0])
   {
      std::string line;
      for (const DeviceBindings& device : mDeviceMaps)
         for (const Binding& binding : device.bindings)
            if (buildBindingLine(device, binding, false, line))
               Con::printf("%s", line.c_str());
      return;
   }

   char path[1024];
   if (!Con::resolveScriptPath(path, sizeof(path), fileName))
      return;
   FileStream stream;
   FileStream::AccessMode mode = append ? FileStream::WriteAppend : FileStream::Write;
   if (!ResourceManager::openSave(stream, path, mode))
   {
      Con::errorf("Unable to open file '%s' for writing.", path);
      return;
   }

   std::string text;
   // The heading is left out when appending, so several maps can follow one another in a file.
   if (!append)
      text += "// Corvex Input Map File\n";
   const char* mapName = getName() && getName()[0] ? getName() : getIdString();
   char head[1024];
   // Running the file first deletes a map of the same name, so the saved bindings replace the old
   // ones instead of adding to them.
   std::snprintf(head, sizeof(head), "if (isObject(%s)) %s.delete();\nnew ActionMap(%s);\n", mapName, mapName,
                 mapName);
   text += head;
   std::string line;
   for (const DeviceBindings& device : mDeviceMaps)
      for (const Binding& binding : device.bindings)
         if (buildBindingLine(device, binding, true, line))
            text += line + "\n";
   stream.write(U32(text.size()), text.data());
   stream.finish();
}

// ---- Dispatch ----------------------------------------------------------------------------------

bool ActionMap::processAction(const InputEvent* event)
{
   if (event->action == InputActionMake)
   {
      const Binding* binding = findBinding(event->deviceType, event->deviceInst, event->modifier, event->objInst);
      // The exact modifiers are tried first, then none: shift with w runs the plain w binding when
      // the map has none for "shift w".
      if (!binding && event->modifier)
         binding = findBinding(event->deviceType, event->deviceInst, 0, event->objInst);
      if (!binding)
         return false;
      F32 value = transformValue(event->value, binding->flags, binding->deadZoneBegin, binding->deadZoneEnd,
                                 binding->scaleFactor, event->action, event->deviceType);
      // Copy what the release needs before the call, which may rebind or delete the map.
      PendingRelease release;
      release.deviceType = event->deviceType;
      release.deviceInst = event->deviceInst;
      release.action = event->objInst;
      release.object = binding->object;
      release.objectId = binding->objectId;
      release.consoleFunction = binding->consoleFunction;
      release.hasBreakCommand = (binding->flags & BindCmd) != 0;
      release.breakCommand = binding->breakCommand;
      release.flags = binding->flags;
      release.deadZoneBegin = binding->deadZoneBegin;
      release.deadZoneEnd = binding->deadZoneEnd;
      release.scaleFactor = binding->scaleFactor;
      if (binding->flags & BindCmd)
      {
         // A separate copy keeps the text alive if the command removes its own binding while it
         // runs.
         std::string command = binding->makeCommand;
         if (!command.empty())
            Con::evaluate(command.c_str());
      }
      else
         callFunction(release.consoleFunction, release.objectId != 0, release.object, value);

      // The release is recorded after the call returns, so clearing the list from within the press
      // command does not drop this entry.
      std::vector<PendingRelease>& list = pendingReleases();
      // A device and key have at most one entry, so repeated presses replace it and one break
      // gives one release call. Modifiers are not compared, so letting go of shift before the key
      // still finds it.
      for (PendingRelease& entry : list)
         if (entry.deviceType == release.deviceType && entry.deviceInst == release.deviceInst &&
             entry.action == release.action)
         {
            entry = release;
            return true;
         }
      list.push_back(release);
      return true;
   }

   if (event->action == InputActionMove)
   {
      // Moves are looked up by objType, the kind of axis, where presses use objInst. They leave no
      // pending release.
      const Binding* binding = findBinding(event->deviceType, event->deviceInst, event->modifier, event->objType);
      if (!binding && event->modifier)
         binding = findBinding(event->deviceType, event->deviceInst, 0, event->objType);
      if (!binding)
         return false;
      // A binding without a function still consumes the move.
      if (!binding->consoleFunction[0])
         return true;
      F32 value = transformValue(event->value, binding->flags, binding->deadZoneBegin, binding->deadZoneEnd,
                                 binding->scaleFactor, event->action, event->deviceType);
      // A local copy of the pointer is passed, because the function may change or delete the
      // binding during the call.
      SimObjectPtr<SimObject> object = binding->object;
      callFunction(binding->consoleFunction, binding->objectId != 0, object, value);
      return true;
   }

   // The bindings of this map are not consulted; only the device and the key decide which pending
   // entry is taken.
   if (event->action == InputActionBreak)
   {
      std::vector<PendingRelease>& list = pendingReleases();
      for (size_t i = 0; i < list.size(); i++)
      {
         if (list[i].deviceType != event->deviceType || list[i].deviceInst != event->deviceInst ||
             list[i].action != event->objInst)
            continue;
         // The entry is copied and erased before the call, since the script may press keys or
         // clear the list and so change it under the loop.
         PendingRelease release = list[i];
         list.erase(list.begin() + std::ptrdiff_t(i));
         F32 value = transformValue(event->value, release.flags, release.deadZoneBegin, release.deadZoneEnd,
                                    release.scaleFactor, event->action, event->deviceType);
         if (release.consoleFunction[0])
         {
            // The object is looked up again by its id. If it is gone, callFunction receives null
            // together with the object flag and does nothing.
            SimObject* object = release.objectId ? Sim::findObjectById(release.objectId) : nullptr;
            callFunction(release.consoleFunction, release.objectId != 0, object, value);
         }
         else if (release.hasBreakCommand && !release.breakCommand.empty())
            Con::evaluate(release.breakCommand.c_str());
         // The break counts as handled even when there was nothing to call, because its press was
         // consumed.
         return true;
      }
      // A break whose press no map consumed, or whose entry was cleared, is left for others.
      return false;
   }
   return false;
}

bool ActionMap::handleEventGlobal(const InputEvent* event)
{
   SimSet* set = Sim::getActiveActionMapSet();
   if (!set || set->empty())
      return false;
   // The first member of the active set acts as the global map, and handleEvent never asks it.
   ActionMap* map = dynamic_cast<ActionMap*>(set->first());
   return map && map->processAction(event);
}

bool ActionMap::handleEvent(const InputEvent* event)
{
   SimSet* set = Sim::getActiveActionMapSet();
   if (!set)
      return false;
   // Asks the last map in the set first and stops before index 0. With three members the order is
   // 2, then 1.
   for (S32 i = S32(set->size()) - 1; i >= 1; i--)
   {
      ActionMap* map = dynamic_cast<ActionMap*>(set->objectAt(i));
      if (map && map->processAction(event))
         return true;
   }
   return false;
}

// Forgets held keys without calling their release functions or commands; their later breaks are
// then answered with false.
void ActionMap::clearPendingReleases() { pendingReleases().clear(); }
