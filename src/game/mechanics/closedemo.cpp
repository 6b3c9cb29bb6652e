/*
 * Lets a scene button end the application through a reflected handler.
 */
#include "game/mechanics/closedemo.h"

void closedemo::CloseDemo() {
    kestrel::Application::Quit();
}

void closedemo::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_METHOD(CloseDemo);
}
