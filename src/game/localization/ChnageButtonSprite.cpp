/*
 * Copies one of two sprites to the Image beside it, reading the preference anew in each Update, so
 * a changed value shows without any notification.
 */
#include "game/localization/ChnageButtonSprite.h"

#include "engine/store/player_prefs.h"
#include "engine/ui/graphic.h"

void ChnageButtonSprite::Update() {
    kestrel::Image* image = GetComponent<kestrel::Image>();
    if (!image)
        return;
    image->sprite =
        kestrel::PlayerPrefs::GetInt("LanguageSet") != 0 ? Chinese_Image : English_Image;
}

void ChnageButtonSprite::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    r.field("English_Image", English_Image.name);  // sprites are reflected by their names
    r.field("Chinese_Image", Chinese_Image.name);
}
