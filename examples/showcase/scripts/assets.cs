// assets.cs -- the showcase's pictures (made by make-assets.sh).
//
// A missing file is named on the terminal and the showcase goes on without
// it: the backdrop stays plain, check boxes show their words only, the tree
// draws no connectors, the scroll bar shows no pieces and the pointer is the
// engine's small red square.

$Assets::pictures = "art/backdrop.png art/checkbox.png art/tree.png art/scroll.png art/cursor.png";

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
