// shapeGLTest.cpp -- shapes drawn under llvmpipe: a textured quad against its golden picture, and billboard pictures taken of it.
#include "dgl/goldenPicture.h"
#include "dgl/textureSceneSupport.h"

#include "shapeWriter.h"
#include "shapes3d/tsBillboard.h"
#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsMesh.h"
#include "shapes3d/tsRenderState.h"
#include "shapes3d/tsShape.h"
#include "shapes3d/tsShapeInstance.h"
#include "shapes3d/tsThread.h"

#include <fstream>

using namespace shapeWriter;

namespace
{
   // Edge in pixels of the square view. It spans 2.5 world units, so a unit is 25.6 pixels, and
   // the 2 x 2 quad covers about pixels 6 to 58 in both directions.
   constexpr S32 Side = 64;

   class ShapeScene : public glScene::TexturedSceneTest
   {
   protected:
      void SetUp() override
      {
         // A skip or fatal failure in the base only returns from the base function, so it has to
         // be checked here before any file is written.
         TexturedSceneTest::SetUp();
         if (IsSkipped() || HasFatalFailure())
            return;
         // Red, green, blue and white quarters.
         GBitmap* checker = makeBitmap(8, 8, [](U32 x, U32 y) {
            // The four corners differ in colour, so a flipped or mirrored texture shows up at
            // once. Row 0 is the top: pixel (2, 2) is red and (6, 2) is green.
            return y < 4 ? (x < 4 ? glScene::Red : glScene::Green) : (x < 4 ? glScene::Blue : glScene::White);
         });
         writePNG("shapes/checker.png", *checker);
         delete checker;
      }

      /// Writes the model as "shapes/<name>.dts" and loads it through the resource manager.
      ResourceHandle loadShape(const ShapeModel& model, const char* name)
      {
         // The name comes with its extension, such as "quad.dts". The order matters: the stream is
         // closed so that the bytes are on disk, the scan makes the new file known, and only then
         // can the manager load it.
         const std::vector<U8> bytes = writeShape(model);
         std::ofstream out(path(std::string("shapes/") + name), std::ios::binary);
         out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
         out.close();
         scan();
         return ResourceHandle(ResourceManager::get()->load(path(std::string("shapes/") + name).c_str()));
      }

      /// The top-left Side x Side corner of the window, looking along +y with +z up.
      static void lookAtQuad()
      {
         // GL counts viewport rows from the bottom of the window, so the top-left square starts at
         // Height - Side.
         glViewport(0, glScene::Height - Side, Side, Side);
         glMatrixMode(GL_PROJECTION);
         glLoadIdentity();
         glOrtho(-1.25, 1.25, -1.25, 1.25, 0.1, 10.0);
         glMatrixMode(GL_MODELVIEW);
         // Stored column by column: world x stays x, world z becomes up, and world y becomes depth
         // away from the viewer. The eye sits at y = -5, so the quad at y = 0 lies 5 units ahead,
         // between the planes at 0.1 and 10.
         const GLfloat view[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, -5, 1};
         glLoadMatrixf(view);
      }
   };
}

TEST_F(ShapeScene, TexturedQuadMatchesItsGoldenPicture)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   ShapeModel m = simpleShape();
   m.materials[0].flags = 0;  // clamped
   ResourceHandle handle = loadShape(m, "quad.dts");
   ASSERT_TRUE(handle.isValid());
   {
      TSShapeInstance inst(handle, true);
      ASSERT_TRUE(inst.getMaterialList());
      // Checked before drawing, so that a texture that failed to load is reported as such and not
      // just as a picture that differs.
      EXPECT_FALSE(inst.getMaterialList()->getMaterial(0).isNull());
      // Half a turn about z shows the quad from behind: culled.
      TSThread* thread = inst.addThread();
      // Position and detail are chosen first, because animate() works out the node transforms from
      // them and render() then draws with those transforms.
      inst.setSequence(thread, 0, 0.0f);
      inst.setCurrentDetail(0);
      inst.animate();
      lookAtQuad();
      inst.render();
      glViewport(0, 0, glScene::Width, glScene::Height);
      glScene::expectGoldenPicture(glScene::goldenFile("texturedQuad.png"), Side, Side);

      // The culled quad draws nothing, so without this clear the front view would still be in the
      // window and the centre pixel would not be black.
      glClear(GL_COLOR_BUFFER_BIT);
      inst.setSequence(thread, 0, 0.5f);
      inst.animate();
      lookAtQuad();
      inst.render();
      glViewport(0, 0, glScene::Width, glScene::Height);
      const glScene::Picture picture = glScene::readBack();
      EXPECT_EQ(picture.at(Side / 2, Side / 2), ColorI(0, 0, 0));
   }
}

