// actionMapTest.cpp -- action maps: binding texts, the value transform, releases, dispatch order and the input map file.
#include "../console/consoleCapture.h"

#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "platform/gameInterface.h"
#include "platform/inputCodes.h"
#include "platform/platformWindow.h"
#include "platformSDL/sdlPlatformState.h"
#include "input/actionMap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
   /// A game interface that routes input as the application frame does:
   /// the global map first, then the stack.
   class InputGame : public GameInterface
   {
   public:
      void onInput(const InputEvent* event) override
      {
         // The stack is asked only when the global map returned false, so one event never runs a
         // binding in both.
         if (!ActionMap::handleEventGlobal(event))
            ActionMap::handleEvent(event);
      }
   };

   class ActionMapTest : public ::testing::Test
   {
   protected:
      ConsoleCapture console;
      InputGame game;

      // Every test starts with two pushed maps, GlobalActionMap and moveMap, and an empty $log.
      // The script functions write different marks, record as "[1]" and fwd as "fwd1 ", so one
      // string shows which function ran, with what value and in what order.
      void SetUp() override
      {
         Sim::init();
         // A release is remembered apart from the map that took the press, and several tests press
         // keys without releasing them. Clearing before and after each test keeps a later break of
         // the same key from calling a binding of an earlier test.
         ActionMap::clearPendingReleases();
         game.setRunning(true);
         run("new ActionMap(GlobalActionMap); GlobalActionMap.push();"
             "new ActionMap(moveMap); moveMap.push();"
             "$log = \"\";"
             "function record(%v) { $log = $log @ \"[\" @ %v @ \"]\"; }"
             "function fwd(%v) { $log = $log @ \"fwd\" @ %v @ \" \"; }");
      }
      void TearDown() override
      {
         ActionMap::clearPendingReleases();
         Sim::shutdown();
      }

      static const char* run(const char* text) { return Con::evaluate(text); }
      static std::string log() { return Con::getVariable("$log"); }

      // Queues one event and dispatches it at once, so it has gone through onInput and the log can
      // be read as soon as this returns.
      void send(U16 device, U16 objType, U16 code, U8 action, F32 value, U8 modifiers = 0, U32 instance = 0)
      {
         InputEvent event;
         event.deviceType = device;
         event.deviceInst = instance;
         event.objType = objType;
         event.objInst = code;
         event.action = action;
         event.value = value;
         event.modifier = modifiers;
         game.queueEvent(&event);
         game.dispatchQueuedEvents();
      }
      // A break carries 0 and any other action carries 1, which is why a press and its release
      // show up as "[1][0]" or "fwd1 fwd0 ".
      void key(U16 code, U8 action, U8 modifiers = 0)
      {
         send(KeyboardDeviceType, SI_KEY, code, action, action == InputActionBreak ? 0.0f : 1.0f, modifiers);
      }
   };

   // Letter codes are counted up from KEY_A, so w is KEY_A + 22.
   const U16 KeyW = KEY_A + ('w' - 'a');
}

TEST_F(ActionMapTest, ShiftBindingMatchesEitherSideAndPlainBindingIsTheFallback)
{
   run("moveMap.bind(keyboard, \"shift w\", record); moveMap.bind(keyboard0, w, fwd);");
   // The binding says just "shift", and the right shift key alone satisfies it, so record gets the
   // 1.
   key(KeyW, InputActionMake, SI_RSHIFT);
   // The break comes without the shift bit, as when shift is let go first. It still reaches record
   // and not fwd, because a release follows its press and is not looked up again by its modifiers.
   key(KeyW, InputActionBreak);
   key(KeyW, InputActionMake, SI_LCTRL);   // no ctrl binding: the plain one
   key(KeyW, InputActionBreak, SI_LCTRL);
   EXPECT_EQ(log(), "[1][0]fwd1 fwd0 ");
}

