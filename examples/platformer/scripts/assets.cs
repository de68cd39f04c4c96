// assets.cs -- the game's pictures and sounds (made by make-assets.sh).
//
// A missing file is named on the terminal and the game goes on without it:
// its sprites stay blank, its sound stays silent.

$Assets::pictures = "art/tiles.png art/hero.png art/coin.png art/spark.png art/hills.png";
$Assets::sounds = "sounds/jump.wav sounds/coin.wav sounds/land.wav";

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
   Assets::check($Assets::pictures);
   datablock qelImageMapDatablock(TilesMap)
   {
      imageName = "art/tiles.png";
      imageMode = CELL;
      cellWidth = 16;
      cellHeight = 16;
      filterMode = NONE;
   };
   datablock qelImageMapDatablock(HeroMap : TilesMap) { imageName = "art/hero.png"; };
   datablock qelImageMapDatablock(CoinMap : TilesMap) { imageName = "art/coin.png"; };
   datablock qelImageMapDatablock(SparkMap)
   {
      imageName = "art/spark.png";
      imageMode = FULL;
      filterMode = SMOOTH;
   };
   datablock qelImageMapDatablock(HillsMap)
   {
      imageName = "art/hills.png";
      imageMode = FULL;
      filterMode = NONE;
   };

   datablock qelAnimationDatablock(HeroRunAnimation)
   {
      imageMap = HeroMap;
      animationFrames = "1 2";
      animationTime = 0.3;
   };
   // Standing and jumping are one-frame animations: the hero is an animated
   // sprite, and these are the pictures it shows when it does not run.
   datablock qelAnimationDatablock(HeroStandAnimation : HeroRunAnimation) { animationFrames = "0"; };
   datablock qelAnimationDatablock(HeroJumpAnimation : HeroRunAnimation) { animationFrames = "3"; };
   datablock qelAnimationDatablock(CoinSpinAnimation)
   {
      imageMap = CoinMap;
      animationFrames = "0 1 2 3";
      animationTime = 0.8;
      randomStart = true;
   };

   Assets::check($Assets::sounds);
   datablock AudioDescription(EffectSound) { volume = 0.8; isLooping = false; is3D = false; type = 1; };
   datablock AudioProfile(JumpSound) { filename = "sounds/jump.wav"; description = EffectSound; preload = true; };
   datablock AudioProfile(CoinSound) { filename = "sounds/coin.wav"; description = EffectSound; preload = true; };
   datablock AudioProfile(LandSound) { filename = "sounds/land.wav"; description = EffectSound; preload = true; };
}
