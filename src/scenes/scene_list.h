#pragma once
/// The scene builders, one per build index (registered by RegisterAllScenes).

#include "engine/engine.h"

namespace kestrel::scenes {

inline constexpr int kSplashBuildIndex = 0;
inline constexpr int kMenuSceneBuildIndex = 1;
inline constexpr int kLevel1BuildIndex = 2;
inline constexpr int kLevel2BuildIndex = 3;
inline constexpr int kLevel3BuildIndex = 4;
inline constexpr int kLevel4BuildIndex = 5;
inline constexpr int kLevel5BuildIndex = 6;
inline constexpr int kLevel6BuildIndex = 7;
inline constexpr int kLevel7BuildIndex = 8;
inline constexpr int kLevel8BuildIndex = 9;
inline constexpr int kLevel9BuildIndex = 10;
inline constexpr int kLevel10BuildIndex = 11;
inline constexpr int kLevel11BuildIndex = 12;
inline constexpr int kLevel12BuildIndex = 13;
inline constexpr int kLevel13BuildIndex = 14;
inline constexpr int kLevel14BuildIndex = 15;
inline constexpr int kLevel15BuildIndex = 16;
inline constexpr int kLevel16BuildIndex = 17;
inline constexpr int kLevel17BuildIndex = 18;
inline constexpr int kLevel18BuildIndex = 19;
inline constexpr int kLevel19BuildIndex = 20;
inline constexpr int kLevel20BuildIndex = 21;
inline constexpr int kLevel21BuildIndex = 22;
inline constexpr int kLevel22BuildIndex = 23;
inline constexpr int kLevel23BuildIndex = 24;
inline constexpr int kLevel24BuildIndex = 25;
inline constexpr int kLevel25BuildIndex = 26;
inline constexpr int kLevel26BuildIndex = 27;
inline constexpr int kLevel27BuildIndex = 28;
inline constexpr int kLevel28BuildIndex = 29;
inline constexpr int kLevel29BuildIndex = 30;
inline constexpr int kLevel30BuildIndex = 31;
inline constexpr int kLevel31BuildIndex = 32;

/// The splash: the game's name while the menu is on its way.
void BuildScene00(World& world);
/// The menu.
void BuildScene01(World& world);
/// Makes the menu's meshes and reads its models ahead (the splash does, after its first
/// picture), so that building the menu and drawing its first frame find them made.
void PrepareScene01();
/// Level 1: the first off-road haul.
void BuildScene02(World& world);
/// Level 2: the flooded farm's supply container lifted out by excavator and taken to the relief
/// camp on the truck's trailer.
void BuildScene03(World& world);
/// Level 3: the family trapped by the flood (the excavator wades in and clears a fallen tree,
/// the bulldozer fetches them to the camp).
void BuildScene04(World& world);
/// Level 4: hitch and haul (back under the parked trailer, take it to the gravel pit).
void BuildScene05(World& world);
/// Level 5: stone gathering with the bulldozer on the quarry road (the blade's tutorial).
void BuildScene06(World& world);
/// Level 6: sand tipped at a hillside building site.
void BuildScene07(World& world);
/// Level 7: the excavator sand tutorial on a farm.
void BuildScene08(World& world);
/// Level 8: boulders pushed over the edge of the mountain road.
void BuildScene09(World& world);
/// Level 9: gravel down the quarry switchbacks to the crusher hopper (the truck tips there).
void BuildScene10(World& world);
/// Level 10: two logs carried by excavator from the forest track to the log yard.
void BuildScene11(World& world);
/// Level 11: the feed container lifted out of the flooded field and carried to the barn yard.
void BuildScene12(World& world);
/// Level 12: supplies over the mountain pass (two traffic cars), the tunnel road's rubble
/// cleared by excavator.
void BuildScene13(World& world);
/// Level 13: a boulder on the forest road broken with the rock breaker.
void BuildScene14(World& world);
/// Level 14: stone gathering on the upper quarry terrace, without help.
void BuildScene15(World& world);
/// Level 15: the landslide village reached by truck, excavator across the ford and bulldozer.
void BuildScene16(World& world);
/// Level 16: the dam's breaches plugged with sand in a storm.
void BuildScene17(World& world);
/// Level 17: the caved-in canal bank rebuilt with three loads of rock.
void BuildScene18(World& world);
/// Level 18: a delivery through the city centre's traffic.
void BuildScene19(World& world);
/// Level 19: levelling three potholes on a city avenue with the bulldozer's blade.
void BuildScene20(World& world);
/// Level 20: the flood wall's breach closed with the barrier container, brought by truck
/// through the river road's traffic and set into the gap by excavator.
void BuildScene21(World& world);
/// Level 21: the riverside promenade protected with three loads of rock.
void BuildScene22(World& world);
/// Level 22: the site container trucked into the old town and backed through the narrow gate
/// into the courtyard by excavator.
void BuildScene23(World& world);
/// Level 23: the market square's sinkhole filled with sand.
void BuildScene24(World& world);
/// Level 24: the car lifted out of the harbour.
void BuildScene25(World& world);
/// Level 25: two concrete blocks on the new road broken with the rock breaker.
void BuildScene26(World& world);
/// Level 26: the new school's four foundation trenches filled.
void BuildScene27(World& world);
/// Level 27: sand tipped in the new city park's sandpit.
void BuildScene28(World& world);
/// Level 28: three boulders at the new tunnel's mouth broken one after another.
void BuildScene29(World& world);
/// Level 29: the toppled skip lifted out of the market street's trench and carried through the
/// traffic to the recycling yard.
void BuildScene30(World& world);
/// Level 30: three loads of rock carried to the city bridge's piers.
void BuildScene31(World& world);
/// Level 31: the flooded district (truck through the streets, excavator across the drowned
/// park, the last family fetched by bulldozer to the school shelter).
void BuildScene32(World& world);

}  // namespace kestrel::scenes
