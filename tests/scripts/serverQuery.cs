// Server queries and file-transfer settings seen from scripts before any query ran.
echo(getServerCount());
echo(setServerInfo(0));
echo(setServerInfo(-1));
cancelServerQuery();
stopServerQuery();
echo($Pref::Net::MaxDownloadSize);
echo($Pref::Net::AllowScriptTransfer);
$Pref::Net::AllowScriptTransfer = "true";
echo($Pref::Net::AllowScriptTransfer);
echo(getVersionNumber());
