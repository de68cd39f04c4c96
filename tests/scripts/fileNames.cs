// Taking file names apart; "~/" and "./" need a running script inside a folder.
echo("fileBase: ", fileBase("a/b/c.tar.gz"), " ", fileBase("a\\b\\plain"), " [", fileBase(""), "]");
echo("fileExt: ", fileExt("a/b/c.tar.gz"), " [", fileExt("noext"), "]");
echo("fileName: ", fileName("a/b/c.tar.gz"), " ", fileName("a\\b\\c.cs"), " ", fileName("bare.cs"));
echo("filePath: ", filePath("a/b/c.tar.gz"), " ", filePath("a\\b\\c.cs"), " [", filePath("bare.cs"), "]");
echo("getModNameFromPath: ", getModNameFromPath("game/data/x.png"), " [", getModNameFromPath("toplevel.cs"), "] [", getModNameFromPath(""), "]");
echo("plain name: ", expandFilename("data/x.png"));
// This script's own name has no folder: "~/" and "./" cannot expand.
echo("tilde: [", expandFilename("~/data/x.png"), "]");
echo("dot: [", expandOldFilename("./b.cs"), "]");
