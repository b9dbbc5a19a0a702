#pragma once
// Arc tangent, sine and cosine from plain float arithmetic: the same bits on
// every machine, whatever its maths library, and several times quicker than
// the general library versions. Ships turn with these every frame; a match
// replayed from its seed on a phone or in a browser must turn them alike.
// Accurate to a few units in the last place over the angles ships use.
namespace platform {

// The angle of (x, y) from the x axis, in radians in [-pi, pi], as
// std::atan2(y, x) gives it; (0, 0) gives 0.
float steadyAtan2(float y, float x);

// Sine and cosine of an angle in radians. Angles beyond about +-10^5 rad
// (far more than any heading) are handed to the library.
void steadySinCos(float radians, float& sine, float& cosine);

}  // namespace platform
