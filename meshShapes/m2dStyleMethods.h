// m2dStyleMethods.h -- script methods over the shared colour settings, declared per kind and name by the *_script.cpp files.
#pragma once

#include "console/consoleRegistration.h"
#include "math/mathFn.h"
#include "meshShapes/m2dColour.h"
#include "meshShapes/m2dShapeStyle.h"
#include "platform/platformString.h"

// Each macro registers one method `name` of class `cls` (which has
// getStyle(), and for the accuracy, radius and angle forms their accessors).
// Several names share one behaviour ("Colour" and "Color" spellings), and
// which names a kind has differs from kind to kind, so the kinds list their
// names themselves.  Counts include the method name and the object.

#define M2D_SET_RENDER(cls, name)                                                                                     \
   ConsoleMethod(cls, name, void, 3, 3, "(flag) - 0 draws nothing") { object->getStyle().render = Platform::atoi(argv[2]); }
// Returns the stored integer as it is, not reduced to 0 or 1: after a set of 5 this reads 5.
// Drawing tests only for 0, so 5 and 1 draw alike.
#define M2D_GET_RENDER(cls, name)                                                                                     \
   ConsoleMethod(cls, name, S32, 2, 2, "() - the render flag") { return object->getStyle().render; }

// The script passes a mode by name, but the style keeps the S32 that modeFromName returns. It is
// written straight to the field with no further check here, so that function alone decides what an
// unlisted name becomes.
#define M2D_SET_FILL_MODE(cls, name)                                                                                  \
   ConsoleMethod(cls, name, void, 3, 3, "(NONE|FILL|GRADIENT|RAISE|DROP)")                                            \
   {                                                                                                                  \
      object->getStyle().fillMode = m2dColour::modeFromName(argv[2]);                                                 \
   }
// Turns the stored number back into a name through modeName. The script may get a different
// spelling from the one it passed in, because the original text is not kept.
#define M2D_GET_FILL_MODE(cls, name)                                                                                  \
   ConsoleMethod(cls, name, const char*, 2, 2, "() - the fill mode's name")                                           \
   {                                                                                                                  \
      return m2dColour::modeName(object->getStyle().fillMode);                                                        \
   }
// Uses the same name table as the fill mode but writes a separate field, so outline and fill
// change independently. A new style starts with m2dModeFill for the fill and m2dModeNone for the
// line.
#define M2D_SET_LINE_MODE(cls, name)                                                                                  \
   ConsoleMethod(cls, name, void, 3, 3, "(NONE|FILL|GRADIENT|RAISE|DROP)")                                            \
   {                                                                                                                  \
      object->getStyle().lineMode = m2dColour::modeFromName(argv[2]);                                                 \
   }
// Reads lineMode alone. It says nothing about whether the shape is drawn, since a render flag of 0
// suppresses the outline whatever mode is reported here.
#define M2D_GET_LINE_MODE(cls, name)                                                                                  \
   ConsoleMethod(cls, name, const char*, 2, 2, "() - the line mode's name")                                           \
   {                                                                                                                  \
      return m2dColour::modeName(object->getStyle().lineMode);                                                        \
   }

// The colour is a single quoted argument, so the count is 4: method name, object, colour text and
// index. On a triangle, which has 3 fill colours, (\"1 0 0\", 2) sets the last one and index 3 is
// ignored without a message.
#define M2D_SET_FILL_GRADIENT(cls, name)                                                                              \
   ConsoleMethod(cls, name, void, 4, 4, "(\"r g b [a]\", index)")                                                     \
   {                                                                                                                  \
      object->getStyle().setFillGradient(argv[2], Platform::atoi(argv[3]));                                           \
   }
// An index outside the kind's count yields a colour with all four parts zero, alpha included. A
// script cannot tell that from a stored colour of zeros, so it has to know the kind's count
// itself.
#define M2D_GET_FILL_GRADIENT(cls, name)                                                                              \
   ConsoleMethod(cls, name, const char*, 3, 3, "(index) - \"r g b a\"")                                              \
   {                                                                                                                  \
      return m2dColour::toText(object->getStyle().getFillGradient(Platform::atoi(argv[2])));                          \
   }
