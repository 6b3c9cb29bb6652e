#pragma once
/// The garage: its panels in the menu (reached from the truck panel's "Garage" box), its stage
/// (the five trucks standing still in a hall, a camera orbiting the truck on display), and the
/// saved look the truck rigs carry into the missions (paint, plate and upgrades).
///
///     BuildGarage(world, *browser, screen);    // the menu, once its truck panel is built
///     AttachSavedLook(world, rig);             // BuildTruckRig does this for every rig

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

class MyMenu;

namespace kestrel::scenes {

struct TruckRig;

/// The twelve plate styles, in the plate shop's order (generated textures).
const std::vector<Sprite>& PlateStyles();

/// Draws a truck's number plate: a UI plate (background image and text) kept over the 3D
/// plate mount `anchor` as the main camera sees it, sized to `width` × `height` metres; hidden
/// while the mount faces away, is out of view, hidden behind something or far away.
class PlateOnScreen : public Behaviour {
    KESTREL_COMPONENT(PlateOnScreen)
public:
    PlateOnScreen() = default;
    PlateOnScreen(const PlateOnScreen&) = default;

    Ref<Transform> anchor;
    Ref<RectTransform> plate;
    Ref<Image> image;
    Ref<Text> text;
    float width = 1.2f;
    float height = 0.3f;
    float maxDistance = 45.0f;

    void LateUpdate() override;
    void Reflect(Reflector& r) override;

private:
    void Show(bool shown);
};

/// The saved look on a mission rig: `GetSetCarColor` on every painted part (cab, bonnet,
/// trailer bed) with the rig's controller, and a number plate on the trailer's tail carrying
/// `GetSetPlateNumber`. Fills the rig's plate fields.
void AttachSavedLook(World& world, TruckRig& rig);

/// The garage panels over `screen`, the stage and its camera; the truck panel's garage box
/// (the browser's `customizationPanel`) opens it.
void BuildGarage(World& world, MyMenu& browser, GameObject* screen);

}  // namespace kestrel::scenes
