// The compiled-in checks of components and behaviors, run as a game runs them
// (the behavior check needs the game's "unitTests/behaviorUnitTest.cs").
enableWinConsole(true);
unitTest_runTests("Components/Behavior");
unitTest_runTests("components/composition");
unitTest_runTests("Components/Simple");
unitTest_runTests("Component/");
echo("template gone ", isObject(aTestTemplate), " behaviors left ", BehaviorSet.getCount());
quit();