TEST_F(ActionMapTest, ReleaseCallsWhatThePressCalledAndRepeatsAreNotConsumed)
{
   run("moveMap.bind(keyboard, w, fwd);");
   key(KeyW, InputActionMake, SI_LSHIFT);   // bound only as "w"
   // The repeat goes straight to the two handlers, not through send(), because their return values
   // are what is checked. Both must say false although w is bound and held down.
   InputEvent repeat;
   repeat.deviceType = KeyboardDeviceType;
   repeat.objType = SI_KEY;
   repeat.objInst = KeyW;
   repeat.action = InputActionRepeat;
   repeat.value = 1.0f;
   EXPECT_FALSE(ActionMap::handleEventGlobal(&repeat));
   EXPECT_FALSE(ActionMap::handleEvent(&repeat));
   // Rebinding and popping the map in between do not change what the release calls.
   run("moveMap.bind(keyboard, w, record); moveMap.pop();");
   // By now w names record and moveMap is off the stack, so a fresh lookup could not find fwd. The
   // "fwd0" in the log can only come from what was remembered at the press.
   key(KeyW, InputActionBreak);
   EXPECT_EQ(log(), "fwd1 fwd0 ");
}

TEST_F(ActionMapTest, ValueTransformFlags)
{
   run("moveMap.bind(joystick0, xaxis, SD, \"0.1 0.3\", 2, record);"
       "moveMap.bind(keyboard, a, I, record);"
       "moveMap.bind(keyboard, b, RI, record);"
       "moveMap.bind(mouse, yaxis, IS, 0.5, record);");
   // The scale is applied before the dead zone: 0.12 * 2 = 0.24 lies between 0.1 and 0.3 and
   // becomes 0, while 0.2 * 2 = 0.4 lies outside and passes unchanged. Tested unscaled, 0.2 would
   // have been swallowed too.
   send(JoystickDeviceType, SI_XAXIS, 0, InputActionMove, 0.12f);
   send(JoystickDeviceType, SI_XAXIS, 0, InputActionMove, 0.2f);
   // Inverting a plain key swaps its ends, so the press gives 0 and the release 1.
   key(KEY_A, InputActionMake);
   key(KEY_A, InputActionBreak);
   // With R the press is 1 and the release -1 before inverting, so the log gets -1 and then 1.
   key(KEY_A + 1, InputActionMake);
   key(KEY_A + 1, InputActionBreak);
   // For an axis inverting is a change of sign: 4 * 0.5 = 2 becomes -2.
   send(MouseDeviceType, SI_YAXIS, 0, InputActionMove, 4.0f);
   EXPECT_EQ(log(), "[0][0.4][0][1][-1][1][-2]");
   EXPECT_TRUE(Con::evaluate("return moveMap.isInverted(keyboard, a);")[0] == '1');
   // The binding was made on joystick0 and is found under plain joystick as well.
   EXPECT_STREQ(run("return moveMap.getDeadZone(joystick, xaxis);"), "0.1 0.3");
   // A bound event without a dead zone answers "0 0"; an event that is not bound answers with an
   // empty text, as BadTextsLeaveTheMapUnchanged shows.
   EXPECT_STREQ(run("return moveMap.getDeadZone(keyboard, a);"), "0 0");
   EXPECT_STREQ(run("return moveMap.getScale(joystick0, xaxis);"), "2");
}

TEST_F(ActionMapTest, AnyKeyFiresForLettersAndFunctionKeysOnly)
{
   run("moveMap.bind(keyboard, anykey, record);");
   key(KEY_A + 2, InputActionMake);
   key(KEY_F1, InputActionMake);
   // The digit and the space bar must add nothing, so the two entries in the log belong to c and
   // F1.
   key(KEY_0 + 5, InputActionMake);
   key(KEY_SPACE, InputActionMake);
   EXPECT_EQ(log(), "[1][1]");
}

TEST_F(ActionMapTest, GlobalMapFirstThenTheStackFromTheTop)
{
   // upperMap is pushed after moveMap and so lies on top. Both bind m with different functions, so
   // the log tells which map was asked first and that the lower one was not asked as well.
   run("new ActionMap(upperMap); upperMap.push();"
       "GlobalActionMap.bindCmd(keyboard, g, \"$log = $log @ \\\"G\\\";\", \"\");"
       "moveMap.bind(keyboard, m, record); upperMap.bind(keyboard, m, fwd);");
   key(KEY_A + ('g' - 'a'), InputActionMake);
   key(KEY_A + ('m' - 'a'), InputActionMake);
   EXPECT_EQ(log(), "Gfwd1 ");
}

