// qelTileLayer_script.cpp -- script methods of tile layers and their cell argument forms.
#include "console/consoleRegistration.h"
#include "core/stringTable.h"
#include "scene2d/animation/qelAnimationController.h"
#include "scene2d/qelScriptArgs.h"
#include "scene2d/tiles/qelActiveTile.h"
#include "scene2d/tiles/qelTileLayer.h"

namespace
{
   /// A cell is one "x y" argument or two arguments from argv[2] (the spans
   /// of qelPointArgSpan; 0 for a first argument of no word or of three and
   /// more); `next` is the index after it.  Numbers read as integers,
   /// negative ones wrap to large unsigned values (invalid positions).
   struct CellArgs
   {
      U32 x = 0, y = 0;
      // Index of the first argument after the cell: 3 for the "x y" form, 4 for separate x and y.
      // Methods read their own arguments relative to it, so one body serves both forms.
      S32 next = 0;
      // How many arguments the cell took: 1, 2, or 0 when argv[2] has a bad shape. With 0, x and y
      // stay 0 and look like a real cell, so callers must test span before using them.
      S32 span = 0;
   };

   CellArgs readCell(S32 argc, const char** argv)
   {
      CellArgs cell;
      // argv[2] is read without looking at argc; this relies on the methods that come here being
      // registered with a minimum argc of 3 or more.
      cell.span = qelPointArgSpan(argv[2]);
      if (cell.span == 1)
      {
         cell.x = U32(Platform::atoi(qelGetWord(argv[2], 0)));
         cell.y = U32(Platform::atoi(qelGetWord(argv[2], 1)));
      }
      else if (cell.span == 2)
      {
         cell.x = U32(Platform::atoi(argv[2]));
         // A lone "5" with argc 3 gives span 2 but has no y argument. The 0 only avoids reading
         // past argv; the callers' argc checks then reject the call, because next is already 4.
         cell.y = argc > 3 ? U32(Platform::atoi(argv[3])) : 0;
      }
      cell.next = 2 + cell.span;
      return cell;
   }

   /// The cell when argc is `twoWordArgc` (two-word form) or that plus one
   /// (separate form), or `extra` more for an optional last value; else the
   /// method's argument warning and false.
   bool readCellArgs(const char* method, S32 argc, const char** argv, S32 twoWordArgc, S32 extra, CellArgs& cell)
   {
      cell = readCell(argc, argv);
      // The separate form uses one argument more than the two-word form. For setStaticTile
      // (twoWordArgc 4, extra 1), "2 3" has span 1 and accepts argc 4 to 5, while 2, 3 has span 2
      // and accepts argc 5 to 6. The registered limits 4 to 6 cover both forms, so this narrower
      // check is what catches a missing value.
      const S32 base = twoWordArgc + cell.span - 1;
      if (cell.span == 0 || argc < base || argc > base + extra)
      {
         Con::warnf("qelTileLayer::%s() - Invalid number of parameters!", method);
         return false;
      }
      return true;
   }

   /// A point or pair: one two-word argument with argc 3, or two with argc 4.
   bool readPairArgs(const char* className, const char* method, S32 argc, const char** argv, Point2F& out)
   {
      S32 used = 0;
      // The number of arguments used must end exactly at argc. "1 2" followed by a stray third
      // value parses as a point, but is refused because 2 + 1 is not 4.
      if (qelReadPointArg(argc, argv, 2, out, used) && 2 + used == argc)
         return true;
      Con::warnf("%s::%s() - Invalid number of parameters!", className, method);
      return false;
   }

   const char* cellText(U32 x, U32 y)
   {
      char* buffer = Con::allocReturnBuffer(32);
      // Two signed 32-bit numbers, a space and the terminator need at most 24 bytes, so 32 is
      // enough. The casts print a wrapped value as the negative number it came from.
      Platform::sprintf(buffer, 32, "%d %d", S32(x), S32(y));
      return buffer;
   }
}