// Loads a shape whose second detail is a billboard, then checks the pictures that were taken of
// detail 0 and the choice of picture by direction.
TEST_F(ShapeScene, BillboardPicturesShowTheShape)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   ShapeModel m = simpleShape();
   // Detail 1: 4 equator steps, no rings, pictures of detail 0 at 32 pixels.
   const U32 packed = 4u | (0u << 19) | (32u << 23);
   // The subshape index -1 makes this a billboard detail; the field after it then carries the
   // packed picture parameters, here 0x10000004, in place of an object detail.
   m.details.push_back({2, -1, S32(packed), 20.0f});
   // Just over the distance from the centre to the quad's corners, sqrt(2) = 1.414. The test at
   // pixel (1, 1) needs a clear margin around the quad.
   m.radius = 1.5f;
   ResourceHandle handle = loadShape(m, "board.dts");
   ASSERT_TRUE(handle.isValid());
   TSShapeInstance inst(handle, true);
   TSShape* shape = inst.getShape();
   // The table is indexed by detail number, so the billboard of detail 1 is in entry 1.
   ASSERT_EQ(shape->billboardDetails.size(), 2u);
   TSBillboardDetail* board = shape->billboardDetails[1];
   ASSERT_TRUE(board);
   // One picture per equator step: 4 steps without rings or poles give 4 textures, a quarter turn
   // apart.
   ASSERT_EQ(board->textures.size(), 4u);
   // Picture 0 looks from -y at the quad's face: opaque in the middle, clear
   // at the corner, and the texture's red quarter at the top left.  Picture
   // 1 looks from -x: the quad is edge-on and leaves nothing.
   GBitmap* front = board->textures[0].getBitmap();
   GBitmap* side = board->textures[1].getBitmap();
   ASSERT_TRUE(front && side);
   EXPECT_EQ(front->getAddress(16, 16)[3], 255);
   EXPECT_EQ(front->getAddress(1, 1)[3], 0);
   // Pixel (10, 10) of 32 lies inside the quad but well short of the centre at 16, so filtering at
   // the quarter borders does not reach it.
   const U8* topLeft = front->getAddress(10, 10);
   EXPECT_GT(topLeft[0], 200);
   EXPECT_LT(topLeft[1], 50);
   EXPECT_EQ(side->getAddress(16, 16)[3], 0);

   // The vector points from the shape toward the viewer. Both directions are about 3 degrees off
   // their axis, far less than the 45 degrees at which the neighbouring picture would be nearer.
   EXPECT_EQ(board->choosePicture(Point3F(-0.05f, -1, 0)), 0);
   EXPECT_EQ(board->choosePicture(Point3F(-1, 0.05f, 0)), 1);
}

TEST(ShapeBillboard, PackedParameters)
{
   // e = 8, p = 1, polar angle 16 units, detail 2, size 64, poles.
   const U32 word = 8u | (1u << 7) | (16u << 13) | (2u << 19) | (64u << 23) | 0x80000000u;
   const TSBillboardParams p = TSBillboardParams::unpack(word);
   // One ring above and one below the equator make three rings of 8 pictures, plus two for the
   // poles: 26.
   EXPECT_EQ(p.pictureCount(), 8 * 3 + 2);
   // 128 units make half a turn, so 16 units are pi / 8.
   EXPECT_NEAR(p.polarAngle, F32(M_PI) / 8.0f, 1e-6f);
   EXPECT_EQ(p.detailLevel, 2);
   EXPECT_EQ(p.size, 64);
   EXPECT_EQ(TSBillboardParams::unpack(4u).pictureCount(), 4);

   // Built by hand without a GL context: choosePicture() is given the parameters and 26 empty
   // texture slots, which is enough to test the index it returns.
   TSBillboardDetail board;
   board.params = p;
   board.textures.setSize(U32(p.pictureCount()));
   // The ring pictures take indices 0 to 23, so the poles follow at 24 for the top and 25 for the
   // bottom.
   EXPECT_EQ(board.choosePicture(Point3F(0, 0, 5)), 8 * 3);  // straight above: the first pole picture
   EXPECT_EQ(board.choosePicture(Point3F(0, 0, -5)), 8 * 3 + 1);
}

