// A 2D scene stepped by the game's frames: with $timeAdvance = 32 every
// frame is one fixed tick.  A ball falls under the scene's force onto a
// floor and bounces; a crate slides into its world limit; a lamp rides on
// the crate; a spark dies at its first collision, deleted by its own callback.
enableWinConsole(true);
$timeAdvance = 32;

new qelSceneGraph(Scene);
Scene.setConstantForce("0 100", true);

new qelSceneObject(Ball) { class = Bouncer; scenegraph = Scene; Position = "0 0"; Size = "2 2";
   CollisionActiveSend = true; CollisionCallback = true; CollisionResponseMode = BOUNCE; Restitution = 1; };
new qelSceneObject(Floor) { scenegraph = Scene; Position = "0 20"; Size = "40 2"; Immovable = true;
   CollisionActiveReceive = true; };

function Bouncer::onCollision(%this, %hit, %src, %dst, %time, %normal, %count, %contacts)
{
   $bounces++;
   if ($bounces <= 2)
      echo("tick " @ $tick @ " ball hits " @ %hit.getName() @ " normal " @ %normal @ " contacts " @ %count);
}

new qelSceneObject(Crate) { class = Slider; scenegraph = Scene; Position = "0 -20"; Size = "4 4";
   LinearVelocity = "50 0"; ForceScale = 0; };
Crate.setWorldLimit(CLAMP, "-10 -30 10 -10", true);
function Slider::onWorldLimit(%this, %mode, %side)
{
   $limitCalls++;
   echo("tick " @ $tick @ " crate limit " @ %mode @ " " @ %side @ " at x " @ mFloor(%this.getPositionX() + 0.5)
      @ " velocity " @ %this.getLinearVelocity());
}

new qelSceneObject(Lamp) { scenegraph = Scene; Size = "1 1"; };
echo("lamp mounts at link " @ Lamp.mount(Crate, "0 -1"));
echo("lamp cannot carry the crate: " @ Crate.mount(Lamp));

new qelSceneObject(Spark) { class = Ember; scenegraph = Scene; Position = "30 0"; Size = "1 1";
   LinearVelocity = "0 -100"; CollisionActiveSend = true; CollisionCallback = true; };
new qelSceneObject(Roof) { scenegraph = Scene; Position = "30 -10"; Size = "10 2"; Immovable = true;
   CollisionActiveReceive = true; };
function Ember::onCollision(%this, %hit)
{
   echo("tick " @ $tick @ " spark hits " @ %hit.getName() @ " and deletes itself");
   %this.delete();
   echo("  still there until the next tick: " @ isObject(%this));
}
function Scene::onSafeDelete(%this, %id)
{
   echo("tick " @ $tick @ " safe delete of " @ %id.getName());
}

new qelSceneObject(Clock) { class = Ticker; scenegraph = Scene; };
Clock.enableUpdateCallback();
function Ticker::onUpdate(%this)
{
   $tick++;
   if ($tick == 20)
      echo("tick 20 lamp at " @ Lamp.getPosition() @ " crate at " @ Crate.getPosition() @ " ball rising "
         @ (Ball.getLinearVelocityY() < 0));
   if ($tick == 250)
   {
      echo("scene time " @ Scene.getSceneTime() @ " objects " @ Scene.getSceneObjectCount() @ " bounces "
         @ $bounces @ " crate limit calls " @ $limitCalls @ " ball above the floor " @ (Ball.getPositionY() < 19));
      quit();
   }
}

function onExit()
{
   echo("onExit");
}
