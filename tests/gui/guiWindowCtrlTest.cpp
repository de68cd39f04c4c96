// guiWindowCtrlTest.cpp -- the window control with the 23-piece frame bitmap: moving, resizing, the three buttons, focus cycling and drawing.
#include "guiRenderSupport.h"

#include "gui/controls/guiWindowCtrl.h"

#include <cstdio>
#include <cstring>

namespace
{
   const char* const WindowProfiles =
      "new GuiControlProfile(WindowProfile) { bitmap = $windowFrame; fillColor = \"0 0 90\"; fontColor = \"255 255 255\"; };";

   /// Texture loading needs the texture manager; the GL context is optional.
   class GuiWindowTest : public GuiTest
   {
   protected:
      void SetUp() override
      {
         TextureManager::create();
         GuiTest::SetUp();
         ResourceManager::get()->addResPath(OMBRASTEL_TEST_DATA);
         Con::setVariable("$windowFrame", (std::string(OMBRASTEL_TEST_DATA) + "/window/windowFrame.png").c_str());
         eval(WindowProfiles);
         eval("$pressed = 0; $closed = 0;");
      }
      void TearDown() override
      {
         GuiTest::TearDown();
         TextureManager::preDestroy();
         TextureManager::destroy();
      }
      /// A screen "Screen" of the given extent holding the script's windows.
      void show(const char* extent, const std::string& windows)
      {
         eval(("new GuiControl(Screen) { Extent = \"" + std::string(extent) + "\"; " + windows + "};").c_str());
         canvas->setContent(control("Screen"));
         control("Screen")->setExtent(Point2I(std::atoi(extent), std::atoi(std::strchr(extent, ' ') + 1)));
      }
      static std::string window(const char* name, const char* bounds, const char* fields = "")
      {
         std::string b(bounds);
         size_t cut = b.find(' ', b.find(' ') + 1);
         return std::string("new GuiWindowCtrl(") + name + ") { Profile = \"WindowProfile\"; Position = \"" +
                b.substr(0, cut) + "\"; Extent = \"" + b.substr(cut + 1) + "\"; " + fields + "};";
      }
      GuiWindowCtrl* win(const char* name) { return dynamic_cast<GuiWindowCtrl*>(control(name)); }
      void drag(Point2I from, Point2I to)
      {
         mouseMove(from.x, from.y);
         button(KEY_BUTTON0, InputActionMake);
         mouseMove(to.x, to.y);
         button(KEY_BUTTON0, InputActionBreak);
      }
      void clickAt(S32 x, S32 y)
      {
         mouseMove(x, y);
         click();
      }
   };
}

TEST_F(GuiWindowTest, TitleDragAndEdgeResizeStayInsideTheParent)
{
   show("640 480", window("W", "10 10 200 150", "minSize = \"300 300\"; MinExtent = \"80 60\";"));
   GuiWindowCtrl* w = win("W");
   // The buttons lie at the right of the title bar: close at 184, maximise 166, minimise 148.
   drag(Point2I(50, 15), Point2I(20, 5));
   EXPECT_EQ(w->getPosition(), Point2I(0, 0));
   drag(Point2I(50, 5), Point2I(2000, 2000));
   EXPECT_EQ(w->getBounds(), RectI(440, 330, 200, 150));

   // The bottom-right zone resizes both axes: beyond the parent's extent it
   // stops there, below MinExtent at MinExtent (minSize does not count).
   w->resize(Point2I(0, 0), Point2I(200, 150));
   drag(Point2I(195, 145), Point2I(5000, 5000));
   EXPECT_EQ(w->getExtent(), Point2I(640, 480));
   drag(Point2I(635, 475), Point2I(-500, -500));
   EXPECT_EQ(w->getExtent(), Point2I(80, 60));
   // The right zone alone resizes only the width; canMove false keeps the window still.
   drag(Point2I(75, 40), Point2I(125, 90));
   EXPECT_EQ(w->getExtent(), Point2I(130, 60));
   eval("W.canMove = false;");
   drag(Point2I(20, 5), Point2I(120, 105));
   EXPECT_EQ(w->getPosition(), Point2I(0, 0));
}

TEST_F(GuiWindowTest, CloseRunsItsCommandOnlyWhenReleasedOverTheButton)
{
   show("640 480", window("W", "0 0 200 150", "closeCommand = \"$closed++;\";") +
                       window("Quiet", "300 0 200 150"));
   drag(Point2I(190, 8), Point2I(100, 8));
   EXPECT_EQ(Con::getIntVariable("$closed"), 0);
   clickAt(190, 8);
   EXPECT_EQ(Con::getIntVariable("$closed"), 1);
   clickAt(490, 8);   // an empty command does nothing
   EXPECT_EQ(Con::getIntVariable("$closed"), 1);

   // A window that deletes itself from its close command.
   eval("W.closeCommand = \"W.delete();\";");
   clickAt(190, 8);
   EXPECT_EQ(control("W"), nullptr);
   EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
}

