// Point and corner arguments of the 2D script methods: a point is one argument of exactly two words or two
// arguments, two corners one argument of four words, two of two words or four arguments; any other shape is
// refused with the method's own message and changes nothing.
new qelSceneGraph(Scene);
new qelSceneObject(Box) { scenegraph = Scene; Size = "2 2"; };
new qelSceneObject(Rider) { scenegraph = Scene; };
new qelSceneWindow(View) { Extent = "200 150"; };
View.setSceneGraph(Scene);
View.setCurrentCameraArea(0, 0, 100, 75);
%layer = Scene.getGlobalTileMap().createTileLayer(4, 4, 1, 1);
%layer.setName(Grid);

// Runs one call and shows its result, or, given a query, the query's result after it; the method's messages
// come first.
function try(%call, %query)
{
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

// A call with nothing to show but its messages.
function run(%call)
{
   eval(%call @ ";");
   echo(%call, " done");
}

// Accepted shapes.
try("Box.setPosition(\"1 2\")", "Box.getPosition()");
try("Box.setPosition(3, 4)", "Box.getPosition()");
try("Box.getWorldPoint(\"1 1\")", "");
try("Box.getLocalPoint(4, 5)", "");
try("View.getWorldPoint(\"100 75\")", "");
try("View.getWorldPoint(200, 150)", "");
try("Box.setArea(\"0 0\", \"10 20\")", "Box.getArea()");

// A first point argument of three words, on every method that reads a point.
try("Box.setPosition(\"1 2 3\")", "Box.getPosition()");
try("Box.getLocalPoint(\"1 2 3\")", "");
try("Box.getWorldPoint(\"1 2 3\")", "");
try("Box.getIsPointInObject(\"1 2 3\")", "");
try("Box.setSortPoint(\"1 2 3\")", "Box.getSortPoint()");
try("Box.setSize(\"1 2 3\")", "Box.getSize()");
try("Box.setCollisionPolyScale(\"1 2 3\")", "Box.getCollisionPolyScale()");
try("Box.setLinearVelocity(\"1 2 3\")", "Box.getLinearVelocity()");
try("Box.setImpulseForce(\"1 2 3\")", "Box.getLinearVelocity()");
try("Box.setConstantForce(\"1 2 3\", true)", "Box.getConstantForce()");
run("Box.setPositionTarget(\"1 2 3\")");
try("Box.moveTo(\"1 2 3\", 5)", "Box.getLinearVelocity()");
try("Box.addLinkPoint(\"1 2 3\")", "Box.getLinkCount()");
run("Box.setLinkPoint(1, \"1 2 3\")");
try("Rider.mount(Box, \"1 2 3\")", "Rider.getIsMounted()");
try("Scene.setConstantForce(\"1 2 3\")", "Scene.getConstantForce()");
try("getWordCount(Scene.pickPoint(\"1 2 3\"))", "");
try("getWordCount(Scene.pickRadius(\"1 2 3\", 50))", "");
run("View.setMousePosition(\"1 2 3\")");
try("View.getWorldPoint(\"1 2 3\")", "");
try("View.getWindowPoint(\"1 2 3\")", "");
try("View.getCanvasPoint(\"1 2 3\")", "");
try("View.getIsWindowPoint(\"1 2 3\")", "");
try("View.setCurrentCameraPosition(\"1 2 3\")", "View.getCurrentCameraPosition()");
try("View.setCurrentCameraPosition(\"1 2\", 5)", "View.getCurrentCameraPosition()");
try("Grid.setPanPosition(\"1 2 3\")", "Grid.getPanPositionX()");
try("Grid.setTileSize(\"1 2 3\")", "Grid.getTileSize()");
try("Grid.getTileType(\"1 2 3\")", "");

// Corners with a word too many, and a two-word corner followed by a single number.
try("Box.setArea(\"0 0 1 1 1\")", "Box.getArea()");
try("Box.setArea(\"0 0\", \"1 1 1\")", "Box.getArea()");
try("getWordCount(Scene.pickRect(\"0 0 50 50 1\"))", "");
try("getWordCount(Scene.pickLine(\"0 0\", 50, 50, 1))", "");
try("View.setCurrentCameraArea(\"0 0 10 10 10\")", "View.getCurrentCameraArea()");
run("View.setViewLimitOn(\"0 0\", \"10 10 10\")");
