// rotationTest.cpp -- quaternions, axis and angle, Euler angles and their matrices.
#include "math/quat.h"

#include <gtest/gtest.h>

namespace
{
   const Point3F AxisZ(0.0f, 0.0f, 1.0f);

   void expectUpper3x3Near(const MatrixF& a, const MatrixF& b, F32 tolerance)
   {
      for (U32 r = 0; r < 3; r++)
         for (U32 c = 0; c < 3; c++)
            EXPECT_NEAR(a(r, c), b(r, c), tolerance) << "row " << r << " col " << c;
   }
}

TEST(Rotation, QuarterTurnAboutZConvention)
{
   MatrixF m;
   AxisAngleF(AxisZ, MathPiF / 2.0f).toMatrix(m);
   EXPECT_NEAR(m[0], 0.0f, 1e-6f);
   EXPECT_NEAR(m[1], 1.0f, 1e-6f);
   EXPECT_NEAR(m[4], -1.0f, 1e-6f);
   EXPECT_NEAR(m[5], 0.0f, 1e-6f);
   Point3F p;
   m.transformPoint(Point3F(1.0f, 0.0f, 0.0f), p);
   EXPECT_NEAR(p.x, 0.0f, 1e-6f);
   EXPECT_NEAR(p.y, -1.0f, 1e-6f);

   MatrixF euler;
   mathEulerToMatrix(Point3F(0.0f, 0.0f, MathPiF / 2.0f), euler);
   expectUpper3x3Near(euler, m, 1e-6f);
}

TEST(Rotation, EulerPathsAgree)
{
   // The quaternion built from Euler angles halves the negated angles: its
   // matrix is the transpose (the inverse rotation) of the direct Euler matrix.
   const Point3F angles[] = { { 0.3f, 0.0f, 0.0f }, { 0.0f, -1.1f, 0.0f }, { 0.4f, 0.7f, -2.0f }, { 3.0f, 1.0f, 0.5f } };
   for (const Point3F& a : angles)
   {
      MatrixF direct, viaQuat;
      mathEulerToMatrix(a, direct);
      QuatF q;
      q.setFromEuler(a).toMatrix(viaQuat);
      viaQuat.transpose();
      expectUpper3x3Near(direct, viaQuat, 1e-5f);
   }
   MatrixF placed;
   mathEulerPosToMatrix(Point3F(0.0f, 0.0f, 0.0f), Point3F(4.0f, 5.0f, 6.0f), placed);
   EXPECT_EQ(placed.getPosition(), Point3F(4.0f, 5.0f, 6.0f));
   placed.setPosition(Point3F(0.0f, 0.0f, 0.0f));
   EXPECT_TRUE(placed.isIdentity());
}

TEST(Rotation, AxisAngleRoundTripsThroughMatrix)
{
   // Angles beyond 120 degrees take the non-positive-trace branch.
   const AxisAngleF cases[] = {
      { { 0.0f, 0.0f, 1.0f }, 1.5707964f }, { { 1.0f, 0.0f, 0.0f }, 3.1415925f },
      { { 0.0f, 1.0f, 0.0f }, 3.0f },       { { 0.0f, 0.0f, 1.0f }, 2.5f },
      { { 0.6f, 0.0f, 0.8f }, 0.25f },      { { 0.48f, 0.6f, 0.64f }, 2.9f },
   };
   for (const AxisAngleF& c : cases)
   {
      MatrixF m;
      c.toMatrix(m);
      AxisAngleF back;
      back.setFromMatrix(m);
      EXPECT_NEAR(back.angle, c.angle, 1e-3f);
      EXPECT_NEAR(back.axis.x, c.axis.x, 1e-3f);
      EXPECT_NEAR(back.axis.y, c.axis.y, 1e-3f);
      EXPECT_NEAR(back.axis.z, c.axis.z, 1e-3f);
   }

   AxisAngleF identity;
   identity.setFromMatrix(MatrixF(true));
   EXPECT_EQ(identity.angle, 0.0f);
   EXPECT_EQ(identity.axis, Point3F(1.0f, 0.0f, 0.0f));
}

TEST(Rotation, QuaternionEdges)
{
   QuatF zero(0.0f, 0.0f, 0.0f, 0.0f);
   zero.normalize();
   EXPECT_EQ(zero, QuatF(0.0f, 0.0f, 0.0f, 1.0f));

   MatrixF m;
   QuatF(1e-10f, -1e-10f, 1e-10f, 0.5f).toMatrix(m);
   EXPECT_TRUE(m.isIdentity());

   // Turns about one axis add up under the product.
   QuatF a, b, sum;
   a.setFromAxisAngle(AxisZ, 0.5f);
   b.setFromAxisAngle(AxisZ, 0.7f);
   sum.setFromAxisAngle(AxisZ, 1.2f);
   a.mul(b);
   EXPECT_NEAR(a.z, sum.z, 1e-6f);
   EXPECT_NEAR(a.w, sum.w, 1e-6f);

   // The engine's matrices are the transposes of the textbook ones, so
   // M(q1 x q2) = M(q2) x M(q1).
   QuatF qx, qy;
   qx.setFromAxisAngle(Point3F(1.0f, 0.0f, 0.0f), 0.9f);
   qy.setFromAxisAngle(Point3F(0.0f, 1.0f, 0.0f), -0.4f);
   MatrixF mx, my, composed, viaQuat;
   qx.toMatrix(mx);
   qy.toMatrix(my);
   composed.mul(my, mx);
   QuatF q = qx;
   q.mul(qy).toMatrix(viaQuat);
   expectUpper3x3Near(viaQuat, composed, 1e-6f);
}
