// The texture cache lives from start-up to shutdown: its preferences are
// bound to the engine's values, and a display reset with no textures passes.
enableWinConsole(true);
$pref::OpenGL::textureTrilinear = 5;
echo("trilinear " @ $pref::OpenGL::textureTrilinear);
echo("holds freed " @ clearTextureHolds());
flushTextureCache();
// No window: nothing to read and no file.
screenShot("shot.png", "PNG");
echo("shot written " @ isFile("shot.png"));
function onExit()
{
}

quit();
