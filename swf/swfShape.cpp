// swfShape.cpp -- reading shape records, tessellating them and drawing the result through the render handler.
#include "swf/swfShape.h"

#include "swf/swfMovieDefinition.h"

#include <algorithm>
#include <cmath>

namespace swf
{
   namespace
   {
      /// Shapes beyond this many edges are drawn as outlines only: the band
      /// sweep is quadratic in the worst case and a hostile file must not hang us.
      constexpr size_t MaxFillEdges = 20000;
      /// Edge crossings one shape may cost at most; a hostile shape stops there.
      constexpr size_t MaxSweepWork = 4u * 1024u * 1024u;

      // Appends to out, so a later style array in the same shape extends the first. False means an
      // unknown type or an overrun; styles read before that stay in out.
      bool readFillStyles(Reader& in, int tagCode, std::vector<FillStyle>& out)
      {
         int count = in.u8();
         // A count byte of 0xFF announces a 16-bit count, except under tag 2, where it simply
         // means 255. Bytes FF 2C 01 give 300 styles.
         if (count == 0xFF && tagCode != 2)
            count = in.u16();
         for (int i = 0; i < count && !in.overrun(); ++i)
         {
            FillStyle style;
            style.type = in.u8();
            switch (style.type)
            {
            case FillStyle::Solid:
               style.color = tagCode >= 32 ? in.rgba() : in.rgb();
               break;
            case FillStyle::LinearGradient:
            case FillStyle::RadialGradient:
            case FillStyle::FocalGradient:
            {
               style.matrix = in.matrix();
               // Shares one byte with the stop count, so it has to be read even though its value
               // is dropped.
               in.ubits(4);   // spread and interpolation modes: pad and normal only
               const int stops = int(in.ubits(4));
               for (int s = 0; s < stops; ++s)
               {
                  GradientStop stop;
                  stop.ratio = in.u8();
                  stop.color = tagCode >= 32 ? in.rgba() : in.rgb();
                  style.stops.push_back(stop);
               }
               // The focal point is read past and not kept, so gradientImage centres this type
               // like a plain radial one.
               if (style.type == FillStyle::FocalGradient)
                  in.fixed8();
               break;
            }
            case FillStyle::RepeatingBitmap:
            case FillStyle::ClippedBitmap:
            case FillStyle::RepeatingBitmapHard:
            case FillStyle::ClippedBitmapHard:
               style.bitmapId = in.u16();
               style.matrix = in.matrix();
               break;
            default:
               // The type decides how long a record is, so nothing after an unknown one can be
               // located.
               return false;
            }
            out.push_back(style);
         }
         return !in.overrun();
      }

      bool readLineStyles(Reader& in, int tagCode, std::vector<LineStyle>& out)
      {
         int count = in.u8();
         if (count == 0xFF && tagCode != 2)
            count = in.u16();
         for (int i = 0; i < count && !in.overrun(); ++i)
         {
            LineStyle style;
            style.width = in.u16();
            style.color = tagCode >= 32 ? in.rgba() : in.rgb();
            out.push_back(style);
         }
         return !in.overrun();
      }

      // Clamps before converting, because a float outside the int16_t range has no defined
      // conversion: 40000 becomes 32767. Halves round away from zero, so -2.5 gives -3.
      int16_t toS16(float v)
      {
         const float r = std::round(v);
         return int16_t(r < -32768.0f ? -32768.0f : r > 32767.0f ? 32767.0f : r);
      }

      /// The gradient as an RGBA image: 256 x 1 along x for linear ones,
      /// 64 x 64 about the centre for radial ones.
      Image gradientImage(const FillStyle& style)
      {
         const bool radial = style.type != FillStyle::LinearGradient;
         Image image;
         image.allocate(radial ? 64 : 256, radial ? 64 : 1, 4);
         // Finds the first stop at or beyond the ratio and blends from the one before it, which
         // relies on ascending stops. With a channel of 0 at ratio 0 and 100 at ratio 128, ratio
         // 32 gives t = 0.25 and a value of 25. Ratios outside the stops take the nearest end
         // colour.
         auto colorAt = [&](float ratio) {
            const std::vector<GradientStop>& s = style.stops;
            if (s.empty())
               return Rgba();
            if (ratio <= s.front().ratio)
               return s.front().color;
            for (size_t i = 1; i < s.size(); ++i)
               if (ratio <= s[i].ratio)
               {
                  const float span = float(s[i].ratio - s[i - 1].ratio);
                  const float t = span > 0 ? (ratio - s[i - 1].ratio) / span : 1.0f;
                  const Rgba a = s[i - 1].color, b = s[i].color;
                  Rgba c;
                  c.r = uint8_t(a.r + (b.r - a.r) * t);
                  c.g = uint8_t(a.g + (b.g - a.g) * t);
                  c.b = uint8_t(a.b + (b.b - a.b) * t);
                  c.a = uint8_t(a.a + (b.a - a.a) * t);
                  return c;
               }
            return s.back().color;
         };
         for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
               float ratio;
               if (radial)
               {
                  // Samples at texel centres, from -0.984 at x = 0 to 0.984 at x = 63. The corners
                  // lie farther than 1 from the middle, so the clamp gives them ratio 255.
                  const float dx = (x + 0.5f) / 32.0f - 1.0f, dy = (y + 0.5f) / 32.0f - 1.0f;
                  ratio = std::min(1.0f, std::sqrt(dx * dx + dy * dy)) * 255.0f;
               }
               else
                  ratio = x * 255.0f / 255.0f;
               const Rgba c = colorAt(ratio);
               uint8_t* p = image.row(y) + x * 4;
               p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
         return image;
      }
   }

