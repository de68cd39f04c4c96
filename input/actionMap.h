// actionMap.h -- action maps: input events of a device bound to script calls or command texts, and the text forms of input.
#pragma once

#include "console/objects/simObject.h"
#include "console/objects/simObjectPtr.h"
#include "platform/event.h"

#include <string>
#include <vector>

class Stream;

/// Turns input events into script calls.  Maps become active by joining the
/// set `ActiveActionMapSet` ("GlobalActionMap" first).  A map registers into
/// "ActionMapGroup", which owns it.
///
/// Invariants: within one device list there is at most one binding per
/// (modifiers, code, object); binding modifiers always carry both bits of a
/// pair (shift 0x03, ctrl 0x0C, alt 0x30, opt 0xC0).  Pending releases form
/// one list for the whole program, at most one per (device type, instance,
/// code), and outlive the map that recorded them.
class ActionMap : public SimObject
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(ActionMap);

   enum Flags
   {
      Ranged      = 0x01,
      HasScale    = 0x02,
      HasDeadZone = 0x04,
      Inverted    = 0x08,
      BindCmd     = 0x10,
   };

   /// A parsed event text.
   struct EventDescriptor
   {
      U8 flags = 0;        ///< modifiers, both bits of each pair
      U8 eventType = 0;    ///< 10 key, 2 button, 3 axis or hat
      U16 eventCode = 0;
   };

   struct Binding
   {
      U32 modifiers = 0;
      U32 action = 0;              ///< the object code (0xFFFE: any key)
      U32 flags = 0;
      F32 deadZoneBegin = 0.0f;
      F32 deadZoneEnd = 0.0f;
      F32 scaleFactor = 1.0f;
      SimObjectPtr<SimObject> object;
      SimObjectId objectId = 0;
      StringTableEntry consoleFunction = "";
      std::string makeCommand;     ///< command bindings only
      std::string breakCommand;
   };

   struct DeviceBindings
   {
      U32 deviceType = 0;
      U32 deviceInst = 0;
      std::vector<Binding> bindings;
   };

   ActionMap();
   bool onAdd() override;

   // ---- Binding (script methods; argv as the console passes them) ----
   /// argv[2] device, argv[3] event, then flags, dead zone, scale and the
   /// function; `object` non-null for bindObj.
   bool processBind(S32 argc, const char** argv, SimObject* object);
   bool processBindCmd(const char* device, const char* event, const char* makeCmd, const char* breakCmd);
   bool processUnbind(const char* device, const char* event, SimObject* object = nullptr);

   /// Writes the map as script text ("// Corvex Input Map File" first unless
   /// appending); without a path, each line goes to the console.
   void writeMap(const char* fileName, bool append);

   // ---- Queries ----
   const char* getBinding(const char* command);
   const char* getCommand(const char* device, const char* action);
   bool isInverted(const char* device, const char* action);
   F32 getScale(const char* device, const char* action);
   const char* getDeadZone(const char* device, const char* action);

   // ---- Dispatch ----
   /// True when this map used the event.
   bool processAction(const InputEvent* event);
   /// The first map of ActiveActionMapSet; false when it is empty.
   static bool handleEventGlobal(const InputEvent* event);
   /// Maps from the last one down to the second, until one uses the event.
   static bool handleEvent(const InputEvent* event);
   /// Forgets every pending release (shutdown and tests).
   static void clearPendingReleases();

   // ---- Text forms of input ----
   static bool getDeviceTypeAndInstance(const char* deviceName, U32& deviceType, U32& deviceInstance);
   /// "mouse%d", "keyboard" or "joystick%d"; false (with an error) for other types.
   static bool getDeviceName(U32 deviceType, U32 deviceInstance, char* buffer, U32 size);
   static bool createEventDescriptor(const char* eventText, EventDescriptor* descriptor);
   static const char* getModifierString(U32 modifiers);
   /// The key text of a code; false (with an error) when it has none.
   static bool getKeyString(U32 action, char* buffer, U32 size);
   /// Modifier prefix and key text of an event, in a console return buffer; "" without key text.
   static const char* buildActionString(const InputEvent* event);
   /// Both bits of every pair of which one bit is set.
   static U32 normalizeModifiers(U32 modifiers);

private:
   DeviceBindings* findDevice(U32 type, U32 instance);
   const Binding* findBinding(U32 type, U32 instance, U32 modifiers, U32 code);
   Binding* findExact(const char* device, const char* action);
   Binding* getOrCreateBinding(U32 type, U32 instance, U32 modifiers, U32 code, SimObject* object);
   bool buildBindingLine(const DeviceBindings& device, const Binding& binding, bool escape, std::string& line);

   std::vector<DeviceBindings> mDeviceMaps;
};
