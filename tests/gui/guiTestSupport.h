// guiTestSupport.h -- test helper: a running Sim with a canvas (no window), profiles defined by script, and a control that records what reaches it.
#pragma once

#include "console/consoleCapture.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "gui/core/guiCanvas.h"
#include "platform/event.h"
#include "platform/inputCodes.h"

#include <unistd.h>

#include "core/resourceManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

/// Records the handlers the canvas calls, as "name:event" lines.
class GuiRecorderCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiRecorderCtrl);

   // One list shared by all recorders, so the order of events across different controls can be
   // checked. It outlives a test, which is why SetUp clears it.
   static std::vector<std::string>& journal()
   {
      static std::vector<std::string> lines;
      return lines;
   }
   void note(const char* what, const GuiEvent& event)
   {
      // A double click's press on a control named Box adds "Box.down:2"; a control without a name
      // is written as "?".
      journal().push_back(std::string(getName() ? getName() : "?") + "." + what + ":" +
                          std::to_string(event.mouseClickCount));
   }
   void onMouseDown(const GuiEvent& e) override
   {
      note("down", e);
      // Runs after the entry is written, so a script that reacts to the press, even by changing
      // the controls, cannot lose the record.
      Con::executefOnObject(this, 1, "onTestMouseDown");
   }
   void onMouseUp(const GuiEvent& e) override { note("up", e); }
   void onRightMouseDown(const GuiEvent& e) override { note("rdown", e); }
   void onMouseEnter(const GuiEvent& e) override { note("enter", e); }
   void onMouseLeave(const GuiEvent& e) override { note("leave", e); }
   void onMouseDragged(const GuiEvent& e) override { note("drag", e); }
   bool onMouseWheelUp(const GuiEvent& e) override
   {
      note("wheel", e);
      return true;
   }
   bool onKeyDown(const GuiEvent& e) override
   {
      note("key", e);
      // Unlike the wheel handler, this reports the key as not handled, so a test can see the key
      // arrive without the recorder claiming it.
      return false;
   }
   bool onWake() override
   {
      // A name that starts with "NoWake" makes the control refuse to wake, without reaching the
      // parent's onWake. The prefix must be at the start: "MyNoWake" wakes normally.
      if (getName() && std::string(getName()).find("NoWake") == 0)
         return false;
      return Parent::onWake();
   }
};

/// A fresh Sim, a resource manager over a scratch folder (which also takes
/// the font cache) and a canvas named "TestCanvas" (640 x 480, no window)
/// per test.
class GuiTest : public ::testing::Test
{
protected:
   void SetUp() override
   {
      capture.lines().clear();
      // The process id keeps test programs that run at the same time out of each other's folders.
      folder = std::filesystem::temp_directory_path() / ("ombrastel-gui-" + std::to_string(::getpid()));
      std::filesystem::create_directories(folder / "fonts");
      // Points the per-user data folder into the scratch folder, replacing any value already set,
      // so tests leave the real one alone.
      setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
      ResourceManager::create();
      ResourceManager::get()->addResPath(folder.c_str());
      Con::setVariable("$GUI::fontCacheDirectory", (folder / "fonts").c_str());
      Sim::init();
      GuiRecorderCtrl::journal().clear();
      // Script objects need the running Sim, so this follows Sim::init. The profiles are made
      // before the canvas and before any control that names them.
      Con::evaluate("new GuiControlProfile(GuiDefaultProfile) { modal = true; fontType = \"DejaVu Sans\"; fontSize = 14; };"
                    "new GuiControlProfile(PassProfile) { modal = false; };"
                    "new GuiControlProfile(FocusProfile) { tab = true; canKeyFocus = true; modal = true; };",
                    false, "setup.cs");
      canvas = new GuiCanvas;
      // A fatal failure here makes googletest skip the test body, so tests can use the canvas
      // without checking it.
      ASSERT_TRUE(canvas->registerObjectWithName("TestCanvas"));
   }
   void TearDown() override
   {
      // The reverse of SetUp: the objects go before the resource manager they may have loaded
      // from, and the folder goes last.
      Sim::shutdown();
      ResourceManager::destroy();
      std::error_code ignored;
      // With an error code, a failed removal is ignored instead of throwing out of TearDown.
      std::filesystem::remove_all(folder, ignored);
   }
   std::string path(const char* name) const { return (folder / name).string(); }

   static void eval(const char* text) { Con::evaluate(text, false, "test.cs"); }
   // Returns null when no control has that name, so a test that chains a call onto the result
   // needs the control to exist.
   static GuiControl* control(const char* name)
   {
      GuiControl* c = nullptr;
      Sim::findObject(name, c);
      return c;
   }

   void mouseMove(S32 x, S32 y)
   {
      MouseMoveEvent move;
      move.xPos = x;
      move.yPos = y;
      canvas->processMouseMove(&move);
   }
   // Carries no position: the press lands where the last mouseMove left the pointer, so call that
   // first. Returns what the canvas reports for the event.
   bool button(U16 code, U8 action)
   {
      InputEvent e;
      e.deviceType = MouseDeviceType;
      e.objType = InputObjectButton;
      e.objInst = code;
      e.action = action;
      e.value = action == InputActionMake ? 1.0f : 0.0f;
      return canvas->processInputEvent(&e);
   }
   void click(U16 code = KEY_BUTTON0)
   {
      button(code, InputActionMake);
      button(code, InputActionBreak);
   }
   /// The key code of a capital letter (Ctrl+letter shortcuts).
   static constexpr U8 letter(char c) { return U8(KEY_A + (c - 'A')); }
   // Sends a single press or release through the canvas, which passes it to the focused control.
   // Typed text uses code 0 with the character in ascii.
   bool key(U16 code, U8 action, U8 modifier = 0, U16 ascii = 0)
   {
      InputEvent e;
      e.deviceType = KeyboardDeviceType;
      e.objType = InputObjectKey;
      e.objInst = code;
      e.action = action;
      e.modifier = modifier;
      e.ascii = ascii;
      return canvas->processInputEvent(&e);
   }

   ConsoleCapture capture;
   GuiCanvas* canvas = nullptr;
   std::filesystem::path folder;
};
