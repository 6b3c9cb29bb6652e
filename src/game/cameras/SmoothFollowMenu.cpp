/*
 * The physics step writes the wanted yaw and height and the late update reads them, so frames
 * drawn between two physics steps ease toward the same sample. The target's position is still read
 * afresh at each placement. Without a target both steps do nothing.
 */
#include "game/cameras/SmoothFollowMenu.h"

#include "game/cameras/SmoothFollowMenuScript.h"

void SmoothFollowMenu::FixedUpdate() {
    if (const kestrel::Transform* t = target.get()) {
        wantedRotationAngle = t->eulerAngles().y;
        wantedHeight = t->position().y + height;
    }
}

void SmoothFollowMenu::LateUpdate() {
    if (const kestrel::Transform* t = target.get()) {
        SmoothFollowMenuScript::FollowStep(*transform(), *t, distance, wantedRotationAngle,
                                           wantedHeight, rotationDamping, heightDamping);
    }
}

void SmoothFollowMenu::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(targets);
    KESTREL_FIELD(target);
    KESTREL_FIELD(distance);
    KESTREL_FIELD(height);
    KESTREL_FIELD(rotationDamping);
    KESTREL_FIELD(heightDamping);
    KESTREL_FIELD(wantedRotationAngle);
    KESTREL_FIELD(wantedHeight);
}