ConsoleMethod(qelTileLayer, createLayer, void, 6, 6, "(countX, countY, sizeX, sizeY)")
{
   // Counts read as numbers, truncated: a negative one wraps to a count far
   // past the limit, which createLayer refuses.
   object->createLayer(U32(Platform::atofToS32(argv[2])), U32(Platform::atofToS32(argv[3])), Platform::atof(argv[4]),
                       Platform::atof(argv[5]));
}

ConsoleMethod(qelTileLayer, clearLayer, void, 2, 2, "()") { object->clearLayer(); }
ConsoleMethod(qelTileLayer, resetLayer, void, 2, 2, "()") { object->resetLayer(); }

ConsoleMethod(qelTileLayer, setTileCountX, void, 3, 3, "(count)")
{
   // Only the X count changes; the current Y count is passed back in. A negative argument becomes
   // a very large unsigned count, and resizeLayer has to judge it.
   object->resizeLayer(U32(Platform::atoi(argv[2])), object->getTileCountY());
}
ConsoleMethod(qelTileLayer, setTileCountY, void, 3, 3, "(count)")
{
   object->resizeLayer(object->getTileCountX(), U32(Platform::atoi(argv[2])));
}
ConsoleMethod(qelTileLayer, getTileCountX, S32, 2, 2, "()") { return S32(object->getTileCountX()); }
ConsoleMethod(qelTileLayer, getTileCountY, S32, 2, 2, "()") { return S32(object->getTileCountY()); }
ConsoleMethod(qelTileLayer, getTileCount, const char*, 2, 2, "() - \"countX countY\"")
{
   return cellText(object->getTileCountX(), object->getTileCountY());
}

ConsoleMethod(qelTileLayer, resizeLayer, void, 3, 4, "(countX, countY)")
{
   // The cell reader is borrowed for a pair of counts, so "8 4" and 8, 4 both work, with x as the
   // column count and y as the row count.
   CellArgs counts;
   if (readCellArgs("resizeLayer", argc, argv, 3, 0, counts))
      object->resizeLayer(counts.x, counts.y);
}

ConsoleMethod(qelTileLayer, clearTile, void, 3, 4, "(x, y)")
{
   CellArgs cell;
   if (readCellArgs("clearTile", argc, argv, 3, 0, cell))
      object->clearTile(cell.x, cell.y);
}

ConsoleMethod(qelTileLayer, setStaticTile, bool, 4, 6, "(x, y, imageMap, [frame])")
{
   CellArgs cell;
   if (!readCellArgs("setStaticTile", argc, argv, 4, 1, cell))
      return false;
   // The image map sits at next and the frame one after it. For ("2 3", map, 5), next is 3 and
   // argc is 5, so the frame comes from argv[4]; without the last value argc is 4 and the frame is
   // 0.
   const U32 frame = argc > cell.next + 1 ? U32(Platform::atoi(argv[cell.next + 1])) : 0;
   return object->setStaticTile(cell.x, cell.y, argv[cell.next], frame);
}

ConsoleMethod(qelTileLayer, setAnimatedTile, bool, 4, 6, "(x, y, animation, [ownController])")
{
   CellArgs cell;
   if (!readCellArgs("setAnimatedTile", argc, argv, 4, 1, cell))
      return false;
   // The argc test comes first, so argv is not read past its end when the flag is left out; the
   // tile then does not ask for its own controller.
   const bool own = argc > cell.next + 1 && Platform::atob(argv[cell.next + 1]);
   return object->setAnimatedTile(cell.x, cell.y, argv[cell.next], own);
}

ConsoleMethod(qelTileLayer, setActiveTile, S32, 4, 6, "(x, y, className, [datablock]) - the active tile's id or 0")
{
   CellArgs cell;
   if (!readCellArgs("setActiveTile", argc, argv, 4, 1, cell))
      return 0;
   // A missing datablock is passed as an empty name, not as null. The 0 returned for bad arguments
   // is the same result scripts see for no tile.
   return object->setActiveTile(cell.x, cell.y, argv[cell.next], argc > cell.next + 1 ? argv[cell.next + 1] : "");
}

