#pragma once
/// Audio: clips by name, sources, the listener's global pause and volume, the play log, and
/// the backend interface the front-end implements.

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
