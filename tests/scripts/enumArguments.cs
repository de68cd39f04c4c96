// A name a method takes from a fixed set (a collision mode, a world-limit mode,
// a blend factor, a draw-order command, ...) that is none of them: after the
// method's own message, if it has one, the console names the value given and
// lists the valid ones, as it does for enum fields.  The setting then does what
// it always did (keeps its value, or takes the method's default).
new qelSceneGraph(Scene);
new qelSceneObject(Ship) { scenegraph = Scene; };

Ship.setCollisionDetection(SQUARE);
Ship.setCollisionResponse("");
Ship.CollisionResponseMode = "Bouncy";
echo("collision ", Ship.getCollisionDetection(), " ", Ship.getCollisionResponse());
Ship.setWorldLimit(WALL, "-10 -10 10 10");
Ship.WorldLimitMode = "wrap";
echo("world limit ", getWord(Ship.getWorldLimit(), 0));
Ship.setSrcBlendFactor(HALF);
Ship.setBlending(true, ONE, SRC_COLOUR);
echo("blending ", Ship.getBlending());
Scene.setLayerDrawOrder(Ship, TOP);

new qelParticleEffect(Sparks) { scenegraph = Scene; };
%emitter = Sparks.addEmitter();
%emitter.setParticleOrientationMode(SIDEWAYS);
%emitter.setEmitterType(CIRCLE);
echo("emitter ", %emitter.getParticleOrientationMode(), " ", %emitter.getEmitterType());
Sparks.setEffectLifeMode(FOREVER);

new qelPath(Track) { scenegraph = Scene; };
Track.setPathType(SPLINE);
echo("path ", Track.getPathType());

new m2dQuad(Frame) { scenegraph = Scene; };
Frame.setFillColourMode(SHADED);
echo("fill ", Frame.getFillColourMode());

// A field that takes a name says the same.
new qelTextObject(Words) { scenegraph = Scene; textAlign = "Right"; };
Words.textAlign = "Middle";
echo("align ", Words.textAlign);

new qelSceneWindow(View);
View.setCameraInterpolationMode(SMOOTH);
View.setCameraInterpolationMode(sigmoid);

// Right names, in any case, say nothing.
Ship.setCollisionDetection(circle);
Ship.setWorldLimit(clamp, "-10 -10 10 10");
%emitter.setEmitterType(area);
echo("right names ", Ship.getCollisionDetection(), " ", getWord(Ship.getWorldLimit(), 0), " ", %emitter.getEmitterType());
