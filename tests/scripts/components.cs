// Components: trees, method forwarding, behaviors, saving and loading.
function Kid::ping(%this, %arg) { echo("ping ", %this.getName(), " ", %arg); return "kid"; }
function Kid::onComponentAdd(%this, %owner) { echo("onComponentAdd ", %this.getName(), " to ", %owner.getName()); }
new DynamicConsoleMethodComponent(Top);
new DynamicConsoleMethodComponent(KidA) { class = "Kid"; };
new DynamicConsoleMethodComponent(KidB) { class = "Kid"; };
echo("add ", Top.addComponents(KidA, KidB, NoSuchThing), " again ", Top.addComponents(KidA), " count ", Top.getComponentCount());
echo("component ", Top.getComponent(0) == KidA.getId(), " bad ", Top.getComponent(2));
// Children hear a method their owner lacks, last added first; no warning.
echo("result [", Top.ping("x"), "]");
function Top::ping(%this, %arg) { echo("ping top ", %arg); return "top"; }
KidA.setEnabled(false);
echo("disabled ", KidA.isEnabled());
Top.callMethod("ping", "y");
KidA.setEnabled(true);
// A tree never contains itself.
echo("self ", Top.addComponents(Top), " cycle ", KidA.addComponents(Top), " count ", KidA.getComponentCount());
// A child deleted elsewhere leaves its owner's list.
KidB.delete();
echo("after delete ", Top.getComponentCount());
// Script children of a component are added as components.
new SimComponent(Nest) { new SimComponent(Inner); };
echo("nested ", Nest.getComponentCount(), " ", Nest.getComponent(0) == Inner.getId());
Nest.delete();
echo("children deleted ", isObject(Inner));
Top.delete();
echo("top deleted ", isObject(KidA));

// Behaviors.
function Mover::onBehaviorAdd(%this) { echo("onBehaviorAdd speed ", %this.speed); }
function Mover::onBehaviorRemove(%this) { echo("onBehaviorRemove ", %this.speed); }
function Mover::step(%this, %n) { echo("Mover step ", %this.speed, " ", %n); %this.Owner.poke(); }
function Spinner::step(%this, %n) { echo("Spinner step ", %n); }
function Body::step(%this, %n) { echo("Body step ", %n); }
function Body::poke(%this) { echo("Body poke"); }
function Mover::poke(%this) { echo("Mover poke must not run"); }
function Body::onBehaviorMissing(%this, %name) { echo("missing ", %name); }
new BehaviorTemplate(Mover) { friendlyName = "Mover"; description = "moves"; behaviorType = "motion"; };
Mover.addBehaviorField("speed", "how fast", "float", "1");
Mover.addBehaviorField("speed", "ignored", "int", "9");
Mover.addBehaviorField("label", "a text", "string", "", "data");
new BehaviorTemplate(Spinner);
echo("fields ", Mover.getBehaviorFieldCount(), " [", Mover.getBehaviorField(0), "] [", Mover.getBehaviorField(5), "] ",
     Mover.getBehaviorFieldUserData(1), " ", Mover.getBehaviorFieldDescription(0), " in set ", BehaviorSet.isMember(Mover));
%body = new BehaviorComponent() { class = "Body"; };
%m = Mover.createInstance();
%s = Spinner.createInstance();
echo("instance ", %m.getTemplateName(), " ", %m.speed);
echo("add ", %body.addBehavior(%m), %body.addBehavior(%s), " count ", %body.getBehaviorCount(),
     " byIndex ", %body.getBehaviorByIndex(1) == %s, %body.getBehaviorByIndex(-1), %body.getBehaviorByIndex(2),
     " byName ", %body.getBehavior(Spinner) == %s, %body.getBehavior(Nothing));
%body.step(7);
echo("reorder ", %body.reOrder(%m SPC 2), " first ", %body.getBehaviorByIndex(0) == %s, " bad ", %body.reOrder(%m SPC 3));
echo("remove ", %body.removeBehavior(%s, false), " kept ", isObject(%s), " owner ", %s.Owner == %body);
%body.addBehavior(%s);
// "delete" is never passed to behaviors.
function Spinner::delete(%this) { echo("Spinner must never get delete"); }
%body.delete();
echo("behaviors deleted ", isObject(%m), isObject(%s));
function Spinner::delete(%this) { return Parent::delete(%this); }
// A saved behavior whose template is missing: a callback when defined, else a warning.
%lost = new BehaviorComponent() { _behavior0 = "Gone\tspeed\t2"; _behavior1 = "Mover\tspeed\t3"; };
echo("lost ", %lost.getBehaviorCount(), " ", %lost.getBehaviorByIndex(0).speed, " fields [", %lost._behavior0, %lost._behavior1, "]");
%quiet = new BehaviorComponent() { class = "Body"; _behavior0 = "Gone"; };
%lost.delete();
%quiet.delete();