ConsoleMethod(qelTileLayer, setTileScript, bool, 4, 6, "(x, y, script)")
{
   CellArgs cell;
   if (!readCellArgs("setTileScript", argc, argv, 4, 1, cell))
      return false;
   return object->setTileScript(cell.x, cell.y, argv[cell.next]);
}

ConsoleMethod(qelTileLayer, setTileCustomData, bool, 4, 5, "(x, y, data)")
{
   CellArgs cell;
   // The && keeps the setter from running with an unread cell: when the arguments are refused, the
   // result is false and the layer is untouched.
   return readCellArgs("setTileCustomData", argc, argv, 4, 0, cell) &&
          object->setTileCustomData(cell.x, cell.y, argv[cell.next]);
}

ConsoleMethod(qelTileLayer, setTileCollisionActive, bool, 4, 5, "(x, y, active)")
{
   CellArgs cell;
   return readCellArgs("setTileCollisionActive", argc, argv, 4, 0, cell) &&
          object->setTileCollisionActive(cell.x, cell.y, Platform::atob(argv[cell.next]));
}

ConsoleMethod(qelTileLayer, setTileCollisionPolyPrimitive, bool, 4, 5, "(x, y, edges)")
{
   CellArgs cell;
   return readCellArgs("setTileCollisionPolyPrimitive", argc, argv, 4, 0, cell) &&
          object->setTileCollisionPolyPrimitive(cell.x, cell.y, U32(Platform::atoi(argv[cell.next])));
}

ConsoleMethod(qelTileLayer, setTileCollisionPolyCustom, bool, 5, 69, "(x, y, count, points...)")
{
   // readCell is used directly because the argument total varies with the number of points, which
   // readCellArgs cannot express. In the separate form, five slots go to the call's two leading
   // entries, x, y and the count, so the limit of 69 leaves 64 arguments for points.
   const CellArgs cell = readCell(argc, argv);
   // Requires the count and at least one argument after it: argc 5 or more for "x y", 6 or more
   // for x, y. The polygon reader then checks the rest, starting at the count.
   if (cell.span == 0 || argc < cell.next + 2)
   {
      Con::warnf("qelTileLayer::setTileCollisionPolyCustom() - Invalid number of parameters!");
      return false;
   }
   Vector<Point2F> points;
   // The point array is local, and its address is handed over only for the length of this call.
   // The cell is changed only if the whole polygon could be read.
   return qelReadPolygonArgs(argc, argv, cell.next, points) &&
          object->setTileCollisionPolyCustom(cell.x, cell.y, points.size(), points.address());
}

ConsoleMethod(qelTileLayer, setTileCollisionScale, bool, 3, 6, "(x, y, scaleX, [scaleY])")
{
   // "x y sx [sy]" in one argument; "x y" then the scale; or x, y, sx [, sy].
   const U32 words = qelGetWordCount(argv[2]);
   U32 x = 0, y = 0;
   Point2F scale;
   bool valid = true;
   // Reads the scale from words of one text, starting at `index`. With a count of 1 the single
   // value is used for both axes, so "1.5" gives 1.5 by 1.5 and "1.5 2" gives 1.5 by 2.
   auto readScale = [&](const char* text, S32 index, S32 count) {
      scale.x = Platform::atof(qelGetWord(text, index));
      scale.y = count > 1 ? Platform::atof(qelGetWord(text, index + 1)) : scale.x;
   };
   if (argc == 3 && (words == 3 || words == 4))
   {
      x = U32(Platform::atoi(qelGetWord(argv[2], 0)));
      y = U32(Platform::atoi(qelGetWord(argv[2], 1)));
      // The words left after x and y are the scale: "2 3 1.5" leaves one, "2 3 1.5 2" leaves two.
      readScale(argv[2], 2, S32(words) - 2);
   }
   else if (argc == 4 && words == 2)
   {
      x = U32(Platform::atoi(qelGetWord(argv[2], 0)));
      y = U32(Platform::atoi(qelGetWord(argv[2], 1)));
      readScale(argv[3], 0, S32(qelGetWordCount(argv[3])));
   }
   else if ((argc == 5 || argc == 6) && words == 1)
   {
      x = U32(Platform::atoi(argv[2]));
      y = U32(Platform::atoi(argv[3]));
      scale.x = Platform::atof(argv[4]);
      // With argc 5 there is no argv[5], so the X scale serves for Y too. Separate x and y with no
      // scale has argc 4 and one word, matches no form and gets the warning.
      scale.y = argc == 6 ? Platform::atof(argv[5]) : scale.x;
   }
   else
      valid = false;
   if (!valid)
   {
      Con::warnf("qelTileLayer::setTileCollisionScale() - Invalid number of parameters!");
      return false;
   }
   return object->setTileCollisionScale(x, y, scale);
}

