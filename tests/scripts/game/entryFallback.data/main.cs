enableWinConsole(true);
echo("main.cs ran");
quit();