namespace
{
   constexpr GLenum BlendDst = 0x0BE0;  // GL_BLEND_DST
   constexpr GLenum BlendSrc = 0x0BE1;  // GL_BLEND_SRC

   GLint glInteger(GLenum name)
   {
      // GL leaves the variable untouched when a query fails, so a rejected name reads as 0 and not
      // as garbage.
      GLint value = 0;
      glGetIntegerv(name, &value);
      return value;
   }
   /// Pretends, while alive, that GL cannot combine texture stages.
   struct WithoutCombine
   {
      // Member initializers run before the constructor body, so this holds the flag as it was
      // before it is cleared. The flag is global; the destructor puts it back even when a failed
      // ASSERT leaves the test early.
      bool saved = gGLState.suppTextureEnvCombine;
      WithoutCombine() { gGLState.suppTextureEnvCombine = false; }
      ~WithoutCombine() { gGLState.suppTextureEnvCombine = saved; }
   };

   // Reads from the texture bound on the active unit, so it describes a material only right after
   // setMaterial() has bound it.
   GLint textureParameter(GLenum name)
   {
      GLint value = 0;
      glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
      return value;
   }
}

TEST_F(ShapeScene, MaterialStateFollowsTheFlags)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   // The scene's SetUp writes the checker but does not scan; this test has no loadShape() call to
   // do it, so the textures would not be found below.
   scan();
   TSMaterialList list;
   list.push("checker", TSMaterialList::Translucent | TSMaterialList::Additive);
   list.push("checker", TSMaterialList::SWrap | TSMaterialList::TWrap);
   list.push("checker", 0);
   list.push("checker", TSMaterialList::Translucent | TSMaterialList::Subtractive);
   list.setClampToEdge(true);
   for (U32 i = 0; i < list.size(); ++i)
      list.loadMaterial(i, path("shapes").c_str());
   ASSERT_FALSE(list.getMaterial(0).isNull());

   // The render state is a global that remembers the last material word. Starting from a fresh one
   // makes the first setMaterial() set everything.
   gTSRender = TSRenderState();
   gTSRender.setMaterial(0, &list);
   EXPECT_TRUE(glIsEnabled(GL_BLEND));
   EXPECT_EQ(glInteger(BlendSrc), GLint(GL_SRC_ALPHA));
   EXPECT_EQ(glInteger(BlendDst), GLint(GL_ONE));
   EXPECT_EQ(glInteger(GL_DEPTH_WRITEMASK), GLint(GL_FALSE));

   // Going from a translucent to an opaque material must undo both changes: blending goes off and
   // depth writes come back on.
   gTSRender.setMaterial(1, &list);
   EXPECT_FALSE(glIsEnabled(GL_BLEND));
   EXPECT_EQ(glInteger(GL_DEPTH_WRITEMASK), GLint(GL_TRUE));
   EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GLint(GL_REPEAT));
   EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), GLint(GL_REPEAT));

   gTSRender.setMaterial(2, &list);
   EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GLint(GL_CLAMP));
   EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), GLint(GL_CLAMP));

   gTSRender.setMaterial(3, &list);
   // Subtractive multiplies what is already there by one minus the texture colour, so white texels
   // turn the background black.
   EXPECT_EQ(glInteger(BlendSrc), GLint(GL_ZERO));
   EXPECT_EQ(glInteger(BlendDst), GLint(GL_ONE_MINUS_SRC_COLOR));

   // The same material word again changes nothing.
   glDisable(GL_BLEND);
   gTSRender.setMaterial(3, &list);
   EXPECT_FALSE(glIsEnabled(GL_BLEND));

   gTSRender.setMaterial(TSMesh::Primitive::NoMaterial, &list);
   EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
   // Leaves no remembered word behind that could make a later draw skip state it needs.
   gTSRender = TSRenderState();
}

