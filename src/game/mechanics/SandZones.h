#pragma once
/// What the excavator's bucket sensors share (SandRun, StoneDrop): following the bucket into
/// and out of a pile and a dumping zone, the three-stage pile of SandPick and StoneDrop, and
/// showing a drop station that is still there.

#include "engine/engine.h"

/// The bucket's sensor entered (`inside`) or left `other`: a pile ("SandObj") sets `inPile`, a
/// dumping zone ("SandDropObj") `inDropZone`. Other colliders change nothing.
void TrackSandZones(const kestrel::Collider* other, bool inside, bool& inPile, bool& inDropZone);

/// Shows a drop station when it is set and has not removed itself.
void ShowDropStation(const kestrel::Ref<kestrel::GameObject>& station);

/// A scoop from the three-stage pile at load counter `k`: 0 leaves stage 2, 2 leaves stage 3,
/// 4 leaves nothing; any other counter changes nothing.
void TakePileStageDown(int k, const kestrel::Ref<kestrel::GameObject>& stage1,
                       const kestrel::Ref<kestrel::GameObject>& stage2,
                       const kestrel::Ref<kestrel::GameObject>& stage3,
                       const kestrel::Component& owner);
