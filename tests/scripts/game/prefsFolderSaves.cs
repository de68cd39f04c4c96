// What a game saves in its preferences folder is found at every later start,
// whether it keeps the default names (default.cs), names the folder with the
// two globals (best.cs in the first two runs) or with setCompanyAndProduct
// (the third), and also when it looked for the file before naming the folder.
enableWinConsole(true);

function onExit()
{
}

if ($Game::argv4 $= "run1")
{
   $Default::saved = 1;
   export("$Default::*", "default.cs");
   $Game::CompanyName = "Acme Games";
   $Game::ProductName = "Rocket";
   $Best::score = 120;
   export("$Best::*", "best.cs");
   echo("run 1 saved: " @ isFile("best.cs"));
}
else if ($Game::argv4 $= "run2")
{
   echo("run 2 before naming: " @ isFile("default.cs") SPC isFile("best.cs"));
   $Game::CompanyName = "Acme Games";
   $Game::ProductName = "Rocket";
   echo("run 2 found: " @ isFile("best.cs"));
   exec("best.cs");
   echo("run 2 best: " @ $Best::score);
}
else
{
   setCompanyAndProduct("Acme Games", "Rocket");
   echo("run 3 found: " @ isFile("best.cs"));
   exec("best.cs");
   echo("run 3 best: " @ $Best::score);
}
quit();
