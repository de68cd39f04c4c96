// Method calls made again and again at one place of the code, on objects
// held by locals: what the place remembers (the method it found, the object a
// local's id names) gives way to whatever changed between two of its calls.
enableWinConsole(true);
function onExit() {}
function SiteA::who(%this) { return "A " @ %this.tag; }
function SiteB::who(%this) { return "B " @ %this.tag; }
function SiteA::redo(%this) { return "first"; }
function SiteA::tagOf(%this, %other) { return %this.tag @ "/" @ %other.tag; }
function SiteGone::bye(%this) { %this.delete(); return "bye " @ isObject(%this); }
function SiteB::nothing(%this, %x) {}
function sites_lastCall(%o) { %o.tag = "last"; %o.nothing(%o.tag); }
package SitePackage
{
   function SiteA::who(%this) { return "packaged " @ Parent::who(%this); }
};
function sites_classes(%a, %b)
{
   // One place, objects of two classes in turn, then an object of neither.
   for (%i = 0; %i < 4; %i++)
   {
      %o = %i % 2 ? %b : %a;
      echo(%o.who(), " ", %o.tag, " [", %o.nothing(%i), "]");
   }
   %plain = new ScriptObject() { tag = "p"; };
   %plain.who();
   %plain.delete();
}
function sites_changes(%a)
{
   for (%i = 0; %i < 5; %i++)
   {
      // The method redefined, a package activated and deactivated between
      // two calls of each place.
      if (%i == 1)
         eval("function SiteA::redo(%this) { return \"second \" @ %this.tag; }");
      if (%i == 2)
         activatePackage(SitePackage);
      if (%i == 4)
         deactivatePackage(SitePackage);
      echo(%i, ": ", %a.redo(), " | ", %a.who());
   }
}
function sites_objects(%a, %b)
{
   // A local's object deleted behind its back, or by its own method; the
   // local given another object by an argument of the call made on it.
   for (%i = 0; %i < 3; %i++)
   {
      %k = new ScriptObject() { class = SiteA; tag = "k" @ %i; };
      echo(%k.who());
      $siteOther = %k;
      $siteOther.delete();
      %k.who();
      echo("[", %k.tag, "]");
      %g = new ScriptObject() { class = SiteGone; tag = "g"; };
      echo(%g.bye(), " [", %g.tag, "] ", isObject(%g));
      %g.bye();
      %j = %a;
      echo(%j.tagOf(%j = %b), " ", %j.tag, " ", %j.who());
   }
}
function sites_classNamespace(%template)
{
   // A behavior instance answers its template's namespace, which the
   // template itself has too: a method of the instance's engine class alone
   // is found for the instance only, a script method of the namespace for both.
   %instance = %template.createInstance();
   for (%i = 0; %i < 4; %i++)
   {
      %o = %i % 2 ? %template : %instance;
      echo(%i, ": [", %o.getTemplateName(), "] ", %o.hello());
   }
   %instance.delete();
}
function SiteMover::hello(%this) { return "hello " @ %this.getClassName(); }
$siteA = new ScriptObject() { class = SiteA; tag = "a"; };
$siteB = new ScriptObject() { class = SiteB; tag = "b"; };
sites_classes($siteA, $siteB);
// A method with an empty body gives "", and so does a function ending in a
// call of one.
echo("[", sites_lastCall($siteB), "] ", $siteB.tag);
$siteB.tag = "b";
sites_changes($siteA);
sites_objects($siteA, $siteB);
sites_classNamespace(new BehaviorTemplate(SiteMover));