   // Walks the shape records with a pen position and three current styles, stamps each edge with
   // the styles in force, then hands the flat edge list to tessellate. The bounds and style arrays
   // are filled on the way, so a false return can leave them partly set while mesh is untouched.
   bool ShapeCharacter::read(Reader& in, int tagCode)
   {
      bounds = in.rect();
      if (!readFillStyles(in, tagCode, fillStyles) || !readLineStyles(in, tagCode, lineStyles))
         return false;

      std::vector<Edge> edges;
      int fillBits = int(in.ubits(4));
      int lineBits = int(in.ubits(4));
      int fillBase = 0, lineBase = 0;   // new style arrays are appended after the old ones
      int fill0 = 0, fill1 = 0, line = 0;
      float x = 0, y = 0;
      // File indexes are 1-based, with 0 for no style. With a base of 3, index 2 becomes 5, which
      // is fillStyles[4]; an index beyond the array becomes 0 instead of reaching outside it.
      const auto styleIndex = [](uint32_t index, int base, size_t size) {
         return index == 0 || base + index > size ? 0 : int(base + index);
      };
      for (;;)
      {
         // An overrun in the previous record fails the shape here, before the zeros that follow
         // are taken for more records.
         if (in.overrun())
            return false;
         if (!in.flag())
         {
            const uint32_t flags = in.ubits(5);
            if (flags == 0)
               break;
            if (flags & 1)
            {
               const int bits = int(in.ubits(5));
               // A move gives a position in shape coordinates, not a step from the pen.
               x = float(in.sbits(bits));
               y = float(in.sbits(bits));
            }
            if (flags & 2)
               fill0 = styleIndex(in.ubits(fillBits), fillBase, fillStyles.size());
            if (flags & 4)
               fill1 = styleIndex(in.ubits(fillBits), fillBase, fillStyles.size());
            if (flags & 8)
               line = styleIndex(in.ubits(lineBits), lineBase, lineStyles.size());
            if ((flags & 16) && tagCode != 2)
            {
               // The bases are taken before the new arrays are appended, so they count only the
               // older styles. Edges already collected keep valid indexes because no style is
               // removed. The new arrays come with their own index widths.
               fillBase = int(fillStyles.size());
               lineBase = int(lineStyles.size());
               if (!readFillStyles(in, tagCode, fillStyles) || !readLineStyles(in, tagCode, lineStyles))
                  return false;
               fillBits = int(in.ubits(4));
               lineBits = int(in.ubits(4));
               fill0 = fill1 = line = 0;
            }
            continue;
         }
         const bool straight = in.flag();
         const int bits = int(in.ubits(4)) + 2;
         if (straight)
         {
            float dx = 0, dy = 0;
            // The first flag says that both steps are stored; without it, a second flag picks the
            // vertical step alone or the horizontal one.
            if (in.flag())
            {
               dx = float(in.sbits(bits));
               dy = float(in.sbits(bits));
            }
            else if (in.flag())
               dy = float(in.sbits(bits));
            else
               dx = float(in.sbits(bits));
            edges.push_back({x, y, x + dx, y + dy, fill0, fill1, line});
            x += dx, y += dy;
         }
         else
         {
            const float cx = x + float(in.sbits(bits)), cy = y + float(in.sbits(bits));
            const float ax = cx + float(in.sbits(bits)), ay = cy + float(in.sbits(bits));
            // Flatten the quadratic curve into pieces about two pixels long.
            const float length = std::hypot(cx - x, cy - y) + std::hypot(ax - cx, ay - cy);
            // The length is that of the two control legs, in twips at 20 to the pixel. Legs of 100
            // and 100 give 200 / 40 = 5 pieces. The cap of 16 is reached at 640 twips, and longer
            // curves get longer pieces.
            const int steps = std::clamp(int(length / 40.0f), 1, 16);
            float px = x, py = y;
            // At the last step u is 0, so the final piece ends exactly on the anchor, where the
            // next edge starts.
            for (int s = 1; s <= steps; ++s)
            {
               const float t = float(s) / float(steps), u = 1.0f - t;
               const float nx = u * u * x + 2 * u * t * cx + t * t * ax;
               const float ny = u * u * y + 2 * u * t * cy + t * t * ay;
               edges.push_back({px, py, nx, ny, fill0, fill1, line});
               px = nx, py = ny;
            }
            x = ax, y = ay;
         }
      }
      mesh = tessellate(edges, int(fillStyles.size()));
      return true;
   }

