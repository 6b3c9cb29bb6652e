#pragma once
/// The renderer model the game, the scene builders and the front-end share: cameras, meshes,
/// materials, renderers, lights, render settings, textures and sprites. Headless: the
/// front-end reads this model after World::Frame and draws it.

#include "engine/render/camera.h"
#include "engine/render/geometry.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
