/*
 * Holds the on-screen wording of the bulldozer missions in seven languages and hands it out by
 * key. One constant table carries the control labels, intro cards, objectives, hints and failure
 * messages, a key and its translations to a row. Get passes the table and a key to the shared
 * LookupLabel, adding only its own error report, while All exposes the same rows for walking
 * through. Nothing here changes at run time, so the two functions share no mutable state and may
 * be called in either order. Picking the language is left to whoever receives the texts.
 */
#include "scenes/builders/bulldozer_strings.h"

#include <string>

#include "engine/core/log.h"
#include "scenes/builders/label_table.h"

namespace kestrel::scenes::BladeStrings {

namespace {

// clang-format off
// key, then English, Chinese, German, Spanish, French, Hindi, Japanese.
constexpr MenuLabel kLabels[] = {
    // Blade controls.
    {"blade_lift", {"Blade", "推土铲", "Schild", "Pala", "Lame", "ब्लेड", "ブレード"}},
    {"blade_tilt", {"Tilt", "倾斜", "Kippen", "Inclinar", "Incliner", "झुकाव", "チルト"}},
    {"blade_raise", {"Raise", "升起", "Heben", "Subir", "Lever", "उठाएँ", "上げる"}},
    {"blade_lower", {"Lower", "放下", "Senken", "Bajar", "Baisser", "नीचे", "下げる"}},
    {"blade_upright", {"Back", "收回", "Zurück", "Atrás", "Redresser", "वापस", "戻す"}},
    {"blade_tip", {"Tip", "倾倒", "Kippen", "Volcar", "Basculer", "पलटें", "傾ける"}},
    {"hint_hold", {"Hold", "按住", "Halten", "Mantén", "Maintenir", "दबाए रखें", "長押し"}},
    {"load", {"Load", "装载", "Ladung", "Carga", "Charge", "लोड", "積載"}},
    // The intro cards.
    {"description_b6", {"A rockfall buried the quarry road: sweep the stones up with the blade and dump three loads on the heap.",
                        "落石掩埋了采石场的道路：用推土铲把石块收拢，把三铲石头倒在石堆上。",
                        "Ein Steinschlag hat die Steinbruchstraße verschüttet: Schiebe die Steine mit dem Schild zusammen und lade drei Ladungen auf der Halde ab.",
                        "Un desprendimiento ha sepultado el camino de la cantera: recoge las piedras con la pala y descarga tres cargas en el montón.",
                        "Un éboulement a enseveli la route de la carrière : ramassez les pierres avec la lame et déposez trois charges sur le tas.",
                        "पत्थर गिरने से खदान की सड़क दब गई है: ब्लेड से पत्थर समेटें और तीन भार ढेर पर गिराएँ।",
                        "落石で採石場の道が埋まった：ブレードで石を集め、3杯分を山に降ろそう。"}},
    {"description_b9", {"Boulders have crashed onto the mountain road: push three of them over the edge into the ravine.",
                        "巨石砸落在山路上：把其中三块推下悬崖，落入峡谷。",
                        "Felsbrocken sind auf die Bergstraße gestürzt: Schiebe drei davon über die Kante in die Schlucht.",
                        "Unas rocas han caído sobre la carretera de montaña: empuja tres de ellas por el borde al barranco.",
                        "Des rochers sont tombés sur la route de montagne : poussez-en trois par-dessus le bord dans le ravin.",
                        "पहाड़ी सड़क पर बड़े पत्थर आ गिरे हैं: उनमें से तीन को किनारे से खाई में धकेलें।",
                        "山道に岩が落ちてきた：そのうち3つを崖から谷へ押し落とそう。"}},
    {"description_b15", {"Clear the upper quarry terrace on your own: three blade loads uphill to the spoil heap.",
                         "独自清理采石场的上层台地：把三铲石头推上坡，运到废料堆。",
                         "Räume die obere Terrasse des Steinbruchs allein: drei Schildladungen bergauf zur Halde.",
                         "Despeja tú solo la terraza superior de la cantera: tres cargas de pala cuesta arriba hasta la escombrera.",
                         "Dégagez seul la terrasse supérieure de la carrière : trois charges de lame à monter jusqu'au terril.",
                         "खदान की ऊपरी छत को अकेले साफ़ करें: तीन ब्लेड भर चढ़ाई पर मलबे के ढेर तक ले जाएँ।",
                         "採石場の上の段丘をひとりで片付けよう：ブレード3杯分を坂の上の土捨て場へ。"}},
    // Traffic runs down the avenue's open half beside the closed lane the bulldozer works in.
    {"description_b20", {"Three potholes wreck the avenue: level each with three blade passes while traffic squeezes by.",
                         "三个坑洞毁坏了大道：车流从旁挤过时，每个坑洞用推土铲推三遍将其填平。",
                         "Drei Schlaglöcher ruinieren die Allee: Ebne jedes mit drei Schildzügen, während sich der Verkehr vorbeizwängt.",
                         "Tres baches destrozan la avenida: nivela cada uno con tres pasadas de pala mientras el tráfico se abre paso al lado.",
                         "Trois nids-de-poule abîment l'avenue : nivelez chacun en trois passages de lame pendant que la circulation se faufile à côté.",
                         "तीन गड्ढों ने एवेन्यू बिगाड़ दिया है: बगल से निकलते ट्रैफ़िक के बीच हर एक को तीन बार ब्लेड चलाकर समतल करें।",
                         "3つの穴が大通りを台無しに：すぐ横を車が通り抜ける中、それぞれブレードで3回ならそう。"}},
    // Stone gathering.
    {"objective_b6", {"Sweep up the stones: three blade loads to the heap",
                      "清理石块：把三铲石头运到石堆",
                      "Schiebe die Steine zusammen: drei Schildladungen zur Halde",
                      "Recoge las piedras: tres cargas de pala al montón",
                      "Ramassez les pierres : trois charges de lame sur le tas",
                      "पत्थर समेटें: तीन ब्लेड भर ढेर तक ले जाएँ",
                      "石を集めよう：ブレード3杯分を山へ"}},
    {"objective_b15", {"Clear the terrace: three blade loads up to the spoil heap",
                       "清理台地：把三铲石头推上废料堆",
                       "Räume die Terrasse: drei Schildladungen hinauf zur Halde",
                       "Despeja la terraza: tres cargas de pala hasta la escombrera",
                       "Dégagez la terrasse : trois charges de lame jusqu'au terril",
                       "छत साफ़ करें: तीन ब्लेड भर ऊपर मलबे के ढेर तक",
                       "段丘を片付けよう：ブレード3杯分を上の土捨て場へ"}},
    {"fell_off_terrace", {"Your bulldozer went over the terrace edge.", "你的推土机从台地边缘掉下去了。",
                          "Deine Planierraupe ist über die Terrassenkante gestürzt.",
                          "Tu buldócer cayó por el borde de la terraza.",
                          "Votre bulldozer est tombé du bord de la terrasse.",
                          "आपका बुलडोज़र छत के किनारे से गिर गया।",
                          "ブルドーザーが段丘の縁から落ちました。"}},
    {"time_up_road", {"Time is up: the road is still blocked.", "时间到：道路仍被堵住。",
                      "Die Zeit ist um: Die Straße ist noch versperrt.",
                      "Se acabó el tiempo: la carretera sigue bloqueada.",
                      "Temps écoulé : la route est toujours bloquée.",
                      "समय समाप्त: सड़क अब भी बंद है।",
                      "時間切れ：道はまだふさがっています。"}},
    {"gather_stones", {"Drive into the stones with the blade down to gather them",
                       "放下推土铲开进石堆来收集石块",
                       "Fahre mit gesenktem Schild in die Steine, um sie aufzunehmen",
                       "Entra en las piedras con la pala bajada para recogerlas",
                       "Roulez dans les pierres lame baissée pour les ramasser",
                       "पत्थर समेटने के लिए ब्लेड नीचे करके उनमें चलाएँ",
                       "ブレードを下げて石に突っ込み、集めよう"}},
    {"blade_ground", {"Lower the blade to the ground", "把推土铲放到地面",
                      "Senke das Schild auf den Boden", "Baja la pala hasta el suelo",
                      "Baissez la lame jusqu'au sol", "ब्लेड को ज़मीन तक नीचे करें",
                      "ブレードを地面まで下げよう"}},
    {"blade_full", {"Blade full! Take the stones to the heap", "推土铲满了！把石头运到石堆",
                    "Schild voll! Bring die Steine zur Halde",
                    "¡Pala llena! Lleva las piedras al montón",
                    "Lame pleine ! Portez les pierres sur le tas",
                    "ब्लेड भर गया! पत्थर ढेर तक ले जाएँ",
                    "ブレードが満杯！石を山へ運ぼう"}},
    {"drop_here", {"Lower the blade fully to dump the stones", "把推土铲完全放下来倾倒石块",
                   "Senke das Schild ganz, um die Steine abzuladen",
                   "Baja la pala del todo para descargar las piedras",
                   "Baissez complètement la lame pour déposer les pierres",
                   "पत्थर गिराने के लिए ब्लेड पूरा नीचे करें",
                   "ブレードを下まで下げて石を降ろそう"}},
    {"not_here", {"Not here! Dump the stones on the heap", "不是这里！把石头倒在石堆上",
                  "Nicht hier! Lade die Steine auf der Halde ab",
                  "¡Aquí no! Descarga las piedras en el montón",
                  "Pas ici ! Déposez les pierres sur le tas",
                  "यहाँ नहीं! पत्थर ढेर पर गिराएँ", "ここではない！石は山に降ろそう"}},
    {"to_the_heap", {"To the heap", "去石堆", "Zur Halde", "Al montón", "Vers le tas",
                     "ढेर की ओर", "山へ"}},
    {"to_the_stones", {"To the stones", "去石块处", "Zu den Steinen", "A las piedras",
                       "Vers les pierres", "पत्थरों की ओर", "石の所へ"}},
    {"park_dozer", {"Well done! Park the bulldozer", "干得好！停好推土机",
                    "Gut gemacht! Parke die Planierraupe", "¡Bien hecho! Aparca el buldócer",
                    "Bravo ! Garez le bulldozer", "शाबाश! बुलडोज़र पार्क करें",
                    "よくできました！ブルドーザーを停めよう"}},
    // Boulders over the edge.
    {"objective_b9", {"Push three boulders over the edge into the ravine",
                      "把三块巨石推下悬崖，落入峡谷",
                      "Schiebe drei Felsbrocken über die Kante in die Schlucht",
                      "Empuja tres rocas por el borde al barranco",
                      "Poussez trois rochers dans le ravin",
                      "तीन बड़े पत्थर किनारे से खाई में धकेलें",
                      "岩を3つ崖から谷へ押し落とそう"}},
    {"fell_in_ravine", {"Your bulldozer fell into the ravine.", "你的推土机掉进了峡谷。",
                        "Deine Planierraupe ist in die Schlucht gestürzt.",
                        "Tu buldócer cayó al barranco.",
                        "Votre bulldozer est tombé dans le ravin.",
                        "आपका बुलडोज़र खाई में गिर गया।",
                        "ブルドーザーが谷に落ちました。"}},
    {"rockfall", {"Rockfall!", "落石！", "Steinschlag!", "¡Desprendimiento!", "Éboulement !",
                  "पत्थर गिर रहे हैं!", "落石！"}},
    // Potholes.
    {"objective_b20", {"Level the three potholes: three blade passes each",
                       "填平三个坑洞：每个推三次",
                       "Ebne die drei Schlaglöcher: je drei Schildzüge",
                       "Nivela los tres baches: tres pasadas de pala cada uno",
                       "Nivelez les trois nids-de-poule : trois passages de lame chacun",
                       "तीनों गड्ढे समतल करें: हर एक पर तीन बार ब्लेड",
                       "3つの穴をならそう：それぞれブレードで3回"}},
    {"pothole_hint", {"Blade down and drive over each pothole three times",
                      "放下推土铲，在每个坑洞上开过三次",
                      "Schild runter und dreimal über jedes Schlagloch fahren",
                      "Pala abajo y pasa tres veces por cada bache",
                      "Lame baissée, passez trois fois sur chaque nid-de-poule",
                      "ब्लेड नीचे करके हर गड्ढे पर तीन बार चलाएँ",
                      "ブレードを下げて各穴の上を3回通ろう"}},
};
// clang-format on

}  // namespace

// Finds the row for `key` and returns its whole set of translations by reference, not one string,
// so the choice of language stays with the caller. For example, "blade_lift" leads to the row with
// "Blade" in English, "Schild" in German and "Lame" in French. Keys are plain strings that the
// compiler can't check against the table: renaming a row without changing its callers still
// builds, and the mismatch shows up only when the label is asked for. Texts can't stand in for
// keys, since "blade_tilt" and "blade_tip" both read "Kippen" in German.
const LabelTexts& Get(std::string_view key) {
    // The table goes in as an argument because it is private to this namespace, which lets the
    // search itself be shared with other label tables. Each key occurs once in kLabels, so the
    // order of the rows has no bearing on which texts a key stands for; keep it that way when
    // adding one, because two rows with the same key would make the answer depend on how the
    // search runs. Within a row the order does matter: the texts are told apart by position alone,
    // so a German text put in the Spanish place still compiles.
    return LookupLabel(kLabels, key, [](std::string_view k) {
        // The report names both the table and the key, so a mistyped key can be traced from the
        // log: asking for "blade_lfit" would give `[scenes] no bulldozer label "blade_lfit"`. The
        // handler works from its own parameter `k` and captures nothing, so it holds no reference
        // to the locals of Get. The view is copied into a std::string because the message is built
        // with +, and because a string_view need not end in a null character, which makes its bare
        // data pointer unfit for joining to text.
        Debug::LogError("[scenes] no bulldozer label \"" + std::string(k) + "\"");
    });
}

// Gives read-only access to every row, key and translations together, for code that has to go
// through the whole set instead of asking for one label. Rows come in the order they are written
// in the table, starting with "blade_lift" and ending with "pothole_hint". The elements are const,
// so a caller can't alter the wording that Get hands out.
std::span<const MenuLabel> All() {
    // The array converts to a span that takes its length from the array type, so a new row is
    // included without a count to update. The span copies no rows; it points into kLabels, which
    // has static storage and therefore outlives any caller that keeps the span. As the table is
    // constexpr, its contents are fixed at compile time and are already in place if this runs
    // while other globals are still being initialised.
    return kLabels;
}

}  // namespace kestrel::scenes::BladeStrings