TEST_F(ShapeScene, ObjectVisibilityFadesOrHides)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   struct Case { F32 visibility; S32 red; };
   S32 index = 0;
   // Over black, the red quarter scales with the visibility: 0.5 x 255 = 127.5, hence 128 with a
   // tolerance of 2.
   for (const Case& c : {Case{1.0f, 255}, Case{0.5f, 128}, Case{0.005f, 0}})
   {
      SCOPED_TRACE(c.visibility);
      ShapeModel m = simpleShape();
      m.objectStates[0].vis = c.visibility;
      // A separate file name per case, so that no case is answered with a shape already loaded for
      // an earlier one.
      ResourceHandle handle = loadShape(m, ("fade" + std::to_string(index++) + ".dts").c_str());
      ASSERT_TRUE(handle.isValid());
      TSShapeInstance inst(handle, true);
      glClear(GL_COLOR_BUFFER_BIT);
      inst.setCurrentDetail(0);
      inst.animate();
      lookAtQuad();
      inst.render();
      glViewport(0, 0, glScene::Width, glScene::Height);
      // Pixel (16, 16) maps to about x = -0.6, z = 0.6, inside the red top-left quarter.
      const ColorI inRed = glScene::readBack().at(Side / 4, Side / 4);
      EXPECT_NEAR(inRed.red, c.red, 2);
      EXPECT_EQ(inRed.green, 0);
   }
}

TEST_F(ShapeScene, DetailMapPassModulatesTheBase)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   writeSolidPNG("shapes/grey.png", 8, 8, ColorI(64, 64, 64));
   ShapeModel m = simpleShape();
   // The fifth value is the index of the detail map's material: the checker uses material 1, the
   // grey.
   m.materials = {{"checker", 0, -1, -1, 1}, {"grey", 3}};
   ResourceHandle handle = loadShape(m, "detailed.dts");
   ASSERT_TRUE(handle.isValid());
   TSShapeInstance inst(handle, true);
   EXPECT_EQ(inst.maxDetailMapDetail, 0);
   const auto redAfterDraw = [&]() {
      glClear(GL_COLOR_BUFFER_BIT);
      inst.setCurrentDetail(0);
      inst.animate();
      lookAtQuad();
      inst.render();
      glViewport(0, 0, glScene::Width, glScene::Height);
      return glScene::readBack().at(Side / 4, Side / 4);
   };
   // Twice the grey of a quarter: half the red.
   EXPECT_NEAR(redAfterDraw().red, 128, 3);
   // Unwanted detail maps drop the separate pass; the stages on extra units
   // cost nothing and stay.
   WithoutCombine off;
   EXPECT_NEAR(redAfterDraw().red, 128, 3);
   inst.detailMapsWanted = false;
   // Without the detail pass the bare red of the base texture remains.
   EXPECT_EQ(redAfterDraw().red, 255);
}

namespace
{
   /// The Side x Side picture of the instance drawn at (detail 0, f).
   std::vector<ColorI> drawQuad(TSShapeInstance& inst, F32 f)
   {
      glClear(GL_COLOR_BUFFER_BIT);
      inst.setCurrentDetail(0, f);
      inst.animate();
      glMatrixMode(GL_MODELVIEW);
      glPushMatrix();
      glViewport(0, glScene::Height - Side, Side, Side);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      glOrtho(-1.25, 1.25, -1.25, 1.25, 0.1, 10.0);
      glMatrixMode(GL_MODELVIEW);
      const GLfloat view[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, -5, 1};
      glLoadMatrixf(view);
      inst.render();
      // Pops whichever matrix stack is current, so render() has to return in modelview mode.
      glPopMatrix();
      glViewport(0, 0, glScene::Width, glScene::Height);
      const auto picture = glScene::readBack();
      std::vector<ColorI> out;
      for (S32 y = 0; y < Side; ++y)
         for (S32 x = 0; x < Side; ++x)
            out.push_back(picture.at(x, y));
      return out;
   }

   /// The largest channel difference between two pictures.
   S32 largestDifference(const std::vector<ColorI>& a, const std::vector<ColorI>& b)
   {
      S32 worst = 0;
      // Stops at the end of the shorter picture and leaves alpha out of the comparison.
      for (size_t i = 0; i < a.size() && i < b.size(); ++i)
         for (S32 d : {a[i].red - b[i].red, a[i].green - b[i].green, a[i].blue - b[i].blue})
            worst = std::max(worst, std::abs(d));
      return worst;
   }

   // Index 16 * 64 + 16 = 1040, a pixel in the red quarter.
   const ColorI& quarter(const std::vector<ColorI>& picture) { return picture[U32(Side / 4 * Side + Side / 4)]; }
}

