#pragma once
/// Animation: clips by name with optional procedural poses, the parameter-driven Animator and
/// the legacy Animation clip player.

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