ConsoleMethod(qelTileLayer, setTileFlip, bool, 5, 6, "(x, y, flipX, flipY)")
{
   CellArgs cell;
   // Both flags are required, hence a base of 5 and no extra. They are at next and next + 1:
   // argv[3] and argv[4] for "x y", argv[4] and argv[5] for separate values.
   return readCellArgs("setTileFlip", argc, argv, 5, 0, cell) &&
          object->setTileFlip(cell.x, cell.y, Platform::atob(argv[cell.next]), Platform::atob(argv[cell.next + 1]));
}

// ---- Wrap, pan and size ------------------------------------------------------------------------

ConsoleMethod(qelTileLayer, setWrap, void, 4, 4, "(wrapX, wrapY)") { object->setWrap(Platform::atob(argv[2]), Platform::atob(argv[3])); }
// The layer takes both axes in one call, so the single-axis methods read the other axis back and
// pass it on unchanged. The pan, auto-pan and tile size setters below work the same way.
ConsoleMethod(qelTileLayer, setWrapX, void, 3, 3, "(wrap)") { object->setWrap(Platform::atob(argv[2]), object->getWrapY()); }
ConsoleMethod(qelTileLayer, setWrapY, void, 3, 3, "(wrap)") { object->setWrap(object->getWrapX(), Platform::atob(argv[2])); }
ConsoleMethod(qelTileLayer, getWrapX, bool, 2, 2, "()") { return object->getWrapX(); }
ConsoleMethod(qelTileLayer, getWrapY, bool, 2, 2, "()") { return object->getWrapY(); }

ConsoleMethod(qelTileLayer, setPanPosition, void, 3, 4, "(x, y)")
{
   Point2F pan;
   // On a bad shape the warning has already been given and the old pan position stays; `pan` must
   // not be used then.
   if (readPairArgs("qelTileLayer", "setPanPosition", argc, argv, pan))
      object->setPanPosition(pan);
}
ConsoleMethod(qelTileLayer, setPanPositionX, void, 3, 3, "(x)")
{
   object->setPanPosition(Point2F(Platform::atof(argv[2]), object->getPanPosition().y));
}
ConsoleMethod(qelTileLayer, setPanPositionY, void, 3, 3, "(y)")
{
   object->setPanPosition(Point2F(object->getPanPosition().x, Platform::atof(argv[2])));
}
ConsoleMethod(qelTileLayer, getPanPositionX, F32, 2, 2, "()") { return object->getPanPosition().x; }
ConsoleMethod(qelTileLayer, getPanPositionY, F32, 2, 2, "()") { return object->getPanPosition().y; }

ConsoleMethod(qelTileLayer, setAutoPan, void, 3, 4, "(x, y) - world units per second")
{
   Point2F speed;
   if (readPairArgs("qelTileLayer", "setAutoPan", argc, argv, speed))
      object->setAutoPan(speed);
}
ConsoleMethod(qelTileLayer, setAutoPanX, void, 3, 3, "(x)") { object->setAutoPan(Point2F(Platform::atof(argv[2]), object->getAutoPan().y)); }
ConsoleMethod(qelTileLayer, setAutoPanY, void, 3, 3, "(y)") { object->setAutoPan(Point2F(object->getAutoPan().x, Platform::atof(argv[2]))); }
ConsoleMethod(qelTileLayer, getAutoPanX, F32, 2, 2, "()") { return object->getAutoPan().x; }
ConsoleMethod(qelTileLayer, getAutoPanY, F32, 2, 2, "()") { return object->getAutoPan().y; }
ConsoleMethod(qelTileLayer, setAutoPanPolar, void, 4, 4, "(angle, speed)")
{
   // The angle is in degrees and is brought within one turn first, so 450 is passed on as 90. The
   // speed is passed as given.
   object->setAutoPanPolar(mathFmod(Platform::atof(argv[2]), 360.0f), Platform::atof(argv[3]));
}

