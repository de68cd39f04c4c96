// event.h -- the platform event records queued on the game interface and stored in journals.
#pragma once

#include "platform/netAddress.h"
#include "platform/types.h"

/// Every outside happening reaches the game as one of these self-sized
/// records.  They are plain memory images, copied, queued and journalled byte
/// for byte (little-endian, padding content undefined); only `size` bytes of a
/// record are meaningful, so variable records are queued shorter than their
/// struct.
///
/// | type | record                  | size      | layout after the 4-byte header                               |
/// |------|-------------------------|-----------|--------------------------------------------------------------|
/// | 0    | `InputEvent`            | 24        | 4 device inst U32; 8 value F32; 12 device type U16;          |
/// |      |                         |           | 14 object type U16; 16 char U16; 18 object code U16;         |
/// |      |                         |           | 20 action U8; 21 modifiers U8; 22 padding                    |
/// | 1    | `MouseMoveEvent`        | 16        | 4 x S32; 8 y S32; 12 modifiers U8; 13 padding                |
/// | 2    | `DatagramEvent`         | 20 + n    | 4 sender `NetAddress`; 20 the n bytes (1..1500)              |
/// | 3    | `ElapsedTimeEvent`      | 8         | 4 elapsed ms U32                                             |
/// | 4    | `QuitRequestEvent`      | 4         | nothing                                                      |
/// | 5    | `ConsoleLineEvent`      | 4 + n + 1 | 4 the n characters and a terminating zero                    |
/// | 6    | `ConnectedReceiveEvent` | 8 + n     | 4 socket tag U32; 8 the n bytes (1..1500)                    |
/// | 7    | `ConnectionAcceptEvent` | 28        | 4 listen tag U32; 8 accepted tag U32; 12 peer `NetAddress`   |
/// | 8    | `ConnectionStateEvent`  | 12        | 4 state U32; 8 socket tag U32                                |
enum PlatformEventType
{
   InputEventType             = 0,
   MouseMoveEventType         = 1,
   DatagramEventType          = 2,
   ElapsedTimeEventType       = 3,
   QuitRequestEventType       = 4,
   ConsoleLineEventType       = 5,
   ConnectedReceiveEventType  = 6,
   ConnectionAcceptEventType  = 7,
   ConnectionStateEventType   = 8,
};

/// The header of every record: its type and the size of the whole record in
/// bytes, header included.
struct PlatformEvent
{
   U16 type;
   U16 size;

   PlatformEvent(U16 eventType, U16 eventSize) : type(eventType), size(eventSize) {}
};

/// The largest record a journal may hold; larger (or smaller than the header)
/// size fields mark a damaged journal.
constexpr U32 MaxPlatformEventSize = 3076;

/// The most payload bytes a datagram or TCP receive record carries.
constexpr U32 MaxPacketDataSize = 1500;

/// Input event actions.
enum InputAction
{
   InputActionMake   = 1,
   InputActionBreak  = 2,
   InputActionMove   = 3,
   InputActionRepeat = 4,   ///< a key that is already down
};

/// Input device types.
enum InputDeviceType
{
   MouseDeviceType    = 1,
   KeyboardDeviceType = 2,
   JoystickDeviceType = 3,
};

/// Input object types (axis movements use the axis code itself as the type).
enum InputObjectType
{
   InputObjectButton = 2,
   InputObjectHat    = 3,   ///< hat direction
   InputObjectKey    = 10,
};

/// One key, button, hat or axis event of a device.
struct InputEvent : PlatformEvent
{
   U32 deviceInst;   ///< device number among devices of its type (0 for the window's own)
   F32 value;        ///< 1.0 press, 0.0 release; movement for an axis; wheel amount
   U16 deviceType;   ///< InputDeviceType
   U16 objType;      ///< InputObjectType, or the axis code for an axis movement
   U16 ascii;        ///< UTF-16 character the key produces, 0 when none
   U16 objInst;      ///< key code, button code, hat code, or axis index
   U8  action;       ///< InputAction
   U8  modifier;     ///< ModifierKeys bit set at the time of the event
   U8  padding[2];