   // Outlines become strips of connected points, and each fill becomes one triangle strip of
   // trapezoids. The distinct y values of a fill's boundary edges cut it into horizontal bands,
   // and the edges crossing a band are paired from left to right. A 200 x 200 square has the y
   // values 0 and 200: one band, two crossings, one trapezoid of four vertices. Entry i of
   // mesh.fills belongs to style i + 1 in the edges.
   ShapeMesh tessellate(const std::vector<Edge>& edges, int fillCount)
   {
      ShapeMesh mesh;
      mesh.fills.resize(size_t(std::max(0, fillCount)));

      // Line strips: consecutive connected edges of one line style.
      for (const Edge& e : edges)
      {
         if (e.line == 0)
            continue;
         ShapeMesh::LineStrip* strip = mesh.lines.empty() ? nullptr : &mesh.lines.back();
         // Compares rounded values because the strip stores rounded ones. A strip gets its second
         // point as soon as it is made, so size() - 2 is valid here.
         const bool joins = strip && strip->style == e.line - 1 &&
                            strip->coordinates[strip->coordinates.size() - 2] == toS16(e.x0) &&
                            strip->coordinates.back() == toS16(e.y0);
         if (!joins)
         {
            mesh.lines.push_back({e.line - 1, {toS16(e.x0), toS16(e.y0)}});
            strip = &mesh.lines.back();
         }
         strip->coordinates.push_back(toS16(e.x1));
         strip->coordinates.push_back(toS16(e.y1));
      }

      // The outlines are finished by now, so an oversized shape still returns them, with its fills
      // left empty.
      if (edges.size() > MaxFillEdges)
         return mesh;
      // Runs on across the fills without a reset, so once the limit is passed each later fill
      // stops at its first band.
      size_t work = 0;
      for (int fill = 1; fill <= fillCount; ++fill)
      {
         struct Piece
         {
            float x0, y0, x1, y1;   // y0 < y1
         };
         std::vector<Piece> pieces;
         std::vector<float> ys;
         for (const Edge& e : edges)
         {
            // An edge bounds the fill only when the fill is on exactly one of its sides. Level
            // edges span no band, and leaving them out keeps the divisor in xAt above zero.
            if ((e.fill0 == fill) == (e.fill1 == fill) || e.y0 == e.y1)
               continue;
            if (e.y0 < e.y1)
               pieces.push_back({e.x0, e.y0, e.x1, e.y1});
            else
               pieces.push_back({e.x1, e.y1, e.x0, e.y0});
            ys.push_back(e.y0);
            ys.push_back(e.y1);
         }
         if (pieces.empty())
            continue;
         // Each start and end of a piece is a band limit, so a piece active in a band spans it
         // from top to bottom.
         std::sort(ys.begin(), ys.end());
         ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
         std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.y0 < b.y0; });

