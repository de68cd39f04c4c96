// Script errors are never silent: while the console window is off, error
// lines still reach the terminal (standard error); warnings stay in the log.
// Runaway recursion fails only its deepest call, so the script goes on.
error("an error before the console window");
warn("a warning stays in the log");
function down(%n) { if (%n <= 0) return 0; return down(%n - 1) + 1; }
$depth = down(200000);
enableWinConsole(true);
echo("depth reached " @ $depth);
error("an error while the window is on shows once");
enableWinConsole(false);
error("an error after the console window");
quit();
