// strlen, strpos and getSubStr inside a function, where a call whose
// arguments are locals, numbers, arithmetic and constant texts hands them
// over where they lie: each pass runs every call again (the first prepares
// them), and the results must be those the texts give.
package searchOverride
{
   function strpos(%text, %part)
   {
      return "script(" @ %text @ "," @ %part @ ")";
   }
};

function searches(%pass)
{
   %word = "apple:12";
   %long = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho";
   %int = 1234;
   %frac = 2.5;
   %neg = -1;
   %empty = "";
   %colon = strpos(%word, ":");
   %line = "[" @ %colon @ "][" @ strpos(%word, "p") @ "][" @ strpos(%word, "p", 2) @ "][" @ strpos(%word, "p", %colon) @ "]";
   %line = %line @ "[" @ strpos(%word, "") @ "][" @ strpos(%word, "x") @ "][" @ strpos(%word, "1", 100) @ "][" @ strpos(%word, "a", %neg) @ "]";
   %line = %line @ "[" @ strpos(%long, "omicron") @ "][" @ strpos(%int, 3) @ "][" @ strpos(%frac, ".") @ "][" @ strpos(%empty, "") @ "]";
   echo(%pass @ " strpos " @ %line);
   %line = "[" @ strlen(%word) @ "][" @ strlen(%long) @ "][" @ strlen(%int) @ "][" @ strlen(%frac) @ "][" @ strlen(%empty) @ "]";
   %line = %line @ "[" @ strlen(%int * 1000) @ "][" @ strlen(%frac / 3) @ "][" @ strlen("four") @ "][" @ strlen(%neg) @ "]";
   echo(%pass @ " strlen " @ %line);
   %line = "[" @ getSubStr(%word, 0, %colon) @ "][" @ getSubStr(%word, %colon + 1, 100) @ "][" @ getSubStr(%word, 3, 0) @ "]";
   %line = %line @ "[" @ getSubStr(%word, 8, 1) @ "][" @ getSubStr(%word, 50, 2) @ "][" @ getSubStr(%int, 1, 2) @ "][" @ getSubStr(%frac, %frac, 5) @ "]";
   %line = %line @ "[" @ getSubStr(%long, 60, 7) @ "][" @ getSubStr("constant", 2, 3) @ "][" @ getSubStr(%word, "2", "3") @ "]";
   echo(%pass @ " getSubStr " @ %line);
   // Refused counts and places say so each time, as the text form does.
   echo(%pass @ " refused [" @ getSubStr(%word, %neg, 2) @ "][" @ getSubStr(%word, 1, %neg) @ "]");
   // Results stored into locals, one into the text's own local, and read as
   // numbers.
   %part = getSubStr(%word, %colon + 1, strlen(%word) - %colon - 1);
   %count = %part + 1;
   %word = getSubStr(%word, 0, %colon);
   %at = strpos(%long, "zeta");
   echo(%pass @ " stores " @ %part @ " " @ %count @ " " @ %word @ " " @ %at @ " " @ (%at + 0.5));
   // A script function taking the name for a while.
   %found = "";
   for (%i = 0; %i < 3; %i++)
   {
      if (%i == 1)
         activatePackage(searchOverride);
      if (%i == 2)
         deactivatePackage(searchOverride);
      %p = strpos(%long, "beta");
      %found = %found @ %p @ ";";
   }
   echo(%pass @ " override " @ %found);
}
searches(1);
searches(2);
