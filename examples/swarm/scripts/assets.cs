// assets.cs -- the game's pictures, pointer and sounds (made by make-assets.sh).
//
// A missing file is named on the terminal and the game goes on without it:
// its sprites stay blank, its sound stays silent.

$Assets::files = "art/beetles.png art/keeper.png art/ground.png art/cursor.png sounds/catch.wav sounds/bump.wav";

/// Names every missing file of the list; true when all are there.
function Assets::check(%files)
{
   %allThere = true;
   for (%i = 0; %i < getWordCount(%files); %i++)
   {
      %file = getWord(%files, %i);
      if (!isFile(%file))
      {
         echo("missing asset: " @ %file @ " (run make-assets.sh to draw it again)");
         %allThere = false;
      }
   }
   return %allThere;
}

function Assets::load()
{
   Assets::check($Assets::files);
   datablock qelImageMapDatablock(BeetlesMap)
   {
      imageName = "art/beetles.png";
      imageMode = CELL;
      cellWidth = 16;
      cellHeight = 16;
      filterMode = NONE;
   };
   datablock qelImageMapDatablock(GroundMap : BeetlesMap) { imageName = "art/ground.png"; };
   datablock qelImageMapDatablock(KeeperMap)
   {
      imageName = "art/keeper.png";
      imageMode = FULL;
      filterMode = NONE;
   };
   new GuiCursor(AimCursor)
   {
      hotSpot = "8 8";
      bitmapName = "art/cursor.png";
   };

   datablock AudioDescription(EffectSound) { volume = 0.8; isLooping = false; is3D = false; type = 1; };
   datablock AudioProfile(CatchSound) { filename = "sounds/catch.wav"; description = EffectSound; preload = true; };
   datablock AudioProfile(BumpSound) { filename = "sounds/bump.wav"; description = EffectSound; preload = true; };
}
