#pragma once
/// The engine's math library: scalars, vectors, rotations, matrices, colours, random numbers.
///
/// Our own small library rather than glm or Eigen, because game code is written against these
/// exact semantics: left-handed frame (x right, y up, z forward), degrees, approximate vector
/// and rotation equality, Euler order z-x-y with 0..360 getters, joint limits tested on q.x.

#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