ConsoleMethod(qelTileLayer, setTileSize, void, 3, 4, "(x, [y]) - one value makes square tiles")
{
   Point2F size;
   // A span of 2 means argv[2] holds a single word; with argc 3 no second argument follows, so it
   // is the square form: 32 gives 32 by 32. "32 16" has span 1 and goes on to the pair reader, as
   // do two separate values.
   if (argc == 3 && qelPointArgSpan(argv[2]) == 2)
      object->setTileSize(Point2F(Platform::atof(argv[2]), Platform::atof(argv[2])));
   else if (readPairArgs("qelTileLayer", "setTileSize", argc, argv, size))
      object->setTileSize(size);
}
ConsoleMethod(qelTileLayer, setTileSizeX, void, 3, 3, "(x)") { object->setTileSize(Point2F(Platform::atof(argv[2]), object->getTileSize().y)); }
ConsoleMethod(qelTileLayer, setTileSizeY, void, 3, 3, "(y)") { object->setTileSize(Point2F(object->getTileSize().x, Platform::atof(argv[2]))); }
ConsoleMethod(qelTileLayer, getTileSizeX, F32, 2, 2, "()") { return object->getTileSize().x; }
ConsoleMethod(qelTileLayer, getTileSizeY, F32, 2, 2, "()") { return object->getTileSize().y; }
ConsoleMethod(qelTileLayer, getTileSize, const char*, 2, 2, "() - \"x y\"") { return qelPointResult(object->getTileSize()); }

// ---- Cell queries ----------------------------------------------------------------------------------

namespace
{
   /// The occupied cell named by the arguments, or null (with the argument warning for a bad shape).
   qelTileLayer::cTileCell* queryCell(const char* method, qelTileLayer* layer, S32 argc, const char** argv)
   {
      CellArgs cell;
      if (!readCellArgs(method, argc, argv, 3, 0, cell))
         return nullptr;
      // The result of getTileCell is not tested; `found` starts as null and stays so unless a cell
      // is supplied. Callers therefore see null for bad arguments and for a cell without a tile
      // alike, and turn it into "" or false.
      qelTileLayer::cTileCell* found = nullptr;
      layer->getTileCell(cell.x, cell.y, found);
      return found;
   }
}

ConsoleMethod(qelTileLayer, getTileType, const char*, 3, 4, "(x, y) - \"static map frame\", \"animated name\", \"active class\" or \"\"")
{
   qelTileLayer::cTileCell* cell = queryCell("getTileType", object, argc, argv);
   if (!cell)
      return "";
   char* buffer = Con::allocReturnBuffer(600);
   // Ends the text before any branch runs, so an active node whose tile pointer is null returns ""
   // instead of whatever the buffer held.
   buffer[0] = 0;
   const qelTileMap::cRootTileNode* node = cell->node;
   if (node->type == qelTileMap::StaticNode)
   {
      const qelTileMap::cStaticTileNode* s = static_cast<const qelTileMap::cStaticTileNode*>(node);
      const qelImageMapDatablock* map = s->imageMap.get();
      // The node's map reference can be null once the image map is deleted. The name is then left
      // empty but the frame is still printed, so a script that splits the result into words must
      // allow for a missing name.
      Platform::sprintf(buffer, 600, "static %s %d", map && map->getName() ? map->getName() : "", S32(s->frame));
   }
   else if (node->type == qelTileMap::AnimationNode)
   {
      const char* name = static_cast<const qelTileMap::cAnimationTileNode*>(node)->controller->getAnimationName();
      Platform::sprintf(buffer, 600, "animated %s", name ? name : "");
   }
   else if (qelActiveTile* tile = static_cast<const qelTileMap::cActiveTileNode*>(node)->tile)
      Platform::sprintf(buffer, 600, "active %s", tile->getClassName());
   return buffer;
}