         std::vector<int16_t>& strip = mesh.fills[size_t(fill - 1)];
         // Points into pieces, which must not grow or be reordered from here on.
         std::vector<const Piece*> active;
         size_t next = 0;
         struct Crossing
         {
            float top, bottom, middle;
         };
         std::vector<Crossing> crossings;
         for (size_t band = 0; band + 1 < ys.size(); ++band)
         {
            const float top = ys[band], bottom = ys[band + 1];
            active.erase(std::remove_if(active.begin(), active.end(), [&](const Piece* p) { return p->y1 <= top; }),
                         active.end());
            // The pieces are sorted by y0, so next only moves forward and each piece is taken up
            // at most once.
            while (next < pieces.size() && pieces[next].y0 <= top)
            {
               if (pieces[next].y1 > top)
                  active.push_back(&pieces[next]);
               ++next;
            }
            crossings.clear();
            work += active.size();
            if (work > MaxSweepWork)
               break;
            for (const Piece* p : active)
            {
               const auto xAt = [p](float y) { return p->x0 + (p->x1 - p->x0) * (y - p->y0) / (p->y1 - p->y0); };
               crossings.push_back({xAt(top), xAt(bottom), xAt((top + bottom) * 0.5f)});
            }
            // Edges that meet in a corner tie at the band's top or bottom; the x halfway down
            // still tells left from right.
            std::sort(crossings.begin(), crossings.end(),
                      [](const Crossing& a, const Crossing& b) { return a.middle < b.middle; });
            // Even-odd pairing: crossings 0 and 1 enclose a filled span, 2 and 3 the next, and the
            // space between 1 and 2 stays empty. A last crossing without a partner is passed over.
            for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            {
               const int16_t quad[8] = {toS16(crossings[i].top),      toS16(top),
                                        toS16(crossings[i + 1].top),  toS16(top),
                                        toS16(crossings[i].bottom),   toS16(bottom),
                                        toS16(crossings[i + 1].bottom), toS16(bottom)};
               if (!strip.empty())
               {
                  // Two repeated vertices join the trapezoids with empty triangles.
                  const int16_t lastX = strip[strip.size() - 2], lastY = strip.back();
                  strip.push_back(lastX);
                  strip.push_back(lastY);
                  strip.push_back(quad[0]);
                  strip.push_back(quad[1]);
               }
               strip.insert(strip.end(), quad, quad + 8);
            }
         }
      }
      return mesh;
   }

   // Sends the fills first and the outlines after them, so that lines are drawn over the areas
   // they border. The matrix and colour transform are set once and serve both loops.
   void ShapeCharacter::draw(DrawContext& context, const Matrix& matrix, const ColorTransform& transform)
   {
      render_handler* handler = context.handler;
      if (!handler)
         return;
      handler->setShapeMatrix(matrix);
      handler->setColorTransform(transform);
      for (size_t i = 0; i < mesh.fills.size() && i < fillStyles.size(); ++i)
      {
         const std::vector<int16_t>& strip = mesh.fills[i];
         // A style that bounds no area has an empty strip; one triangle needs three vertices,
         // which is six numbers.
         if (strip.size() < 6)
            continue;
         FillStyle& style = fillStyles[i];
         if (style.type == FillStyle::Solid)
            handler->setFillColor(0, style.color);
         else if (style.type >= FillStyle::RepeatingBitmap)
         {
            Character* c = context.lookup ? context.lookup(style.bitmapId) : nullptr;
            bitmap_info* texture = nullptr;
            // The id may belong to another kind of character, so the kind is checked before the
            // cast.
            BitmapCharacter* bitmap = c && c->kind() == CharacterKind::Bitmap ? static_cast<BitmapCharacter*>(c) : nullptr;
            if (bitmap && context.definition)
               texture = bitmap->texture(handler, *context.definition);
            if (!texture)
               continue;   // an undefined or unreadable bitmap leaves the area empty
            // The style's matrix takes bitmap pixels (in twips) to the shape.
            const bool clamped = style.type == FillStyle::ClippedBitmap || style.type == FillStyle::ClippedBitmapHard;
            // The handler is given the opposite direction, from shape to bitmap, hence the
            // inverse.
            handler->setFillBitmap(0, texture, style.matrix.inverse(), clamped ? 1 : 0);
         }
         else
         {
            // Made at the first draw and kept in the style, which is why style is a non-const
            // reference. While there is no texture, the fill is skipped and the next draw tries
            // again.
            if (!style.gradientTexture)
            {
               const Image image = gradientImage(style);
               style.gradientTexture = handler->makeRgbaTexture(image);
               if (context.definition)
                  context.definition->keepTexture(style.gradientTexture);
            }
            if (!style.gradientTexture)
               continue;
            // Gradient square -16384..16384 onto the texture's pixels.
            const bool radial = style.type != FillStyle::LinearGradient;
            const float w = radial ? 64.0f : 256.0f, h = radial ? 64.0f : 1.0f;
            Matrix square;
            // For a linear gradient, x = -16384 goes to -128 + 128 = 0 and x = 16384 to 256, the
            // full texture width.
            square.m00 = w / 32768.0f, square.m02 = w * 0.5f;
            square.m11 = h / 32768.0f, square.m12 = h * 0.5f;
            handler->setFillBitmap(0, style.gradientTexture.get(), square.concat(style.matrix.inverse()), 1);
         }
         // The count is in vertices, two numbers each.
         handler->drawMeshStrip(strip.data(), int(strip.size() / 2));
      }
      for (const ShapeMesh::LineStrip& strip : mesh.lines)
      {
         // Four numbers are the two points of the shortest line. The style was stored 0-based by
         // tessellate, so it indexes lineStyles directly.
         if (strip.style < 0 || size_t(strip.style) >= lineStyles.size() || strip.coordinates.size() < 4)
            continue;
         handler->setLineColor(lineStyles[size_t(strip.style)].color);
         handler->setLineWidth(lineStyles[size_t(strip.style)].width);
         handler->drawLineStrip(strip.coordinates.data(), int(strip.coordinates.size() / 2));
      }
   }
}
