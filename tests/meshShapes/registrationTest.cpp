// registrationTest.cpp -- the script methods each mesh shape registers and the drawing functions, with their argument counts.
#include "console/consoleRegistration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
   /// Script arguments after the object (or after the function name), per method name.
   const std::map<std::string, S32> Args = {
      {"setRender", 1}, {"getRender", 0}, {"setRenderQuad", 1}, {"getRenderQuad", 0},
      {"setFillColourMode", 1}, {"setFillColorMode", 1}, {"getFillColourMode", 0}, {"getFillColorMode", 0},
      {"setBlendColourFillGradient", 2}, {"setBlendColorFillGradient", 2}, {"setColorFillGradient", 2},
      {"getBlendColourFillGradient", 1}, {"getBlendColorFillGradient", 1}, {"getColorFillGradient", 1},
      {"setLineColourMode", 1}, {"setLineColorMode", 1}, {"getLineColourMode", 0}, {"getLineColorMode", 0},
      {"setLineWidth", 1}, {"getLineWidth", 0},
      {"setBlendColourLine", 1}, {"setBlendColorLine", 1}, {"setColorLine", 1},
      {"getBlendColourLine", 0}, {"getBlendColorLine", 0}, {"getColorLine", 0},
      {"setBlendColourLineGradient", 2}, {"setColorLineGradient", 2},
      {"getBlendColourLineGradient", 1}, {"getColorLineGradient", 1},
      {"setBlendColourLineRaise", 1}, {"setColorLineRaise", 1}, {"getBlendColourLineRaise", 0}, {"getColorLineRaise", 0},
      {"setBlendColourLineDrop", 1}, {"setColorLineDrop", 1}, {"getBlendColourLineDrop", 0}, {"getColorLineDrop", 0},
      {"setAccuracy", 1}, {"getAccuracy", 0}, {"setInnerRadius", 1}, {"getInnerRadius", 0},
      {"setStartAngle", 1}, {"getStartAngle", 0}, {"setSweepAngle", 1}, {"getSweepAngle", 0},
      {"setLineBounding", 1}, {"getLineBounding", 0}, {"setStartSide", 1}, {"getStartSide", 0},
      {"setPercent", 1}, {"getPercent", 0}, {"setSide", 2}, {"getSide", 1},
      {"setColourMode", 1}, {"setColorMode", 1}, {"getColourMode", 0}, {"getColorMode", 0},
      {"setColourStart", 1}, {"setColorStart", 1}, {"getColourStart", 0},
      {"setColourEnd", 2}, {"setColorEnd", 1}, {"getColourEnd", 1}, {"getColorEnd", 0},
      {"addPoint", 1}, {"removePoint", 1}, {"clearPoints", 0}, {"legalPoint", 1},
      // Global drawing functions.
      {"m2dDrawQuadFill", 4}, {"m2dDrawTriangleFill", 3}, {"qelRenderCircle", 3}, {"m2dDrawSliceGradient", 7},
      {"m2dDrawArcFill", 5}, {"glColor3f", 1}, {"glColor4f", 1},
   };

   // Keys are class names, with "" standing for the global functions, the same convention
   // registered() filters by. Each list must be complete for its class, because the test compares
   // its length with the number of records found; a name entered twice in one list would throw
   // that comparison off. Every name also needs an entry in Args, which all classes share: a
   // method name is expected to take the same number of arguments wherever it is registered.
   const std::map<std::string, std::vector<std::string>> Names = {
      {"m2dQuad",
       {"setRender", "getRender", "setRenderQuad", "getRenderQuad", "setFillColourMode", "getFillColourMode",
        "setFillColorMode", "getFillColorMode", "setBlendColourFillGradient", "getBlendColourFillGradient",
        "setBlendColorFillGradient", "getBlendColorFillGradient", "setLineColourMode", "getLineColourMode",
        "setLineColorMode", "getLineColorMode", "setLineWidth", "getLineWidth", "setBlendColourLine",
        "getBlendColourLine", "setColorLine", "getColorLine", "setBlendColourLineGradient",
        "getBlendColourLineGradient", "setColorLineGradient", "getColorLineGradient", "setBlendColourLineRaise",
        "setColorLineRaise", "getBlendColourLineRaise", "getColorLineRaise", "setBlendColourLineDrop",
        "setColorLineDrop", "getBlendColourLineDrop", "getColorLineDrop"}},
      {"m2dPercentQuad",
       {"setRender", "getRender", "setFillColourMode", "setFillColorMode", "getFillColourMode", "getFillColorMode",
        "setBlendColourFillGradient", "getBlendColourFillGradient", "setColorFillGradient", "getColorFillGradient",
        "setLineColourMode", "getLineColourMode", "setLineColorMode", "getLineColorMode", "setLineWidth",
        "getLineWidth", "setBlendColourLine", "getBlendColourLine", "setColorLine", "getColorLine",
        "setBlendColourLineGradient", "getBlendColourLineGradient", "setColorLineGradient", "getColorLineGradient",
        "setLineBounding", "getLineBounding", "setStartSide", "getStartSide", "setPercent", "getPercent"}},
      {"m2dTriangle",
       {"setRender", "getRender", "setFillColourMode", "getFillColourMode", "setFillColorMode", "getFillColorMode",
        "setBlendColourFillGradient", "getBlendColourFillGradient", "setColorFillGradient", "getColorFillGradient",
        "setLineColourMode", "getLineColourMode", "setLineColorMode", "getLineColorMode", "setLineWidth",
        "getLineWidth", "setBlendColourLine", "getBlendColourLine", "setColorLine", "getColorLine",
        "setBlendColourLineGradient", "getBlendColourLineGradient", "setColorLineGradient", "getColorLineGradient",
        "setSide", "getSide"}},
      {"m2dDisk",
       {"setRender", "getRender", "setFillColourMode", "getFillColourMode", "setBlendColourFillGradient",
        "getBlendColourFillGradient", "setLineColourMode", "getLineColourMode", "setLineWidth", "getLineWidth",
        "setAccuracy", "getAccuracy", "setBlendColourLine", "getBlendColourLine"}},
      {"m2dEllipse",
       {"setRender", "getRender", "setFillColourMode", "getFillColourMode", "setFillColorMode", "getFillColorMode",
        "setBlendColourFillGradient", "getBlendColourFillGradient", "setBlendColorFillGradient",
        "getBlendColorFillGradient", "setLineColourMode", "getLineColourMode", "setLineColorMode", "getLineColorMode",
        "setLineWidth", "getLineWidth", "setAccuracy", "getAccuracy", "setBlendColourLine", "getBlendColourLine",
        "setBlendColorLine", "getBlendColorLine", "setInnerRadius", "getInnerRadius"}},
      {"m2dArc",
       {"setRender", "getRender", "setFillColourMode", "getFillColourMode", "setFillColorMode", "getFillColorMode",
        "setBlendColourFillGradient", "setColorFillGradient", "getBlendColourFillGradient",
        "setBlendColorFillGradient", "getBlendColorFillGradient", "getColorFillGradient", "setLineColourMode",
        "getLineColourMode", "setLineColorMode", "getLineColorMode", "setLineWidth", "getLineWidth", "setAccuracy",
        "getAccuracy", "setBlendColourLine", "getBlendColourLine", "setBlendColorLine", "getBlendColorLine",
        "setInnerRadius", "getInnerRadius", "setStartAngle", "getStartAngle", "setSweepAngle", "getSweepAngle"}},
      {"m2dLineStrip",
       {"setColourMode", "getColourMode", "setColorMode", "getColorMode", "setColourStart", "getColourStart",
        "setColorStart", "getColorLine", "setColourEnd", "getColourEnd", "setColorEnd", "getColorEnd",
        "setLineWidth", "getLineWidth", "removePoint", "addPoint", "clearPoints", "legalPoint"}},
      {"",
       {"m2dDrawQuadFill", "m2dDrawTriangleFill", "qelRenderCircle", "m2dDrawSliceGradient", "m2dDrawArcFill",
        "glColor3f", "glColor4f"}},
   };

   /// name -> (min, max) of every record of a class ("" for global functions of these names).
   std::map<std::string, std::pair<S32, S32>> registered(const std::string& className,
                                                         const std::vector<std::string>& globals)
   {
      std::map<std::string, std::pair<S32, S32>> found;
      // Reads the registration list directly, so no script runs and no shape object is created. A
      // class without records in the list simply yields an empty map, which the caller reports.
      for (ConsoleRegistration* r = ConsoleRegistration::getList(); r; r = r->getNext())
      {
         // Constructing a std::string from a null pointer is undefined, so a record without a
         // class name is mapped to "" first. That also makes it match the "" key of Names.
         const std::string cls = r->mClassName ? r->mClassName : "";
         if (cls != className)
            continue;
         // Unlisted methods of a class are kept, so that the caller's size check can expose them.
         // Unlisted global functions are dropped instead, so an additional global never fails this
         // test. The elements searched are std::string, so names are compared by their text and
         // not by pointer.
         if (cls.empty() && std::find(globals.begin(), globals.end(), r->mFunctionName) == globals.end())
            continue;
         // Must come before the assignment below, which overwrites: a second record of the same
         // name would leave the map's size unchanged and show only the later counts. It is an
         // EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
         EXPECT_EQ(found.count(r->mFunctionName), 0u) << className << "::" << r->mFunctionName << " twice";
         found[r->mFunctionName] = {r->mMinArgs, r->mMaxArgs};
      }
      return found;
   }
}