TEST_F(GuiWindowTest, MaximiseMinimiseAndRestore)
{
   show("640 480", window("W", "30 40 200 150", "new GuiButtonCtrl(Inner) { Position = \"10 2\"; Extent = \"30 14\"; "
                                                "command = \"$pressed++;\"; };"));
   GuiWindowCtrl* w = win("W");
   clickAt(30 + 170, 48);   // maximise
   EXPECT_TRUE(w->isMaximized());
   EXPECT_EQ(w->getBounds(), RectI(0, 0, 640, 480));
   clickAt(640 - 52 + 4, 8);   // minimise from maximised: the standard bounds stay
   S32 slot = -2;
   EXPECT_TRUE(w->isMinimized(slot));
   EXPECT_FALSE(w->isMaximized());
   EXPECT_EQ(slot, 0);
   EXPECT_EQ(w->getBounds(), RectI(2, 456, 98, 20));

   // Minimised, its children are neither hit nor pressed.
   clickAt(2 + 20, 456 + 8);
   EXPECT_EQ(Con::getIntVariable("$pressed"), 0);

   // The restore button (in the minimise button's place) returns to the standard bounds.
   clickAt(2 + 46 + 4, 456 + 8);
   EXPECT_FALSE(w->isMinimized(slot));
   EXPECT_EQ(w->getBounds(), RectI(30, 40, 200, 150));
   clickAt(30 + 20, 40 + 8);
   EXPECT_EQ(Con::getIntVariable("$pressed"), 1);
}

TEST_F(GuiWindowTest, MinimisedWindowsTakeSlotsInsideTheParent)
{
   std::string windows;
   const char* names[] = {"A", "B", "C", "D", "E"};
   for (const char* name : names)
      windows += window(name, "0 0 200 150");
   show("250 300", windows);
   S32 slot = -1;
   // Two slots a row fit in 250 pixels; rows grow upward by title height + 2.
   const RectI expected[] = {RectI(2, 276, 98, 20), RectI(102, 276, 98, 20), RectI(2, 254, 98, 20),
                             RectI(102, 254, 98, 20), RectI(2, 232, 98, 20)};
   for (S32 i = 0; i < 5; i++)
   {
      GuiWindowCtrl* w = win(names[i]);
      w->selectWindow();
      clickAt(148 + 4, 8);
      ASSERT_TRUE(w->isMinimized(slot)) << names[i];
      EXPECT_EQ(slot, i);
      EXPECT_EQ(w->getBounds(), expected[i]) << names[i];
   }

   // A parent narrower than 100 pixels has no room: nothing happens.
   control("Screen")->deleteObject();
   show("90 300", window("Narrow", "0 0 80 100", "MinExtent = \"10 10\";"));
   clickAt(28 + 4, 8);
   EXPECT_FALSE(win("Narrow")->isMinimized(slot));
   EXPECT_EQ(win("Narrow")->getExtent(), Point2I(80, 100));
}

TEST_F(GuiWindowTest, ClicksRaiseAndCtrlTabCyclesWindowsWithFocus)
{
   const char* focusable = "new GuiButtonCtrl(%s) { Profile = \"FocusProfile\"; Position = \"10 30\"; };";
   char a[128], b[128];
   std::snprintf(a, sizeof(a), focusable, "EditA");
   std::snprintf(b, sizeof(b), focusable, "EditB");
   eval(("new GuiControl(Screen) {" + window("A", "0 0 200 150", a) + window("Empty", "0 200 200 150") +
         window("B", "300 0 200 150", b) + "};").c_str());
   // The windows that hold a focusable control count on wake: tab indexes 0, 1.
   canvas->setContent(control("Screen"));
   EXPECT_EQ(win("A")->getTabIndex(), 0);
   EXPECT_EQ(win("Empty")->getTabIndex(), -1);
   EXPECT_EQ(win("B")->getTabIndex(), 1);

   clickAt(50, 5);
   GuiControl* screen = control("Screen");
   EXPECT_EQ(screen->objectAt(S32(screen->size()) - 1), win("A"));
   EXPECT_EQ(canvas->mFirstResponder.get(), control("EditA"));

   key(KEY_TAB, InputActionMake, SI_LCTRL);
   EXPECT_EQ(screen->objectAt(S32(screen->size()) - 1), win("B"));
   EXPECT_EQ(canvas->mFirstResponder.get(), control("EditB"));
   // From the highest index back to 0.
   key(KEY_TAB, InputActionMake, SI_LCTRL);
   EXPECT_EQ(canvas->mFirstResponder.get(), control("EditA"));
   // Plain Tab stays inside the window.
   key(KEY_TAB, InputActionMake);
   EXPECT_EQ(canvas->mFirstResponder.get(), control("EditA"));
}