TEST_F(ActionMapTest, BadTextsLeaveTheMapUnchanged)
{
   struct Case
   {
      const char* script;
      const char* message;
   };
   // Each script fails for a different reason: the device, the key name, the arguments or the kind
   // of event. In the third, D calls for a dead zone text before the command, but only one
   // argument is left after it.
   const Case cases[] = {
      {"moveMap.bind(gamepad, w, fwd);", "processBind: unknown device: gamepad"},
      {"moveMap.bind(keyboard, \"shift nosuchkey\", fwd);", "Could not create a description for binding: shift nosuchkey"},
      {"moveMap.bind(keyboard, w, D, fwd);", "Improperly specified bind for key: w"},
      {"moveMap.bindCmd(mouse, xaxis, \"a();\", \"\");",
       "ActionMap::processBindCmd - Cannot use 'bindCmd' with a move event type. Use 'bind' instead."},
      {"moveMap.bindCmd(wheel, w, \"\", \"\");", "processBindCmd: unknown device: wheel"},
   };
   for (const Case& c : cases)
   {
      // Without this a message printed by an earlier case could satisfy the check of this one.
      console.clear();
      run(c.script);
      EXPECT_TRUE(console.saw(c.message)) << c.script;
   }
   std::string longEvent(5000, 'x');
   Con::evaluatef("moveMap.bind(keyboard, \"%s\", fwd);", longEvent.c_str());
   // One look at w covers the cases that name it as well as the 5000-character event name: had a
   // rejected bind been stored under w, its command would be returned here.
   EXPECT_STREQ(run("return moveMap.getCommand(keyboard, w);"), "");
   console.clear();
   EXPECT_STREQ(run("return moveMap.getDeadZone(keyboard, w);"), "");
   EXPECT_TRUE(console.saw("The input event specified by keyboard w is not in this action map!"));
}

TEST_F(ActionMapTest, ANamespacedCommandIsWarnedAboutAtBindTimeAndKept)
{
   // Ship::fire really exists and would write to $log, so the empty log at the end proves that no
   // press reached it.
   run("function Ship::fire(%v) { $log = $log @ \"fire\" @ %v; }"
       "new ScriptObject(Ship);");
   struct Case
   {
      const char* script;
      const char* warning;   ///< empty: none
   };
   const std::string plain = "ActionMap::bind - the command must be a global function name: 'Ship::fire' names a "
                             "function of a namespace, so every press would print 'Ship::fire: Unknown command.'. "
                             "Bind a global function that calls it.";
   const std::string method = "ActionMap::bindObj - the command must be a method name without a namespace: "
                              "'Ship::fire' is called on the object by that whole name and is never found.";
   // The second case has flags and a scale before the command, so the check has to look at the
   // command itself and not at a fixed argument position. The last two are correct binds and must
   // stay silent.
   const Case cases[] = {
      {"moveMap.bind(keyboard, space, \"Ship::fire\");", plain.c_str()},
      {"moveMap.bind(keyboard, \"shift space\", S, 2, \"Ship::fire\");", plain.c_str()},
      {"moveMap.bindObj(keyboard, space, \"Ship::fire\", Ship);", method.c_str()},
      {"moveMap.bind(keyboard, space, fwd);", ""},
      {"moveMap.bindObj(keyboard, space, fire, Ship);", ""},
   };
   for (const Case& c : cases)
   {
      console.clear();
      run(c.script);
      // For a correct bind the console must have no line at all, which is stricter than the mere
      // absence of this warning.
      if (c.warning[0])
         EXPECT_TRUE(console.saw(c.warning)) << c.script;
      else
         EXPECT_EQ(console.count(), 0u) << c.script;
   }
   // The bindings stay as asked, and their presses still find nothing to call.
   for (const char* bind : {"moveMap.bind(keyboard, space, \"Ship::fire\");",
                            "moveMap.bindObj(keyboard, space, \"Ship::fire\", Ship);"})
   {
      // Both binds use the space bar, so the second replaces the first and each is pressed on its
      // own.
      run(bind);
      EXPECT_STREQ(run("return moveMap.getCommand(keyboard, space);"), "Ship::fire");
      key(KEY_SPACE, InputActionMake);
      key(KEY_SPACE, InputActionBreak);
   }
   EXPECT_EQ(log(), "");
}

