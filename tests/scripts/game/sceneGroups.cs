// A small 2D game set up the way a game maker would: rocks spawned from one
// config datablock, a ship built from parts held in a group that steers it
// as one, and a turret that turns towards its target and says when it is
// there.  With $timeAdvance = 32 every frame is one fixed tick.
enableWinConsole(true);
$timeAdvance = 32;

function near(%v) { return mFloor(%v + 0.5); }
function place(%o) { return near(%o.getPositionX()) SPC near(%o.getPositionY()); }

new qelSceneGraph(Scene);

datablock qelSceneObjectDatablock(RockConfig) { Size = "3 3"; Layer = 4; LinearVelocity = "0 5"; points = 25; };
for (%i = 0; %i < 3; %i++)
   new qelSceneObject("Rock" @ %i) { scenegraph = Scene; config = RockConfig; Position = %i * 10 SPC -50; };
echo("rock layer " @ Rock1.getLayer() @ " size " @ Rock1.getSize() @ " worth " @ Rock1.points @ " config "
   @ Rock1.getConfigDatablock() @ " field " @ Rock2.config);

// The ship: a hull with two wings, grouped; the group joins the scene and
// brings its parts with it.
new qelSceneObject(Hull) { Position = "0 0"; Size = "4 8"; };
new qelSceneObject(LeftWing) { Position = "-4 2"; Size = "4 2"; };
new qelSceneObject(RightWing) { Position = "4 2"; Size = "4 2"; };
new qelSceneObjectGroup(Ship);
Ship.add(Hull, LeftWing, RightWing);
Scene.add(Ship);
echo("ship in scene: " @ (Hull.getSceneGraph() == Scene.getId()) @ " area " @ Ship.getPosition() @ " size "
   @ Ship.getSize());

Ship.setPositionX(20);
echo("ship moved: hull " @ place(Hull) @ " wings " @ place(LeftWing) @ " / " @ place(RightWing));
Ship.setRotation(90);
echo("ship turned: hull " @ place(Hull) @ " wings " @ place(LeftWing) @ " / " @ place(RightWing) @ " wing angle "
   @ near(LeftWing.getRotation()));
Ship.setRotation(0);
Ship.setLayer(2);
echo("ship layer " @ Ship.getLayer() @ " wing layer " @ RightWing.getLayer());

// A part cannot be in two ships, and a ship cannot hold itself.
new qelSceneObjectGroup(Wreck);
Wreck.add(LeftWing);
echo("left wing now in wreck: " @ Wreck.isMember(LeftWing) @ " ship keeps " @ Ship.getCount() @ " parts");
Ship.add(Wreck);
Wreck.add(Ship);

// Scrapping the ship leaves its parts flying in the scene.
Ship.delete();
echo("after scrapping: hull in scene " @ (Hull.getSceneGraph() == Scene.getId()) @ ", a direct member "
   @ Scene.isMember(Hull) @ "; wreck in scene " @ Scene.isMember(Wreck) @ " with the wing in scene "
   @ (LeftWing.getSceneGraph() == Scene.getId()));

// The turret turns the short way to its target and calls back on arrival.
new qelSceneObject(Turret) { class = Gun; scenegraph = Scene; Size = "2 2"; Rotation = 350; };
Turret.rotateTo(20, 90, true, true);
echo("turret turning at " @ Turret.getAngularVelocity());
function Gun::onRotationTarget(%this)
{
   echo("tick " @ $tick @ " turret on target at " @ near(%this.getRotation()));
}

new qelSceneObject(Clock) { class = Ticker; scenegraph = Scene; };
Clock.enableUpdateCallback();
function Ticker::onUpdate(%this)
{
   $tick++;
   if ($tick == 20)
   {
      echo("tick 20 rock at " @ place(Rock0));
      quit();
   }
}

function onExit()
{
   echo("onExit");
}
