#pragma once
/// Our stand-in for a racing kit's input manager, optional in a scene: which device the player
/// uses and its camera bindings, read by the follow camera. A key left at None, or an axis name
/// left empty, is not read (controllers have four buttons here: no shoulder buttons to look
/// sideways with).

#include <string>

#include "engine/engine.h"

class RaceInputManager : public kestrel::Behaviour {
    KESTREL_COMPONENT(RaceInputManager)
public:
    /// 0 keyboard, 1 game controller; any other value reads nothing.
    int inputDevice = 0;

    kestrel::KeyCode switchCameraKey = kestrel::KeyCode::None;
    kestrel::KeyCode lookLeftKey = kestrel::KeyCode::Q;
    kestrel::KeyCode lookRightKey = kestrel::KeyCode::E;
    kestrel::KeyCode lookBackKey = kestrel::KeyCode::B;
    std::string orbitHorizontalAxis = "Mouse X";
    std::string orbitVerticalAxis = "Mouse Y";

    kestrel::KeyCode switchCameraButton = kestrel::KeyCode::JoystickButton3;
    kestrel::KeyCode lookLeftButton = kestrel::KeyCode::None;
    kestrel::KeyCode lookRightButton = kestrel::KeyCode::None;
    kestrel::KeyCode lookBackButton = kestrel::KeyCode::JoystickButton2;
    std::string controllerOrbitHorizontalAxis;
    std::string controllerOrbitVerticalAxis;

    void Reflect(kestrel::Reflector& r) override;
};