TEST_F(ActionMapTest, KeyTextsAndModifierPrefixes)
{
   ActionMap::EventDescriptor d;
   ASSERT_TRUE(ActionMap::createEventDescriptor("enter", &d));
   EXPECT_EQ(d.eventCode, KEY_RETURN);
   // Only the last word is the key. Here cmd is that word, so it gives the key code KEY_ALT and
   // adds no modifier flag.
   ASSERT_TRUE(ActionMap::createEventDescriptor("ctrl-alt cmd", &d));
   EXPECT_EQ(d.eventCode, KEY_ALT);
   EXPECT_EQ(d.flags, SI_CTRL | SI_ALT);
   // Modifiers in any order, joined by "-" or by blanks, name one event.
   for (const char* ctrlShiftS : {"shift-ctrl s", "ctrl-shift s", "ctrl shift s", "shift ctrl s", "SHIFT ctrl-shift S"})
   {
      ASSERT_TRUE(ActionMap::createEventDescriptor(ctrlShiftS, &d)) << ctrlShiftS;
      // The flags are a set of bits, so the doubled shift of the last text changes nothing. That
      // text also shows that upper and lower case are the same for modifiers and keys.
      EXPECT_EQ(d.flags, SI_SHIFT | SI_CTRL) << ctrlShiftS;
      EXPECT_EQ(d.eventType, SI_KEY) << ctrlShiftS;
      EXPECT_EQ(d.eventCode, KEY_A + ('s' - 'a')) << ctrlShiftS;
   }
   ASSERT_TRUE(ActionMap::createEventDescriptor("alt ctrl-opt space", &d));
   EXPECT_EQ(d.flags, SI_ALT | SI_CTRL | SI_MAC_OPT);
   EXPECT_EQ(d.eventCode, KEY_SPACE);
   // Modifiers with no key after them describe no event.
   EXPECT_FALSE(ActionMap::createEventDescriptor("shift ctrl ", &d));
   char text[64];
   // Several names can lead to one code, but a code has one name on the way back: "enter" was read
   // as KEY_RETURN and is written as "return".
   ASSERT_TRUE(ActionMap::getKeyString(KEY_RETURN, text, sizeof(text)));
   EXPECT_STREQ(text, "return");
   ASSERT_TRUE(ActionMap::getKeyString(KEY_ALT, text, sizeof(text)));
   EXPECT_STREQ(text, "alt");
   ASSERT_TRUE(ActionMap::getKeyString(KEY_0 + 7, text, sizeof(text)));
   EXPECT_STREQ(text, "7");
   // The bit of one side is enough for the modifier's name, and the side is lost in the text.
   EXPECT_STREQ(ActionMap::getModifierString(SI_LSHIFT | SI_RALT), "shift-alt ");
   EXPECT_STREQ(ActionMap::getModifierString(0xFF), "cmd-shift-ctrl-opt ");
   EXPECT_FALSE(ActionMap::getDeviceName(9, 0, text, sizeof(text)));
}

TEST_F(ActionMapTest, SavedMapFileRestoresTheMap)
{
   // The file lands in the working directory. Only EXPECT checks follow, so the std::remove at the
   // end is reached even when one of them fails.
   const char* path = "actionMapTest_saved.cs";
   run("moveMap.bind(keyboard0, \"shift w\", SD, \"0.25 0.5\", 3, fwd);"
       "moveMap.bindCmd(keyboard, q, \"echo(\\\"hi\\\");\", \"\");"
       "moveMap.bind(mouse0, button0, record);");
   Con::evaluatef("moveMap.save(\"%s\");", path);
   std::ifstream in(path);
   std::stringstream content;
   content << in.rdbuf();
   std::string text = content.str();
   // Searching backwards from position 0 can only match at the very start, so this means "begins
   // with".
   EXPECT_EQ(text.rfind("// Corvex Input Map File\n", 0), 0u);
   // The saved line has every part needed to bind again: flags, dead zone, scale and command.
   // keyboard0 is written as plain keyboard, while mouse0 keeps its number.
   EXPECT_NE(text.find("moveMap.bind(keyboard, \"shift w\", SD, \"0.25 0.5\", 3, fwd);\n"), std::string::npos);
   EXPECT_NE(text.find("moveMap.bindCmd(keyboard, \"q\", \"echo(\\\"hi\\\");\", \"\");\n"), std::string::npos);
   EXPECT_NE(text.find("moveMap.bind(mouse0, \"button0\", record);\n"), std::string::npos);

   // The binding has to be gone before the saved text is run, or the check afterwards would pass
   // without the file restoring anything.
   run("moveMap.unbind(keyboard, \"shift w\");");
   EXPECT_STREQ(run("return moveMap.getCommand(keyboard, \"shift w\");"), "");
   Con::evaluate(text.c_str());
   EXPECT_STREQ(run("return moveMap.getCommand(keyboard, \"shift w\");"), "fwd");
   // A bindCmd binding answers with its press and release commands separated by a tab. The release
   // command is empty here, so the text ends with the tab.
   EXPECT_STREQ(run("return moveMap.getCommand(keyboard, q);"), "echo(\"hi\");\t");
   EXPECT_STREQ(run("return moveMap.getBinding(record);"), "mouse0\tbutton0");
   std::remove(path);
}

