// Console variables seen from scripts: one name whatever the case, engine-bound values, number kinds.
$Con::printLevel = 5.7;
echo($con::PRINTLEVEL);
$Con::printLevel++;
echo($Con::printLevel);
$Con::logBufferEnabled = "TRUE";
echo($Con::logBufferEnabled);
$Con::logBufferEnabled = 1;

$Mixed::Case = "kept";
echo($mixed::case);

$f = 0.1;
echo($f);
echo($f * 10);
$i = 7;
$i += 0.5;
echo($i);
$text = "12abc";
echo($text + 1);
$junk = "Infantry";
echo($junk + 1);
echo("[" @ $neverSet @ "]");
