/*
 * Adds nothing to the base reflection, having no fields to register.
 */
#include "game/mechanics/BuyerController.h"

void BuyerController::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
}
