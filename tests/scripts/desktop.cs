// Desktop services with no display and no CD drives: message boxes answer
// at once with what closing them gives, every redbook call reports that no
// device exists, and menus still work as models.
echo("boxes ", messageBox("Title", "Text"), " ", messageBox("T", "M", "Ok"), " ",
     messageBox("T", "M", "savedontsave", "stop"), " ", messageBox("T", "M", "Bogus", "Bogus"));

echo("open ", redbookOpen(), " ", redbookGetLastError());
echo("open named ", redbookOpen("/dev/cdrom"), " ", redbookGetLastError());
echo("close ", redbookClose(), " ", redbookGetLastError());
echo("play ", redbookPlay(0), " ", redbookGetLastError());
echo("stop ", redbookStop(), " ", redbookGetLastError());
echo("tracks ", redbookGetTrackCount(), " volume ", redbookGetVolume(), " set ", redbookSetVolume(2.0));
echo("devices ", redbookGetDeviceCount(), " name '", redbookGetDeviceName(0), "' ", redbookGetLastError());

new PopupMenu(ScriptMenu);
$first = ScriptMenu.insertItem(0, "First", "Ctrl+F");
for ($i = 2; $i <= 99; $i++)
   $last = ScriptMenu.insertItem(-1, "Item " @ $i);
echo("ids ", $first % 100, " ", $last % 100, " ", $last - $first);
echo("full ", ScriptMenu.insertItem(-1, "One too many"));
ScriptMenu.checkItem(0, true);
echo("checked ", ScriptMenu.isItemChecked(0), ScriptMenu.isItemChecked(1));
ScriptMenu.showPopup();
// A menu listens to message queues like any listener.
function ScriptMenu::onMessageReceived(%this, %queue, %event, %data)
{
   echo("menu heard ", %queue, " ", isObject(%event) ? "a message object" : %event, " '", %data, "'");
   return true;
}
echo("listening ", registerMessageListener("MenuQueue", ScriptMenu));
echo("heard ", dispatchMessage("MenuQueue", "open", "file"));
echo("heard object ", dispatchMessageObject("MenuQueue", new Message()));
ScriptMenu.delete();
