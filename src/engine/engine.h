#pragma once
/// The engine's boundary for game code. Game code includes this (or the headers it lists)
/// and nothing below src/engine/*/internal or any third-party header.
///
/// What game code may call, by phase of the frame:
/// - any phase: objects, transforms, components, Find*, Destroy (deferred), Instantiate,
///   PlayerPrefs, Time, Invoke/CancelInvoke, StartCoroutine, Debug::Log, platform services;
/// - scene builders: everything above; Awake/OnEnable of what they create is deferred until
///   the builder returns;
/// - SceneManager::LoadScene from any phase; the load happens at the next frame boundary.

#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/ui.h"