// Checked against the line count, which a kind sets separately from its fill count. Indexes 0 and
// 1 are also the raise and drop colours, so writing them here changes what those modes use.
#define M2D_SET_LINE_GRADIENT(cls, name)                                                                              \
   ConsoleMethod(cls, name, void, 4, 4, "(\"r g b [a]\", index)")                                                     \
   {                                                                                                                  \
      object->getStyle().setLineGradient(argv[2], Platform::atoi(argv[3]));                                           \
   }
// Reads the same array as the fixed-index getters below, so a raise or drop colour set through
// them shows up here at index 0 or 1. Out-of-range indexes read as zeros, as for the fill.
#define M2D_GET_LINE_GRADIENT(cls, name)                                                                              \
   ConsoleMethod(cls, name, const char*, 3, 3, "(index) - \"r g b a\"")                                              \
   {                                                                                                                  \
      return m2dColour::toText(object->getStyle().getLineGradient(Platform::atoi(argv[2])));                          \
   }
/// The raise colour is line gradient colour 0, the drop colour 1.
#define M2D_SET_LINE_GRADIENT_AT(cls, name, index)                                                                    \
   ConsoleMethod(cls, name, void, 3, 3, "(\"r g b [a]\")") { object->getStyle().setLineGradient(argv[2], index); }
// The index is a macro argument fixed where the method is declared, so the script passes none and
// the count is 2. The range guard still applies: for a kind with one line colour, index 1 reads as
// zeros.
#define M2D_GET_LINE_GRADIENT_AT(cls, name, index)                                                                    \
   ConsoleMethod(cls, name, const char*, 2, 2, "() - \"r g b a\"")                                                    \
   {                                                                                                                  \
      return m2dColour::toText(object->getStyle().getLineGradient(index));                                            \
   }

// Goes through the style's setter instead of assigning the field, so that parse messages carry the
// kind's setBlendColourLine origin. This single colour is separate from the line gradient array.
#define M2D_SET_LINE_COLOUR(cls, name)                                                                                \
   ConsoleMethod(cls, name, void, 3, 3, "(\"r g b [a]\")") { object->getStyle().setLineColour(argv[2]); }
// Reads the field directly: there is one line colour per shape, so no index and no range guard are
// involved. A style that was never changed reports white, with all four parts at 1.
#define M2D_GET_LINE_COLOUR(cls, name)                                                                                \
   ConsoleMethod(cls, name, const char*, 2, 2, "() - \"r g b a\"")                                                    \
   {                                                                                                                  \
      return m2dColour::toText(object->getStyle().lineColour);                                                        \
   }

// The number is stored as parsed, with no lower or upper limit applied here. Code that draws with
// the width therefore has to cope with zero and negative values.
#define M2D_SET_LINE_WIDTH(cls, name)                                                                                 \
   ConsoleMethod(cls, name, void, 3, 3, "(width)") { object->getStyle().lineWidth = Platform::atof(argv[2]); }
// Before any set this gives the constructor's width, which differs by kind: 1 by default, as for
// the quad, and 5 for the triangle.
#define M2D_GET_LINE_WIDTH(cls, name)                                                                                 \
   ConsoleMethod(cls, name, F32, 2, 2, "() - the line width") { return object->getStyle().lineWidth; }

/// A float setting through the kind's accessors, unchecked.
#define M2D_FLOAT_SETTING(cls, setName, getName, setter, getter)                                                     \
   ConsoleMethod(cls, setName, void, 3, 3, "(value)") { object->setter(Platform::atof(argv[2])); }                    \
   ConsoleMethod(cls, getName, F32, 2, 2, "()") { return object->getter(); }
/// An angle given and reported in degrees, kept in radians.
#define M2D_ANGLE_SETTING(cls, setName, getName, setter, getter)                                                     \
   ConsoleMethod(cls, setName, void, 3, 3, "(degrees)") { object->setter(mathDegToRad(Platform::atof(argv[2]))); }    \
   ConsoleMethod(cls, getName, F32, 2, 2, "() - degrees") { return mathRadToDeg(object->getter()); }