ConsoleMethod(qelTileLayer, getTileFlip, const char*, 3, 4, "(x, y) - \"flipX flipY\"")
{
   qelTileLayer::cTileCell* cell = queryCell("getTileFlip", object, argc, argv);
   // The two flags go through the cell formatter as 0 or 1, so a tile flipped only in X gives "1
   // 0".
   return cell ? cellText(cell->flipX, cell->flipY) : "";
}

ConsoleMethod(qelTileLayer, getTileScript, const char*, 3, 4, "(x, y)")
{
   qelTileLayer::cTileCell* cell = queryCell("getTileScript", object, argc, argv);
   return cell ? cell->script : "";
}

ConsoleMethod(qelTileLayer, getTileScriptActioned, bool, 3, 4, "(x, y)")
{
   qelTileLayer::cTileCell* cell = queryCell("getTileScriptActioned", object, argc, argv);
   // The actioned flag is stored separately from the script and can be set while the script is
   // empty; it is reported only for a tile that has a script.
   return cell && cell->script[0] && cell->scriptActioned;
}

ConsoleMethod(qelTileLayer, getTileCustomData, const char*, 3, 4, "(x, y)")
{
   qelTileLayer::cTileCell* cell = queryCell("getTileCustomData", object, argc, argv);
   return cell ? cell->customData : "";
}

ConsoleMethod(qelTileLayer, getTileCollision, const char*, 3, 4, "(x, y) - \"active scaleX scaleY count x y ...\"")
{
   CellArgs cell;
   if (!readCellArgs("getTileCollision", argc, argv, 3, 0, cell))
      return "";
   // The cell is not looked up here as in the other queries; the layer receives the raw position
   // and builds the text itself.
   return object->getTileCollision(cell.x, cell.y);
}

ConsoleMethod(qelTileLayer, pickTile, const char*, 3, 4, "(x, y) - the cell \"x y\" under the world point, or \"\"")
{
   Point2F point;
   U32 x = 0, y = 0;
   // The arguments are world coordinates, so they are read as floats through the pair reader, not
   // as integer cell numbers. x and y are used only after pickTile has returned true.
   if (!readPairArgs("qelTileLayer", "pickTile", argc, argv, point) || !object->pickTile(point, x, y))
      return "";
   return cellText(x, y);
}

// ---- Grid, icons and cursor ------------------------------------------------------------------------

ConsoleMethod(qelTileLayer, setGridActive, void, 3, 3, "(on)") { object->setGridActive(Platform::atob(argv[2])); }
ConsoleMethod(qelTileLayer, setScriptIconActive, void, 3, 3, "(on)") { object->setScriptIconActive(Platform::atob(argv[2])); }
ConsoleMethod(qelTileLayer, setCustomIconActive, void, 3, 3, "(on)") { object->setCustomIconActive(Platform::atob(argv[2])); }
ConsoleMethod(qelTileLayer, setCursorIconActive, void, 3, 4, "(on, [blinkPeriod])")
{
   // Without a blink period, 0.25 is used.
   object->setCursorIconActive(Platform::atob(argv[2]), argc > 3 ? Platform::atof(argv[3]) : 0.25f);
}
ConsoleMethod(qelTileLayer, setCursorPosition, void, 3, 4, "(x, y)")
{
   CellArgs cell;
   // Negative positions survive the unsigned cell reader: -1 is held as 4294967295 and the cast
   // back to S32 makes it -1 again.
   if (readCellArgs("setCursorPosition", argc, argv, 3, 0, cell))
      object->setCursorPosition(S32(cell.x), S32(cell.y));
}
ConsoleMethod(qelTileLayer, setTileIcons, void, 3, 3, "(imageMap)") { object->setTileIcons(argv[2]); }

ConsoleMethod(qelTileLayer, loadTileLayer, bool, 3, 3, "(file)") { return object->loadTileLayer(argv[2]); }
ConsoleMethod(qelTileLayer, saveTileLayer, bool, 3, 3, "(file)") { return object->saveTileLayer(argv[2]); }