TEST_F(GuiWindowTest, EdgeZonesPickTheResizeCursor)
{
   show("640 480", window("W", "100 100 200 150", "resizeHeight = false;") + window("Both", "300 300 100 100"));
   struct Case
   {
      const char* window;
      Point2I point;
      S32 shape;
   };
   // Zones are 10 pixels (title height 20 / 2) along the right and bottom edges.
   const Case cases[] = {
      {"Both", Point2I(395, 395), 8}, {"Both", Point2I(350, 395), 4}, {"Both", Point2I(395, 350), 3},
      {"Both", Point2I(350, 350), -1}, {"W", Point2I(295, 245), 3}, {"W", Point2I(200, 245), -1},
   };
   for (const Case& c : cases)
   {
      GuiCursor* cursor = nullptr;
      bool show = true;
      GuiEvent e;
      e.mousePoint = c.point;
      win(c.window)->updateCursorShape(cursor, show, e);
      EXPECT_EQ(gPushedCursorShape, c.shape) << c.window << " " << c.point.x << "," << c.point.y;
   }
}

TEST_F(GuiWindowTest, AProfileWithTooFewPiecesFailsTheWake)
{
   eval("new GuiControlProfile(BareProfile) {};");
   show("640 480", "new GuiWindowCtrl(Bare) { Profile = \"BareProfile\"; };");
   EXPECT_TRUE(capture.saw("GuiWindowCtrl::onWake() - profile 'BareProfile' has 0 of the 23 bitmap pieces a window needs."));
   EXPECT_EQ(control("Bare"), nullptr);
}

namespace
{
   /// The colour of piece i of data/window/windowFrame.png (see makeWindowFrame.sh).
   ColorI framePieceColor(S32 i)
   {
      return ColorI(U8(20 + 9 * i), U8(230 - 8 * i), U8(60 + 40 * (i % 4)));
   }

   class GuiWindowRenderTest : public GuiRenderTest
   {
   protected:
      void SetUp() override
      {
         GuiRenderTest::SetUp();
         if (IsSkipped())
            return;
         ResourceManager::get()->addResPath(OMBRASTEL_TEST_DATA);
         Con::setVariable("$windowFrame", (std::string(OMBRASTEL_TEST_DATA) + "/window/windowFrame.png").c_str());
         eval(WindowProfiles);
      }
   };
}

TEST_F(GuiWindowRenderTest, FramesArePiecedTogetherByFocusAndState)
{
   eval("new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiWindowCtrl(Back) { Profile = \"WindowProfile\"; Position = \"10 10\"; Extent = \"200 150\";"
        "      text = \"Back\"; canMaximize = false; };"
        "   new GuiWindowCtrl(Front) { Profile = \"WindowProfile\"; Position = \"230 10\"; Extent = \"200 150\"; text = \"Front\";"
        "      new GuiButtonCtrl(Focus) { Profile = \"FocusProfile\"; Position = \"20 40\"; Extent = \"60 20\"; };"
        "   };"
        "};");
   canvas->setContent(control("Screen"));
   control("Focus")->setFirstResponder();
   const glScene::Picture picture = frame();
   struct Probe
   {
      S32 x, y, piece;
   };
   // Back holds no focus: inactive pieces 15-17; Front's frame is active (12-14).
   const Probe probes[] = {
      {12, 12, 15}, {100, 12, 17}, {206, 28, 16}, {232, 12, 12}, {300, 12, 14}, {426, 28, 13},
      {12, 100, 18}, {207, 100, 19}, {12, 157, 20}, {100, 157, 21}, {207, 157, 22},
      {230 + 184 + 4, 14, 0}, {230 + 166 + 4, 14, 3}, {230 + 148 + 4, 14, 9},
      // Back has no maximise button: its minimise button moves nowhere, the gap stays frame.
      {10 + 184 + 4, 14, 0}, {10 + 166 + 4, 14, 17}, {10 + 148 + 4, 14, 9},
   };
   for (const Probe& p : probes)
      EXPECT_TRUE(guiRender::sameRgb(picture.at(p.x, p.y), framePieceColor(p.piece))) << p.x << "," << p.y;
   glScene::expectGoldenPicture(picture, RectI(0, 0, 440, 170), glScene::goldenFile("windows.png"),
                                glScene::TextGoldenTolerance);
}