TEST_F(ShapeScene, DetailStagesDrawWhatTheDetailPassDraws)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   // WithoutCombine must have something to turn off. Were combining absent, both draws would take
   // the same path and their agreement would prove nothing.
   ASSERT_TRUE(gGLState.suppARBMultitexture && gGLState.suppTextureEnvCombine && gGLState.maxTextureUnits >= 4)
      << "llvmpipe offers texture combining";
   writeSolidPNG("shapes/grey.png", 8, 8, ColorI(64, 64, 64));
   ShapeModel m = simpleShape();
   m.materials = {{"checker", 0, -1, -1, 1}, {"grey", 3}};
   ResourceHandle handle = loadShape(m, "detailStages.dts");
   ASSERT_TRUE(handle.isValid());
   TSShapeInstance inst(handle, true);
   // Full detail (one extra unit against the pass), then faded to half
   // (detail on unit 0 against the pass with its grey blend).
   struct Case { F32 f; S32 red; };
   // At full strength the doubled grey gives 255 x 2 x 64 / 255 = 128. At 0.25 the detail has half
   // its effect, midway between 255 and 128, about 191.
   for (const Case& c : {Case{1.0f, 128}, Case{0.25f, 191}})
   {
      SCOPED_TRACE(c.f);
      const std::vector<ColorI> stages = drawQuad(inst, c.f);
      std::vector<ColorI> pass;
      {
         // Confined to this block, so that combining is available again when the next case draws
         // its stages.
         WithoutCombine off;
         pass = drawQuad(inst, c.f);
      }
      EXPECT_NEAR(quarter(stages).red, c.red, 3);
      EXPECT_LE(largestDifference(stages, pass), 3);
   }
}

TEST_F(ShapeScene, EnvironmentStagesDrawWhatTheEnvironmentPassDraws)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   ASSERT_TRUE(gGLState.suppARBMultitexture && gGLState.suppTextureEnvCombine && gGLState.maxTextureUnits >= 4);
   // Pure blue over the red quarter: the share of blue and the loss of red both measure how much
   // reflection was mixed in.
   writeSolidPNG("shapes/sky.png", 8, 8, ColorI(0, 0, 255));
   // The RGBA format is needed to keep the alpha of 128; the alpha, not the white, sets the
   // reflectance.
   GBitmap* half = makeBitmap(8, 8, [](U32, U32) { return ColorI(255, 255, 255, 128); }, GBitmap::RGBA);
   writePNG("shapes/halfmirror.png", *half);
   delete half;
   ShapeModel m = simpleShape();
   m.materials = {{"checker", 0, 0}, {"halfmirror", 3, 1}};
   scan();
   TextureHandle sky(path("shapes/sky").c_str(), BitmapTexture);
   ASSERT_FALSE(sky.isNull());

   // The base texture's alpha (opaque) against the pass; then a reflectance
   // map of half alpha on its own units against the pass.
   struct Case { const char* name; S32 reflectance; S32 red, blue; };
   // The mix is the alpha times the amount of 0.5. An opaque texture gives 0.5, so red and blue
   // are both 128; half alpha gives 0.25, so red is 191 and blue 64.
   for (const Case& c : {Case{"texture alpha", 0, 128, 128}, Case{"reflectance map", 1, 191, 64}})
   {
      SCOPED_TRACE(c.name);
      m.materials[0].reflectance = c.reflectance;
      ResourceHandle h = loadShape(m, (std::string("env_") + std::to_string(c.reflectance) + ".dts").c_str());
      ASSERT_TRUE(h.isValid());
      TSShapeInstance inst(h, true);
      // True when the material names itself as its reflectance map, which is index 0 here.
      EXPECT_EQ(inst.environmentFromTextureAlpha, c.reflectance == 0);
      inst.environmentMap = sky;
      inst.environmentMapEnabled = true;
      inst.environmentAmount = 0.5f;
      inst.environmentSeparatePass = true;
      const std::vector<ColorI> stages = drawQuad(inst, 1.0f);
      std::vector<ColorI> pass;
      {
         WithoutCombine off;
         pass = drawQuad(inst, 1.0f);
      }
      EXPECT_NEAR(quarter(stages).red, c.red, 3);
      EXPECT_NEAR(quarter(stages).blue, c.blue, 3);
      // Compares the whole square and not just one pixel; 3 leaves room for rounding, as the two
      // paths round at different steps.
      EXPECT_LE(largestDifference(stages, pass), 3);
   }
}
