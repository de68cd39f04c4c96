// qelGeometry.h -- 2D point transforms with a rotation matrix and the axis-aligned box tests of the scene.
#pragma once

#include "scene2d/rotationMatrix2.h"

/// out = r * point + translation.
void qelTransformPoint(const RotationMatrix2& r, const Point2F& point, const Point2F& translation, Point2F& out);
/// out = r * (point - origin); pass the inverse rotation to go from world to object space.
void qelInverseTransformPoint(const RotationMatrix2& r, const Point2F& point, const Point2F& origin, Point2F& out);
/// out = r * (point - centre) + centre.
void qelRotatePointAbout(const RotationMatrix2& r, const Point2F& point, const Point2F& centre, Point2F& out);
/// qelTransformPoint on each of four corners.
void qelTransformQuad(const RotationMatrix2& r, const Point2F* corners, const Point2F& translation, Point2F* out);

/// The point lies in the box spanned by a and b, edges included.
bool qelPointInSegmentBox(const Point2F& point, const Point2F& a, const Point2F& b);
/// Slab test of the segment start..end against the box [boxMin, boxMax]:
/// true when they meet, with the segment fraction of entry (0 when the start
/// is inside) written to `fraction` when given.
bool qelSegmentBoxEntry(const Point2F& start, const Point2F& end, const Point2F& boxMin, const Point2F& boxMax,
                        F32* fraction = nullptr);

/// Both components equal within 0.0001.
inline bool pointsEqual(const Point2F& a, const Point2F& b) { return mathIsEqual(a.x, b.x) && mathIsEqual(a.y, b.y); }

/// Every component is a finite number.
inline bool qelIsFinite(F32 v) { return v - v == 0.0f; }
inline bool qelIsFinite(const Point2F& p) { return qelIsFinite(p.x) && qelIsFinite(p.y); }
