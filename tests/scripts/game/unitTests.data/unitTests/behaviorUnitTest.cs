// behaviorUnitTest.cs -- the script half of the compiled-in behavior check: the methods of its "aTestTemplate" behavior.

// A behavior's methods live in its template's namespace and see its fields.
function aTestTemplate::test(%this)
{
   return %this.getTemplateName() $= "aTestTemplate" && %this.unitTestField $= "";
}

// Parent:: from a template's namespace reaches the engine classes below it.
function aTestTemplate::parent_test(%this)
{
   return Parent::getId(%this) == %this;
}
