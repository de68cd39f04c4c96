// Scene graph script methods: picks and their argument shapes, draw order, groups, layer sort fields.
function names(%list)
{
   %out = "";
   for (%i = 0; %i < getWordCount(%list); %i++)
   {
      %o = getWord(%list, %i);
      %out = %out @ (%o.getName() $= "" ? %o.getClassName() : %o.getName()) @ " ";
   }
   return "[" @ %out @ "]";
}

new qelSceneGraph(Picks);
new qelSceneObject(Back) { scenegraph = Picks; Position = "0 0"; Size = "4 4"; Layer = 2; };
new qelSceneObject(Front) { scenegraph = Picks; Position = "1 0"; Size = "4 4"; Layer = 1; };
new qelSceneObject(Far) { scenegraph = Picks; Position = "50 50"; Size = "2 2"; Layer = 1; };

echo("point ", names(Picks.pickPoint("1 0")), names(Picks.pickPoint(1, 0)), names(Picks.pickPoint("1 0", -1, 4)));
echo("point excluding ", names(Picks.pickPoint(1, 0, -1, -1, false, Front)), " nothing ", names(Picks.pickPoint("100 -100")));
echo("point count 6 ", names(Picks.pickPoint("1 0", -1, -1, false)));
Picks.pickPoint("1 0", -1, -1, false, Front, 1);
Picks.pickPoint(1);
Picks.pickPoint(1, 0, -1, -1, false, NoSuchObject);
echo("line ", names(Picks.pickLine("-10 0 10 0")), names(Picks.pickLine("10 0", "-10 0")), names(Picks.pickLine(-10, 0, 10, 0)));
Picks.pickLine(1, 2, 3);
echo("rect ", names(Picks.pickRect("40 40 60 60")), names(Picks.pickRect("40 40", "60 60")), names(Picks.pickRect(-1, -1, 60, 60, 1)));
Picks.pickRect("0 0 1 1", 1, 1, 1, 1, 1, 1);
echo("radius ", names(Picks.pickRadius("50 50", 1)), names(Picks.pickRadius(50, 48.5, 1)), names(Picks.pickRadius(50, 45, 1)));
Picks.pickRadius(50, 50);

// Draw order within a layer and across the scene.
new qelSceneObject(Twin) { scenegraph = Picks; Position = "1 0"; Size = "4 4"; Layer = 1; };
echo("to back ", Picks.setLayerDrawOrder(Twin, "back"), " ", names(Picks.pickPoint(1, 0, -1, 2)));
echo("to front ", Picks.setLayerDrawOrder(Twin, "FRONT"), " ", names(Picks.pickPoint(1, 0, -1, 2)));
echo("bad command ", Picks.setLayerDrawOrder(Twin, "up"), " bad object ", Picks.setSceneDrawOrder(NoSuchObject, "front"));
echo("scene back ", Picks.setSceneDrawOrder(Front, "BACKWARD"), " layer ", Front.Layer);
Picks.setSceneDrawOrder(Twin, "sideways");

// Groups come and go as a whole.
new qelSceneObjectGroup(Flock);
new qelSceneObject(Bird);
Flock.add(Bird);
Picks.addToScene(Flock);
echo("group in ", Bird.scenegraph $= "Picks", " count ", Picks.getSceneObjectCount());
Picks.removeFromScene(Flock);
echo("group out ", Bird.scenegraph $= "", " still grouped ", Flock.isMember(Bird));
new SimObject(Plain);
Picks.addToScene(Plain);
Picks.removeFromScene(Plain);
$pref::QEL::warnSceneOccupancy = true;
Picks.removeFromScene(Plain);

// One sort field per layer.
Picks.layerSortMode3 = "-Y Axis";
Picks.layerSortMode31 = "x axis";
echo("sort ", Picks.layerSortMode3, "|", Picks.layerSortMode4, "|", Picks.layerSortMode31, "|", Picks.layerSortMode0);