   InputEvent()
      : PlatformEvent(InputEventType, 24), deviceInst(0), value(0), deviceType(0), objType(0),
        ascii(0), objInst(0), action(0), modifier(0), padding{0, 0}
   {
   }
};

/// A mouse position relative to the window's client area.
struct MouseMoveEvent : PlatformEvent
{
   S32 xPos;
   S32 yPos;
   U8  modifier;
   U8  padding[3];

   MouseMoveEvent() : PlatformEvent(MouseMoveEventType, 16), xPos(0), yPos(0), modifier(0), padding{0, 0, 0} {}
};

/// One received datagram; queue it with size = 20 + byte count.
struct DatagramEvent : PlatformEvent
{
   enum { HeaderSize = 20 };

   NetAddress sourceAddress;
   U8 data[MaxPacketDataSize];

   DatagramEvent() : PlatformEvent(DatagramEventType, HeaderSize), sourceAddress() {}
   U32 dataSize() const { return size > HeaderSize ? size - HeaderSize : 0; }
};

/// The real milliseconds since the previous elapsed-time event.
struct ElapsedTimeEvent : PlatformEvent
{
   U32 elapsedTime;

   ElapsedTimeEvent() : PlatformEvent(ElapsedTimeEventType, 8), elapsedTime(0) {}
};

/// Asks the main loop to end; the only record that still arrives during
/// journal playback.
struct QuitRequestEvent : PlatformEvent
{
   QuitRequestEvent() : PlatformEvent(QuitRequestEventType, 4) {}
};

/// One line of script text typed into a console; queue it with
/// size = 4 + length + 1.  Producers bound their lines well below the capacity.
struct ConsoleLineEvent : PlatformEvent
{
   enum { HeaderSize = 4, MaxData = MaxPlatformEventSize - HeaderSize };

   char data[MaxData];

   ConsoleLineEvent() : PlatformEvent(ConsoleLineEventType, HeaderSize + 1) { data[0] = 0; }
};

/// Bytes received on a connected TCP socket; queue it with size = 8 + count.
struct ConnectedReceiveEvent : PlatformEvent
{
   enum { HeaderSize = 8 };

   U32 tag;
   U8 data[MaxPacketDataSize];

   ConnectedReceiveEvent() : PlatformEvent(ConnectedReceiveEventType, HeaderSize), tag(0) {}
   U32 dataSize() const { return size > HeaderSize ? size - HeaderSize : 0; }
};

/// A connection accepted on a listening socket.
struct ConnectionAcceptEvent : PlatformEvent
{
   U32 portTag;
   U32 connectionTag;
   NetAddress address;

   ConnectionAcceptEvent() : PlatformEvent(ConnectionAcceptEventType, 28), portTag(0), connectionTag(0), address() {}
};

/// A change in the state of a TCP connection.
struct ConnectionStateEvent : PlatformEvent
{
   enum State
   {
      DNSResolved   = 0,   ///< host name resolved, connection under way
      DNSFailed     = 1,   ///< host name look-up failed
      Connected     = 2,
      ConnectFailed = 3,
      Disconnected  = 4,
   };

   U32 state;
   U32 tag;

   ConnectionStateEvent() : PlatformEvent(ConnectionStateEventType, 12), state(0), tag(0) {}
};

static_assert(sizeof(PlatformEvent) == 4, "event header layout");
static_assert(sizeof(InputEvent) == 24, "InputEvent layout");
static_assert(sizeof(MouseMoveEvent) == 16, "MouseMoveEvent layout");
static_assert(sizeof(DatagramEvent) == DatagramEvent::HeaderSize + MaxPacketDataSize, "DatagramEvent layout");
static_assert(sizeof(ElapsedTimeEvent) == 8, "ElapsedTimeEvent layout");
static_assert(sizeof(ConsoleLineEvent) == MaxPlatformEventSize, "ConsoleLineEvent layout");
static_assert(sizeof(ConnectedReceiveEvent) == ConnectedReceiveEvent::HeaderSize + MaxPacketDataSize,
              "ConnectedReceiveEvent layout");
static_assert(sizeof(ConnectionAcceptEvent) == 28, "ConnectionAcceptEvent layout");
static_assert(sizeof(ConnectionStateEvent) == 12, "ConnectionStateEvent layout");