TEST_F(ActionMapTest, InjectedSDLKeysReachTheActionMap)
{
   Platform::setPlatformInitialized(true);
   // The modifier state is shared by the process, so it is zeroed to have w arrive as a plain key.
   Platform::setModifierKeys(0);
   run("moveMap.bind(keyboard, w, fwd); moveMap.bind(mouse, button1, record);");
   SDL_Event event = {};
   event.type = SDL_KEYDOWN;
   event.key.keysym.scancode = SDL_SCANCODE_W;
   event.key.keysym.sym = SDLK_w;
   Platform::translateSDLEvent(event);
   // Same key down, now flagged by SDL as an automatic repeat. It must not show up as a second
   // "fwd1" in the log.
   event.key.repeat = 1;
   Platform::translateSDLEvent(event);
   event.type = SDL_KEYUP;
   event.key.repeat = 0;
   Platform::translateSDLEvent(event);
   SDL_Event click = {};
   click.type = SDL_MOUSEBUTTONDOWN;
   // The right button is number 3 in SDL but button1 in the binding, so the translation has to
   // renumber it.
   click.button.button = SDL_BUTTON_RIGHT;
   Platform::translateSDLEvent(click);
   game.dispatchQueuedEvents();
   EXPECT_EQ(log(), "fwd1 fwd0 [1]");
   Platform::setPlatformInitialized(false);
}

TEST_F(ActionMapTest, ExampleGameArrowKeysReachTheirFunctions)
{
   // The demo's scene script defines functions only; its bind lines are run
   // on a map of the same name, as the scene does when it is built.
   std::ifstream file(OMBRASTEL_SOURCE_DIR "/examples/demo/scripts/scene.cs");
   // Everything below works on the script's text, so the test stops here if the file cannot be
   // opened.
   ASSERT_TRUE(file.good());
   std::stringstream text;
   text << file.rdbuf();
   Con::evaluate(text.str().c_str(), false, "scene.cs");
   run("new ActionMap(DemoMoveMap); DemoMoveMap.push();");
   std::istringstream lines(text.str());
   int binds = 0;
   // Each matching line is evaluated by itself, so a bind call in the scene script has to be a
   // whole statement on one line.
   for (std::string line; std::getline(lines, line);)
      if (line.find("DemoMoveMap.bind(") != std::string::npos)
      {
         run(line.c_str());
         binds++;
      }
   // If the script's bind lines were renamed or split, the loop would find fewer of them; the
   // count makes that fail here with a clear cause.
   ASSERT_EQ(binds, 2);
   // Left is pressed and released while right stays down, so the two variables must end up
   // different and swapped bindings would be noticed.
   key(KEY_LEFT, InputActionMake);
   key(KEY_LEFT, InputActionBreak);
   key(KEY_RIGHT, InputActionMake);
   // The console has not been cleared in this test, so this also covers what loading the script
   // and running its bind lines printed.
   for (const ConsoleCapture::Line& line : console.lines())
      EXPECT_EQ(line.text.find("Unknown command"), std::string::npos) << line.text;
   EXPECT_STREQ(Con::getVariable("$Scene::right"), "1");
   EXPECT_STREQ(Con::getVariable("$Scene::left"), "0");
}