// Compares the lists with the registrations in both directions: the size check catches a method
// that is registered but not listed, the look-up by name one that is listed but not registered.
// When a shape gains or loses a script method, its list in Names, the total at the end and, for a
// new name, Args have to change together.
TEST(MeshShapeRegistration, EveryKindRegistersItsNamesWithTheirCounts)
{
   size_t total = 0;
   // The map iterates in key order, so the global functions under "" come first, then m2dArc,
   // m2dDisk and so on. The ASSERT inside ends the whole test, leaving the classes after the
   // failing one unchecked.
   for (const auto& [className, names] : Names)
   {
      const auto found = registered(className, names);
      // Not fatal, so that after a mismatch the loop below can still name the method that is
      // absent. For "" the size can only fall short of the seven names, since registered() has
      // already filtered out the rest.
      EXPECT_EQ(found.size(), names.size()) << className;
      const S32 fixed = className.empty() ? 1 : 2;   // the function name, and for methods the object
      for (const std::string& name : names)
      {
         const auto it = found.find(name);
         ASSERT_NE(it, found.end()) << className << "::" << name << " is not registered";
         // at() throws for a name that Args lacks rather than quietly supplying 0. For example,
         // setSide gives 2 + 2 = 4, getRender 0 + 2 = 2 and the global m2dDrawQuadFill 4 + 1 = 5.
         const S32 args = Args.at(name) + fixed;
         // Minimum and maximum must both equal the computed count, so an optional argument counts
         // as a failure: setSide has to be registered as exactly (4, 4).
         EXPECT_EQ(it->second, std::make_pair(args, args)) << className << "::" << name;
      }
      if (!className.empty())
         total += found.size();
   }
   // Methods only, in the order of Names: 34 + 30 + 26 + 14 + 24 + 30 + 18 = 176. This guards
   // against a list and a registration being shortened together, which the checks per class would
   // accept.
   EXPECT_EQ(total, 176u);
}
