/*
 * Holds the haul missions' on-screen texts in seven languages and hands them out by key. Each row
 * of `kLabels` pairs a key with its texts by position, so a new row must keep the language order
 * given above the table; a swapped pair would compile and show the wrong language. Levels 4, 9 and
 * 10 each have a `description_`, an `objective_` and a `fail_` row, and the other rows are prompts
 * within those missions. `Get` serves one row by its key and `All` exposes the whole table. The
 * table is constexpr, so it needs no set-up call and nothing can change it at run time.
 */
#include "scenes/builders/haul_strings.h"

#include <string>

#include "engine/core/log.h"
#include "scenes/builders/label_table.h"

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
    {"description_level10", {"A storm threw two logs across the forest track: carry them one by one to the log yard.",
                             "暴风雨把两根原木刮倒在林道上：把它们一根一根运到木材场。",
                             "Ein Sturm hat zwei Stämme über den Waldweg geworfen: bring sie einzeln zum Holzplatz.",
                             "Una tormenta tiró dos troncos sobre la pista forestal: llévalos uno a uno al aserradero.",
                             "Une tempête a jeté deux troncs sur la piste forestière : portez-les un par un au parc à bois.",
                             "तूफ़ान ने जंगल के रास्ते पर दो लट्ठे गिरा दिए: उन्हें एक-एक करके लकड़ी के यार्ड तक ले जाएँ।",
                             "嵐で林道に丸太が2本倒れた：1本ずつ木材置き場へ運ぼう。"}},
    {"objective_level10", {"Lift each log off the track and drop it in the log yard",
                           "把每根原木从林道上吊起，放到木材场",
                           "Heb jeden Stamm vom Weg und leg ihn auf dem Holzplatz ab",
                           "Levanta cada tronco de la pista y déjalo en el aserradero",
                           "Soulevez chaque tronc de la piste et déposez-le au parc à bois",
                           "हर लट्ठे को रास्ते से उठाकर लकड़ी के यार्ड में रखें",
                           "丸太を林道から持ち上げ、木材置き場に降ろそう"}},
    {"fail_level10", {"Time is up: the forest track is still blocked",
                      "时间到：林道仍被堵着",
                      "Die Zeit ist um: der Waldweg ist noch versperrt",
                      "Se acabó el tiempo: la pista sigue bloqueada",
                      "Temps écoulé : la piste est toujours bloquée",
                      "समय समाप्त: जंगल का रास्ता अब भी बंद है",
                      "時間切れ：林道はまだふさがっている"}},
    {"lift_log", {"Lift the log", "吊起原木", "Stamm anheben", "Levantar el tronco",
                  "Soulever le tronc", "लट्ठा उठाएँ", "丸太を持ち上げる"}},
    {"drop_log", {"Drop the log", "放下原木", "Stamm ablegen", "Soltar el tronco",
                  "Déposer le tronc", "लट्ठा रखें", "丸太を降ろす"}},
    {"yard_done", {"Both logs are in the yard: the track is clear!", "两根原木都进了木材场：林道畅通了！",
                   "Beide Stämme liegen auf dem Platz: der Weg ist frei!",
                   "Los dos troncos están en el aserradero: ¡la pista está libre!",
                   "Les deux troncs sont au parc : la piste est dégagée !",
                   "दोनों लट्ठे यार्ड में हैं: रास्ता साफ़ है!",
                   "丸太2本とも置き場へ：林道が開通！"}},
    {"description_level9", {"Take the gravel down the quarry's switchbacks and unload it over the crusher hopper.",
                            "沿采石场的之字形道路把砂石运下去，倒进破碎机料斗。",
                            "Fahr den Kies die Serpentinen des Steinbruchs hinunter und kipp ihn über dem Brecher-Trichter ab.",
                            "Baja la grava por las curvas de la cantera y descárgala sobre la tolva de la trituradora.",
                            "Descendez le gravier par les lacets de la carrière et videz-le au-dessus de la trémie du concasseur.",
                            "बजरी को खदान के घुमावदार रास्ते से नीचे ले जाएँ और क्रशर हॉपर पर उतारें।",
                            "採石場のつづら折りを下り、砂利を破砕機のホッパーに降ろそう。"}},
    {"objective_level9", {"Drive down the switchbacks and unload over the crusher hopper",
                          "沿之字形道路下山，在破碎机料斗上卸货",
                          "Fahr die Serpentinen hinab und kipp über dem Brecher-Trichter ab",
                          "Baja por las curvas y descarga sobre la tolva de la trituradora",
                          "Descendez les lacets et videz au-dessus de la trémie",
                          "घुमावदार रास्ते से उतरें और क्रशर हॉपर पर खाली करें",
                          "つづら折りを下り、破砕機のホッパーに降ろそう"}},
    {"fail_level9", {"Time is up: the crusher is still waiting for its gravel",
                     "时间到：破碎机还在等砂石",
                     "Die Zeit ist um: der Brecher wartet noch auf den Kies",
                     "Se acabó el tiempo: la trituradora sigue esperando la grava",
                     "Temps écoulé : le concasseur attend toujours son gravier",
                     "समय समाप्त: क्रशर अब भी बजरी का इंतज़ार कर रहा है",
                     "時間切れ：破砕機はまだ砂利を待っている"}},
    {"over_the_grate", {"Drive over the hopper's grate and stop at the arrow",
                        "开过料斗格栅，在箭头处停下",
                        "Fahr über das Gitter des Trichters und halte am Pfeil",
                        "Pasa sobre la rejilla de la tolva y para en la flecha",
                        "Passez sur la grille de la trémie et arrêtez-vous à la flèche",
                        "हॉपर की जाली के ऊपर से जाएँ और तीर पर रुकें",
                        "ホッパーの格子を越えて矢印で止まろう"}},
};
// clang-format on

}  // namespace

// Passes the table and the key to `LookupLabel`, along with a reporter for a key that has no row.
// Keys are plain strings, so the compiler can't catch a misspelt one; the log is where it shows.
// Asking for "lift_logs" instead of "lift_log", for example, warns "[scenes] no haul label
// 'lift_logs'". The reporter copies the key into a std::string because a string_view can't be
// joined to a literal with `+`. The result is a reference, so no text is copied, and when a key is
// renamed in the table its callers have to be renamed with it.
const LabelTexts& Get(std::string_view key) {
    return LookupLabel(kLabels, key, [](std::string_view k) {
        Debug::LogWarning("[scenes] no haul label '" + std::string(k) + "'");
    });
}

// The span looks straight at `kLabels` and copies nothing. It stays valid after the return because
// the table has static storage, where a span over a local array would dangle. Its length comes
// from the array's own size, fifteen rows as the table stands, so adding or removing a row needs
// no change here. Rows come in table order, which is by mission and not sorted by key, so a caller
// can't binary search them. The elements are const: callers can read the texts but not patch them.
std::span<const MenuLabel> All() {
    return kLabels;
}

}  // namespace kestrel::scenes::HaulStrings
