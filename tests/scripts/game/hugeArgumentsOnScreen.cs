// Huge or hostile numbers given to calls that need a window: the video
// functions read them as every script argument is read (saturated at the
// int limits, "nan" as 0), and a scene window and the text objects it draws
// keep far-off points and huge sizes within range.
// The display's and the fonts' start-up reports stay out of the output.
enableWinConsole(false);
%opened = createCanvas("huge arguments");
new qelSceneGraph(Scene);
new qelSceneWindow(View) { Extent = "800 600"; };
Canvas.setContent(View);
View.setSceneGraph(Scene);
View.setCurrentCameraArea(-50, -50, 50, 50);
new qelTextObject(Words) { scenegraph = Scene; font = "DejaVu Sans"; fontSizes = "12"; text = "hi"; };
enableWinConsole(true);
echo("window " @ %opened @ " font sizes " @ Words.fontSizes);

// Each row is one call, then (after a tab) a query to show after it.  The
// display device's own report of a mode change stays out of the output.
$row[0] = "setScreenMode(\"2147483648\", 600, 32, false)" TAB "getRes()";
$row[1] = "setScreenMode(800, \"2147483648\", 32, false)" TAB "getRes()";
$row[2] = "setScreenMode(800, 600, 32, false)" TAB "getRes()";
$row[3] = "videoSetGammaCorrection(\"nan\")" TAB "\"set\"";
$row[4] = "View.setMousePosition(\"1e30\", \"-1e30\")" TAB "\"set\"";
$row[5] = "Words.lineHeight = \"1e30\"" TAB "Words.lineHeight";
$rows = 6;

for (%i = 0; %i < $rows; %i++)
{
   %call = getField($row[%i], 0);
   enableWinConsole(false);
   eval(%call @ ";");
   enableWinConsole(true);
   eval("$result = " @ getField($row[%i], 1) @ ";");
   echo(%call, " => ", $result);
}

// The text object is drawn with its huge line height before the game ends.
function done()
{
   echo("drawn");
   quit();
}
schedule(200, 0, "done");

function onExit()
{
}
