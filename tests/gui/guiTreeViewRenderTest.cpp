// guiTreeViewRenderTest.cpp -- tree rows drawn on a real GL context: connectors from the profile's pieces, item icons, selected and plain text.
#include "guiRenderSupport.h"

#include "gui/controls/guiTreeViewCtrl.h"

// Draws a small tree with generated bitmaps and compares the frame with a stored picture. The
// connector pieces and icons are written to files first, then reach the script through console
// variables, which must be set before the profile and the icon callback read them. Two roots, one
// of them open with two children, cover both icons as well as selected and plain text.
TEST_F(GuiRenderTest, TreeRowsShowConnectorsIconsAndTheSelection)
{
   // Twelve 16 x 20 pieces: connectors in shades of blue, the tree line grey.
   std::vector<Point2I> sizes(13, Point2I(16, 20));
   std::vector<ColorI> colors;
   // Each piece gets its own colour, so a wrong connector shows up in the picture: piece 3, for
   // example, is (60, 70, 200).
   for (S32 i = 0; i < 13; i++)
      colors.push_back(i == 11 ? ColorI(90, 90, 90) : ColorI(U8(20 * i), U8(40 + 10 * i), 200));
   ASSERT_TRUE(guiRender::writePieces(path("tree.png"), sizes, colors));
   ASSERT_TRUE(guiRender::writePieces(path("leaf.png"), {Point2I(12, 12)}, {ColorI(40, 200, 40)}, true));
   ASSERT_TRUE(guiRender::writePieces(path("folder.png"), {Point2I(12, 12)}, {ColorI(230, 200, 40)}, true));
   ResourceManager::get()->addResPath(folder.c_str());
   Con::setVariable("$treeBitmap", path("tree.png").c_str());
   // Position in the colon-separated list is the icon index: 0 is the leaf, 1 the folder, as
   // passed to insertItem below.
   Con::setVariable("$icons", (path("leaf.png") + ":" + path("folder.png")).c_str());
   eval("new GuiControlProfile(TreeLook) { bitmap = $treeBitmap; fontType = \"DejaVu Sans\"; fontSize = 14;"
        "   fontColor = \"255 255 255\"; fontColorSEL = \"0 0 0\"; fillColorHL = \"200 200 255\"; modal = true; };"
        "function Tree::onDefineIcons(%this) { return %this.buildIconTable($icons); }"
        "new GuiControl(Screen) { Profile = PassProfile; Extent = \"640 480\";"
        "   new GuiScrollCtrl() { Profile = PassProfile; Extent = \"200 120\";"
        "      new GuiTreeViewCtrl(Tree) { Profile = TreeLook; }; }; };");
   canvas->setContent(control("Screen"));
   Con::evaluate("$a = Tree.insertItem(0, \"Animals\", \"\", \"\", 1, 1);"
                 "Tree.insertItem($a, \"Cat\", \"\", \"\", 0, 0);"
                 "$d = Tree.insertItem($a, \"Dog\", \"\", \"\", 0, 0);"
                 "Tree.insertItem(0, \"Plants\", \"\", \"\", 1, 1);"
                 "Tree.expandItem($a); Tree.buildVisibleTree(false); Tree.selectItem($d);",
                 false, nullptr);
   auto* tree = dynamic_cast<GuiTreeViewCtrl*>(control("Tree"));
   ASSERT_EQ(tree->getVisibleItems().size(), 4u);
   const glScene::Picture picture = frame();
   // Four rows of 20 pixels fill the compared height of 80.
   glScene::expectGoldenPicture(picture, RectI(0, 0, 200, 80), glScene::goldenFile("treeRows.png"),
                                glScene::TextGoldenTolerance);
}
