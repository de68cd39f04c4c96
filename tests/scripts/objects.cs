// Object creation, names, ids, fields and methods.
%a = new ScriptObject(Alpha);
echo("id ", %a, " name ", %a.getName(), " class ", %a.getClassName());
echo("nameToID ", nameToID("Alpha") == %a, " isObject ", isObject(Alpha), isObject(0), isObject(""));
Alpha.color = "red";
Alpha.list[2] = "two";
echo("color ", Alpha.color, " list2 ", Alpha.list2, " count ", Alpha.getDynamicFieldCount());
function Alpha::hello(%this, %who) { return "hello " @ %who @ " from " @ %this.getName(); }
echo(Alpha.hello("you"));
function Base::describe(%this) { return "base of " @ %this.getId(); }
function Derived::describe(%this) { return "derived, " @ Parent::describe(%this); }
%b = new ScriptObject() { class = "Derived"; superclass = "Base"; size = 3; };
echo(%b.describe(), " size ", %b.size);
echo(%b.getClassNamespace(), " ", %b.getSuperClassNamespace());
%c = new ScriptObject(Copy : Alpha) { extra = 1; };
echo("copied ", Copy.color, " ", Copy.extra);
%g = new SimGroup(G1) {
   new SimGroup(Sub) {
      new ScriptObject(Kid1);
      new ScriptObject(Kid2) { internalName = "second"; };
   };
   new ScriptObject() { internalName = "inner"; };
};
echo("path ", nameToID("G1/Sub/Kid2") == Kid2.getId(), " count ", G1.getCount(), " ", Sub.getCount());
echo("internal ", G1->inner.getGroup() == G1.getId(), " deep ", G1-->second == Kid2.getId());
echo("group ", Kid1.getGroup() == Sub.getId(), " root ", Alpha.getGroup() == nameToID(RootGroup));
$instantGroup = G1;
%d = new ScriptObject(Placed);
echo("instant ", Placed.getGroup() == G1.getId());
$instantGroup = "";
G1.delete();
echo("after delete ", isObject(Kid2), isObject(Placed), isObject(Sub));
new ScriptObject(Dup) { n = 1; };
new ScriptObject(Dup) { n = 2; };
echo("last named ", Dup.n);
%bad = new NoSuchClass(X);
echo("bad ", %bad);
Alpha.nosuch();
// A class naming one of the object's own ancestors would make its namespace
// chain a circle: the link is refused and methods still answer.
%circle = new ScriptObject() { class = "SimObject"; };
echo("circle ", %circle.getClassName(), " ", %circle.getClassNamespace() $= "", " ", %circle.isMethod("nosuch"));
// A class or super class name keeps the spelling the name was first given,
// however later declarations spell it.
function SpelledCls::who(%this) { return "spelled"; }
%s1 = new ScriptObject() { class = SpelledCls; };
%s2 = new ScriptObject() { class = "SPELLEDCLS"; };
%s3 = new ScriptObject() { superclass = "spelledSuper"; };
%s4 = new ScriptObject() { superclass = "SPELLEDSUPER"; };
echo("spellings ", %s2.getClassNamespace(), " ", %s2.who(), " ", %s4.getSuperClassNamespace());
