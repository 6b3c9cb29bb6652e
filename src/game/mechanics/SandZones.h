#pragma once
/// What the excavator's bucket sensors share (SandRun, StoneDrop): following the bucket into
/// and out of a pile and a dumping zone, and showing a drop station that is still there.

#include "engine/engine.h"

/// The bucket's sensor entered (`inside`) or left `other`: a pile ("SandObj") sets `inPile`, a
/// dumping zone ("SandDropObj") `inDropZone`. Other colliders change nothing.
void TrackSandZones(const kestrel::Collider* other, bool inside, bool& inPile, bool& inDropZone);

/// Shows a drop station when it is set and has not removed itself.
void ShowDropStation(const kestrel::Ref<kestrel::GameObject>& station);
