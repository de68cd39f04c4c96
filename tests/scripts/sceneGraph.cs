// Scene graph script methods: debug modes, argument shapes, scene files, copies and clones of scene objects.
new qelSceneGraph(Scene);
Scene.setDebugOn("0 3 9");
echo("debug 0 3 1 ", Scene.getDebugOn(0), Scene.getDebugOn(3), Scene.getDebugOn(1), " mode 35 is bit 3 ", Scene.getDebugOn(35));
Scene.setDebugOn(1, 2);
Scene.setDebugOff("0 2");
echo("after off ", Scene.getDebugOn(0), Scene.getDebugOn(1), Scene.getDebugOn(2), Scene.getDebugOn(3));
Scene.setDebugOn("");
Scene.setDebugOff(-1);

Scene.setConstantForce("1 2", true);
echo("force ", Scene.getConstantForce());
Scene.setConstantForce(3, 4);
echo("force ", Scene.getConstantForce());
Scene.setConstantForce("5 6", true, 1);
Scene.setConstantForce(7);
echo("unchanged ", Scene.getConstantForce());
Scene.setConstantForcePolar(90, 2);
echo("polar ", Scene.getConstantForce());
Scene.stopConstantForce();

Scene.removeFromScene(NoSuchObject);
echo("index ", Scene.getSceneObject(5));

new qelSceneObject(Ship) { scenegraph = Scene; Position = "3 4"; Layer = 6; LinearVelocity = "1 0"; };
%clone = Ship.clone();
echo("clone ", %clone.Position, " layer ", %clone.Layer, " in scene ", %clone.scenegraph $= "Scene");
new qelSceneObject(Loose);
echo("loose clone ", Loose.clone());
echo("copy nothing ", Loose.copy(NoSuchObject));
echo("copy loose ", Ship.copy(Loose));
echo("save copy ", Ship.saveCopy("ship.copy"));
new qelSceneObject(Second) { scenegraph = Scene; };
echo("load copy ", Second.loadCopy("ship.copy"), " ", Second.Position, " layer ", Second.Layer);
echo("load missing ", Second.loadCopy("missing.copy"));
echo("loose load ", Loose.loadCopy("ship.copy"));
new BehaviorTemplate(Thruster);
Thruster.addBehaviorField(power, "", int, 5);
Ship.addBehavior(Thruster.createInstance());
Ship.addBehavior(Thruster.createInstance());
Ship.getBehaviorByIndex(1).power = 9;
%twin = Ship.cloneWithBehaviors();
echo("behaviors clone ", %twin.getBehaviorCount(), " powers ", %twin.getBehaviorByIndex(0).power, " ", %twin.getBehaviorByIndex(1).power);
%twin.getBehaviorByIndex(1).power = 2;
echo("original keeps ", Ship.getBehaviorByIndex(1).power, " position ", %twin.Position);

echo("save ", Scene.saveScene("scene.scn"), " count ", Scene.getSceneObjectCount());
new qelSceneGraph(Other);
echo("load ", Other.loadScene("scene.scn"), " count ", Other.getSceneObjectCount());
echo("load missing ", Other.loadScene("missing.scn"));

// "config" holds a 2D datablock: any other name is refused and leaves it empty; a deleted datablock leaves it too.
new ScriptObject(NotADatablock);
datablock qelSceneGraphDatablock(SmallScene) { containerBinCount = 16; };
datablock qelCollisionMaterialDatablock(Rubber) { restitution = 0.9; };
Scene.config = "nosuch";
echo("config '", Scene.config, "'");
Scene.config = SmallScene;
Scene.config = NotADatablock;
echo("config '", Scene.config, "'");
Scene.config = SmallScene;
echo("config ", Scene.config);
SmallScene.delete();
echo("config after delete '", Scene.config, "'");
new qelSceneGraph(Rubbery) { config = Rubber; };
echo("other 2D datablock ", Rubbery.config);
