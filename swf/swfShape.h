// swfShape.h -- shape characters: fill and line styles, shape records tessellated into triangle and line strips.
#pragma once

#include "swf/swfCharacter.h"
#include "swf/swfReader.h"

#include <functional>

namespace swf
{
   /// What drawing needs from the movie being drawn.
   struct DrawContext
   {
      render_handler* handler = nullptr;
      MovieDefinition* definition = nullptr;
      /// The character an id names now (movies may define an id again); null when none.
      std::function<Character*(int id)> lookup;
   };

   struct GradientStop
   {
      uint8_t ratio = 0;
      Rgba color;
   };

   struct FillStyle
   {
      enum Type : uint8_t
      {
         Solid = 0x00,
         LinearGradient = 0x10,
         RadialGradient = 0x12,
         FocalGradient = 0x13,
         RepeatingBitmap = 0x40,
         ClippedBitmap = 0x41,
         RepeatingBitmapHard = 0x42,
         ClippedBitmapHard = 0x43,
      };
      uint8_t type = Solid;
      Rgba color;
      Matrix matrix;   ///< gradient square or bitmap pixels to shape twips
      std::vector<GradientStop> stops;
      uint16_t bitmapId = 0xFFFF;
      std::shared_ptr<bitmap_info> gradientTexture;   ///< made on first draw
   };

   struct LineStyle
   {
      uint16_t width = 20;
      Rgba color;
   };

   /// A shape's drawing data: one triangle strip per fill style (in fill
   /// style order, possibly empty) and the line strips with their line style.
   /// This is also what the glyph cache file stores for a shape.
   struct ShapeMesh
   {
      struct LineStrip
      {
         int style = 0;   ///< index into the line styles
         std::vector<int16_t> coordinates;
      };
      std::vector<std::vector<int16_t>> fills;
      std::vector<LineStrip> lines;
   };

   class ShapeCharacter : public Character
   {
   public:
      explicit ShapeCharacter(uint16_t id) : Character(CharacterKind::Shape, id) {}

      /// Reads the body of DefineShape (tagCode 2), DefineShape2 (22) or
      /// DefineShape3 (32) after the character id; false when the record is cut short.
      bool read(Reader& in, int tagCode);
      /// Draws with the shape matrix and colour transform already composed.
      void draw(DrawContext& context, const Matrix& matrix, const ColorTransform& transform);

      Rect bounds;
      std::vector<FillStyle> fillStyles;
      std::vector<LineStyle> lineStyles;
      ShapeMesh mesh;
   };

   /// Tessellation input: a straight piece of outline with its fill styles
   /// on the left and right (0 none, else 1 + index into the fill styles)
   /// and its line style (0 none, else 1 + index).
   struct Edge
   {
      float x0, y0, x1, y1;
      int fill0, fill1, line;
   };
   /// Builds the mesh of fillCount fill styles from edges: the area of style
   /// F is what edges with F on exactly one side enclose (even-odd), cut
   /// into horizontal trapezoids joined into one triangle strip.
   ShapeMesh tessellate(const std::vector<Edge>& edges, int fillCount);
}
