// Script calls given huge or hostile numbers: each reads its numbers the way
// every script argument is read (saturated at the int limits, "nan" as 0),
// refuses a count it cannot build with its own message, and
// never hangs, grows without bound or converts a number out of range.
new qelSceneGraph(Scene);
new qelSceneWindow(View) { Extent = "200 150"; };
View.setSceneGraph(Scene);
View.setCurrentCameraArea(0, 0, 100, 75);
new qelShapeVector(Shape) { scenegraph = Scene; };
new qelTextObject(Words) { scenegraph = Scene; };
Scene.getGlobalTileMap().createTileLayer(4, 4, 1, 1).setName(Grid);
new qelTileLayer(Wide);
Wide.createLayer(4, 4, 1, 1);
Wide.setSize("1e30 1e30");

// Each row is one call, then (after a tab) a query to show for a call that
// returns nothing; the call's messages come first.
$row[0] = "setWord(\"\", 2147483647, \"x\")";
$row[1] = "setField(\"a\", \"2147483648\", \"x\")";
$row[2] = "setRecord(\"a\", 1000001, \"x\")";
$row[3] = "strlen(setWord(\"\", 1000000, \"x\"))";
$row[4] = "setWord(\"a\", 2, \"x\")";
$row[5] = "getWords(\"a b c\", 1, \"2147483648\")";
$row[6] = "getWord(\"a b\", 2147483647) @ removeWord(\"a b\", 2147483647)";
$row[7] = "Shape.setPolyPrimitive(3)" TAB "getWordCount(Shape.getPoly())";
$row[8] = "Shape.setPolyPrimitive(2147483647)" TAB "getWordCount(Shape.getPoly())";
$row[9] = "Shape.setPolyPrimitive(4097)" TAB "getWordCount(Shape.getPoly())";
$row[10] = "Shape.setPolyPrimitive(4096)" TAB "getWordCount(Shape.getPoly())";
$row[11] = "Shape.setPolyCustom(\"2147483648\", \"\")" TAB "getWordCount(Shape.getPoly())";
$row[12] = "Words.addAutoFontSize(\"2147483648\", 1, 1)";
$row[13] = "Words.addAutoFontSize(1000, \"1e-30\", 1)";
$row[14] = "View.getCanvasPoint(\"2147483648\", \"-2147483649\")";
$row[15] = "View.getIsWindowPoint(\"1e309\", \"1e309\")";
$row[16] = "View.getIsWindowPoint(\"-1e309\", 10)";
$row[17] = "View.getIsWindowPoint(50, 37)";
$row[18] = "Grid.createLayer(-1, 1, 1, 1)" TAB "Grid.getTileCount()";
$row[19] = "Grid.createLayer(\"1e309\", \"nan\", 1, 1)" TAB "Grid.getTileCount()";
$row[20] = "Wide.pickTile(\"1e29\", \"1e29\")";
$row[21] = "Wide.pickTile(0.5, 0.5)";
$row[22] = "Grid.pickTile(\"1e309\", \"1e309\")";
$row[23] = "Scene.pickLine(500, 500, 600, 600)";
$row[24] = "Scene.pickRect(500, 500, 600, 600)";
$rows = 25;

for (%i = 0; %i < $rows; %i++)
{
   %call = getField($row[%i], 0);
   %query = getField($row[%i], 1);
   $result = "";
   if (%query $= "")
      eval("$result = " @ %call @ ";");
   else
   {
      eval(%call @ ";");
      eval("$result = " @ %query @ ";");
   }
   echo(%call, " => ", $result);
}
