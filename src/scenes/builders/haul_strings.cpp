#include "scenes/builders/haul_strings.h"

#include <string>

#include "engine/core/log.h"

namespace kestrel::scenes::HaulStrings {

namespace {

// clang-format off
// key, then English, Chinese, German, Spanish, French, Hindi, Japanese.
constexpr MenuLabel kLabels[] = {
    {"description_level4", {"Back your truck under the gravel trailer at the old farm and haul it to the gravel pit.",
                            "把卡车倒到老农场的砂石挂车下面，再把它拖到砂石场。",
                            "Setze deinen Lkw am alten Hof unter den Kiesanhänger und bring ihn zur Kiesgrube.",
                            "Pon tu camión marcha atrás bajo el remolque de grava de la vieja granja y llévalo a la gravera.",
                            "Reculez sous la remorque de gravier de la vieille ferme et emmenez-la à la gravière.",
                            "पुराने खेत पर ट्रक को बजरी ट्रेलर के नीचे पीछे लाएँ और उसे बजरी खदान तक ले जाएँ।",
                            "古い農場で砂利トレーラーの下にトラックをバックで入れ、砂利採取場まで運ぼう。"}},
    {"objective_level4", {"Hitch the trailer at the farm, then park it at the gravel pit",
                          "在农场挂上挂车，然后把它停到砂石场",
                          "Hänge am Hof den Anhänger an und parke ihn an der Kiesgrube",
                          "Engancha el remolque en la granja y apárcalo en la gravera",
                          "Attelez la remorque à la ferme, puis garez-la à la gravière",
                          "खेत पर ट्रेलर जोड़ें, फिर उसे बजरी खदान पर खड़ा करें",
                          "農場でトレーラーを連結し、砂利採取場に停めよう"}},
    {"fail_level4", {"Time is up: the gravel pit is still waiting for its trailer",
                     "时间到：砂石场还在等挂车",
                     "Die Zeit ist um: die Kiesgrube wartet noch auf den Anhänger",
                     "Se acabó el tiempo: la gravera sigue esperando el remolque",
                     "Temps écoulé : la gravière attend toujours sa remorque",
                     "समय समाप्त: बजरी खदान अब भी ट्रेलर का इंतज़ार कर रही है",
                     "時間切れ：砂利採取場はまだトレーラーを待っている"}},
    {"back_under_trailer", {"Back straight under the trailer", "笔直倒车到挂车下面",
                            "Gerade unter den Anhänger zurücksetzen",
                            "Retrocede recto bajo el remolque", "Reculez droit sous la remorque",
                            "ट्रेलर के नीचे सीधे पीछे जाएँ", "まっすぐバックしてトレーラーの下へ"}},
    {"park_trailer", {"Park the trailer in a bay: the tight one backwards, or drive into the far one",
                      "把挂车停进车位：窄的倒车进，远的直接开进",
                      "Parke den Anhänger in einer Bucht: rückwärts in die enge oder vorwärts in die hintere",
                      "Aparca el remolque en una plaza: marcha atrás en la estrecha o de frente en la lejana",
                      "Garez la remorque : en marche arrière dans la place étroite, ou en avant dans la plus loin",
                      "ट्रेलर को खाँचे में खड़ा करें: तंग वाले में पीछे से, या दूर वाले में सीधे",
                      "トレーラーを駐車：狭い枠はバックで、奥の枠は前進で"}},
};
// clang-format on

constexpr LabelTexts kMissing{"?", "?", "?", "?", "?", "?", "?"};

}  // namespace

const LabelTexts& Get(std::string_view key) {
    for (const MenuLabel& l : kLabels) {
        if (l.key == key)
            return l.texts;
    }
    Debug::LogWarning("[scenes] no haul label '" + std::string(key) + "'");
    return kMissing;
}

std::span<const MenuLabel> All() {
    return kLabels;
}

}  // namespace kestrel::scenes::HaulStrings
