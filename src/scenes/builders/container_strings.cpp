#include "scenes/builders/container_strings.h"

#include <string>

#include "engine/core/log.h"
#include "scenes/builders/label_table.h"

namespace kestrel::scenes::ContainerStrings {

namespace {

// clang-format off
// key, then English, Chinese, German, Spanish, French, Hindi, Japanese.
constexpr MenuLabel kLabels[] = {
    {"lift_container", {"Lift container", "吊起集装箱", "Container anheben", "Levantar contenedor",
                        "Soulever le conteneur", "कंटेनर उठाएँ", "コンテナを吊る"}},
    {"set_down_container", {"Set it down", "放下", "Absetzen", "Bajarlo", "Le poser", "नीचे रखें",
                            "降ろす"}},
    {"lower_onto_container", {"Lower the boom until the hooks reach the container",
                              "放低动臂，直到吊钩碰到集装箱",
                              "Senke den Ausleger, bis die Haken den Container erreichen",
                              "Baja la pluma hasta que los ganchos lleguen al contenedor",
                              "Abaissez la flèche jusqu'à ce que les crochets touchent le conteneur",
                              "बूम नीचे करें जब तक हुक कंटेनर तक न पहुँचें",
                              "フックがコンテナに届くまでブームを下げよう"}},
    {"description_level11", {"The feed container is adrift in the flooded field: lift it out and carry it to the barn yard.",
                             "饲料集装箱漂在被淹的田里：把它吊出来，运到谷仓院子。",
                             "Der Futtercontainer treibt im überfluteten Feld: heb ihn heraus und bring ihn zum Scheunenhof.",
                             "El contenedor de pienso flota en el campo inundado: sácalo y llévalo al patio del granero.",
                             "Le conteneur d'aliments dérive dans le champ inondé : sortez-le et portez-le à la cour de la grange.",
                             "चारे का कंटेनर बाढ़ वाले खेत में बह रहा है: उसे उठाकर खलिहान के आँगन तक ले जाएँ।",
                             "飼料コンテナが冠水した畑に浮いている：吊り上げて納屋の庭まで運ぼう。"}},
    {"objective_level11", {"Lift the feed container out of the flood and park it in the barn yard",
                           "把饲料集装箱从洪水中吊出，停到谷仓院子",
                           "Heb den Futtercontainer aus dem Wasser und park im Scheunenhof",
                           "Saca el contenedor de pienso del agua y aparca en el patio del granero",
                           "Sortez le conteneur de l'eau et garez-vous dans la cour de la grange",
                           "चारे का कंटेनर पानी से उठाएँ और खलिहान के आँगन में खड़ा करें",
                           "飼料コンテナを水から吊り上げ、納屋の庭に停めよう"}},
    {"fail_level11", {"Time is up: the feed container is still in the flood",
                      "时间到：饲料集装箱还泡在洪水里",
                      "Die Zeit ist um: der Futtercontainer steht noch im Wasser",
                      "Se acabó el tiempo: el contenedor de pienso sigue en el agua",
                      "Temps écoulé : le conteneur d'aliments est toujours dans l'eau",
                      "समय समाप्त: चारे का कंटेनर अब भी पानी में है",
                      "時間切れ：飼料コンテナはまだ水の中"}},
    {"carry_to_barn", {"Carry it along the dyke to the barn yard: keep off the water",
                       "沿着堤坝把它运到谷仓院子：别开进水里",
                       "Trag ihn über den Deich zum Scheunenhof: bleib aus dem Wasser",
                       "Llévalo por el dique al patio del granero: no te metas en el agua",
                       "Portez-le par la digue jusqu'à la cour de la grange : restez hors de l'eau",
                       "उसे बाँध के रास्ते खलिहान के आँगन तक ले जाएँ: पानी से दूर रहें",
                       "堤防を通って納屋の庭へ：水に入らないで"}},
    {"park_here", {"Park here", "停在这里", "Hier parken", "Aparcar aquí", "Garer ici",
                   "यहाँ पार्क करें", "ここに停める"}},
    {"description_level22", {"Bring a site container into the old town and back it through the narrow gate into the courtyard.",
                             "把工地集装箱运进老城，再倒车穿过窄门送进院子。",
                             "Bring einen Baucontainer in die Altstadt und setz ihn rückwärts durch das enge Tor in den Hof.",
                             "Lleva un contenedor de obra al casco antiguo y mételo marcha atrás por la puerta estrecha hasta el patio.",
                             "Amenez un conteneur de chantier dans la vieille ville et reculez-le par la porte étroite jusque dans la cour.",
                             "साइट कंटेनर को पुराने शहर में लाएँ और तंग फाटक से पीछे की ओर आँगन में ले जाएँ।",
                             "工事用コンテナを旧市街へ運び、狭い門からバックで中庭へ入れよう。"}},
    {"objective_level22", {"Truck the container to the old-town gate, then back it into the courtyard",
                           "用卡车把集装箱运到老城门口，再倒车送进院子",
                           "Fahr den Container zum Altstadttor und setz ihn rückwärts in den Hof",
                           "Lleva el contenedor a la puerta del casco antiguo y mételo marcha atrás en el patio",
                           "Amenez le conteneur à la porte de la vieille ville, puis reculez-le dans la cour",
                           "कंटेनर को ट्रक से पुराने शहर के फाटक तक लाएँ, फिर पीछे से आँगन में ले जाएँ",
                           "コンテナを旧市街の門まで運び、バックで中庭へ"}},
    {"fail_level22", {"Time is up: the courtyard is still waiting for its container",
                      "时间到：院子还在等集装箱",
                      "Die Zeit ist um: der Hof wartet noch auf seinen Container",
                      "Se acabó el tiempo: el patio sigue esperando su contenedor",
                      "Temps écoulé : la cour attend toujours son conteneur",
                      "समय समाप्त: आँगन अब भी कंटेनर का इंतज़ार कर रहा है",
                      "時間切れ：中庭はまだコンテナを待っている"}},
    {"to_excavator", {"Excavator", "挖掘机", "Bagger", "Excavadora", "Pelleteuse", "खुदाई मशीन",
                      "ショベル"}},
    {"lift_off_trailer", {"Drive to the wall's edge and lift the container off the trailer",
                          "开到墙边，把集装箱从挂车上吊起",
                          "Fahr an die Mauerkante und heb den Container vom Anhänger",
                          "Ve al borde del muro y levanta el contenedor del remolque",
                          "Allez au bord du mur et soulevez le conteneur de la remorque",
                          "दीवार के किनारे तक जाएँ और कंटेनर को ट्रेलर से उठाएँ",
                          "壁の縁まで進み、トレーラーからコンテナを吊り上げよう"}},
    {"reverse_in", {"Reverse in", "倒车进入", "Rückwärts hinein", "Entra marcha atrás",
                    "Entrez en marche arrière", "पीछे की ओर अंदर जाएँ", "バックで入れ"}},
    {"description_level29", {"A skip has toppled into the market street: carry it through the traffic to the recycling yard.",
                             "一个垃圾斗翻进了市场街：把它穿过车流运到回收场。",
                             "Eine Mulde ist in die Marktstraße gekippt: trag sie durch den Verkehr zum Wertstoffhof.",
                             "Un contenedor de escombros ha volcado en la calle del mercado: llévalo entre el tráfico al punto limpio.",
                             "Une benne s'est renversée dans la rue du marché : portez-la à travers la circulation jusqu'à la déchetterie.",
                             "एक स्किप बाज़ार की सड़क में पलट गया है: उसे ट्रैफ़िक के बीच से रीसाइक्लिंग यार्ड तक ले जाएँ।",
                             "スキップが市場通りに転落した：車の流れを抜けてリサイクル場へ運ぼう。"}},
    {"objective_level29", {"Lift the skip out of the trench and park it at the recycling yard",
                           "把垃圾斗从沟里吊出，停到回收场",
                           "Heb die Mulde aus dem Graben und park am Wertstoffhof",
                           "Saca el contenedor de la zanja y aparca en el punto limpio",
                           "Sortez la benne de la tranchée et garez-vous à la déchetterie",
                           "स्किप को खाई से उठाएँ और रीसाइक्लिंग यार्ड में खड़ा करें",
                           "スキップを溝から吊り上げ、リサイクル場に停めよう"}},
    {"fail_level29", {"Time is up: the skip still blocks the market street",
                      "时间到：垃圾斗还堵着市场街",
                      "Die Zeit ist um: die Mulde blockiert noch die Marktstraße",
                      "Se acabó el tiempo: el contenedor sigue bloqueando la calle del mercado",
                      "Temps écoulé : la benne bloque toujours la rue du marché",
                      "समय समाप्त: स्किप अब भी बाज़ार की सड़क रोके हुए है",
                      "時間切れ：スキップがまだ市場通りをふさいでいる"}},
    {"through_traffic", {"Carry the skip to the recycling yard: mind the traffic",
                         "把垃圾斗运到回收场：注意车流",
                         "Bring die Mulde zum Wertstoffhof: achte auf den Verkehr",
                         "Lleva el contenedor al punto limpio: cuidado con el tráfico",
                         "Portez la benne à la déchetterie : attention à la circulation",
                         "स्किप को रीसाइक्लिंग यार्ड तक ले जाएँ: ट्रैफ़िक का ध्यान रखें",
                         "スキップをリサイクル場へ：車に注意"}},
};
// clang-format on

}  // namespace

const LabelTexts& Get(std::string_view key) {
    return LookupLabel(kLabels, key, [](std::string_view k) {
        Debug::LogWarning("[scenes] no container label '" + std::string(k) + "'");
    });
}

std::span<const MenuLabel> All() {
    return kLabels;
}

}  // namespace kestrel::scenes::ContainerStrings
