#include "scenes/builders/excavator_strings.h"

#include <string>

#include "engine/core/log.h"

namespace kestrel::scenes::ExcavatorStrings {

namespace {

// clang-format off
// key, then English, Chinese, German, Spanish, French, Hindi, Japanese.
constexpr MenuLabel kLabels[] = {
    // The arm's buttons.
    {"boom_up", {"Boom up", "大臂抬起", "Ausleger hoch", "Brazo arriba", "Flèche haut",
                 "बूम ऊपर", "ブーム上げ"}},
    {"boom_down", {"Boom down", "大臂放下", "Ausleger runter", "Brazo abajo", "Flèche bas",
                   "बूम नीचे", "ブーム下げ"}},
    {"stick_in", {"Stick in", "小臂收回", "Stiel ein", "Balancín dentro", "Bras rentré",
                  "स्टिक अंदर", "アーム引き"}},
    {"stick_out", {"Stick out", "小臂伸出", "Stiel aus", "Balancín fuera", "Bras sorti",
                   "स्टिक बाहर", "アーム出し"}},
    {"bucket_curl", {"Curl", "收斗", "Einkippen", "Recoger", "Cavage", "बकेट मोड़ें", "バケット掘削"}},
    {"bucket_tip", {"Tip", "翻斗", "Auskippen", "Volcar", "Vider", "बकेट पलटें", "バケット開放"}},
    {"boom_lever", {"Boom: left raises, right lowers", "大臂：左推抬起，右推放下",
                    "Ausleger: links heben, rechts senken", "Pluma: izquierda sube, derecha baja",
                    "Flèche : gauche monte, droite descend", "बूम: बाएँ ऊपर, दाएँ नीचे",
                    "ブーム：左で上げ、右で下げ"}},
    {"stick_slider", {"Stick", "小臂", "Stiel", "Balancín", "Bras", "स्टिक", "アーム"}},
    {"grab_slider", {"Grab", "抓具", "Greifer", "Pinza", "Pince", "ग्रैब", "つかみ具"}},
    {"lift_car", {"Lift the car", "吊起汽车", "Auto anheben", "Levantar el coche",
                  "Soulever la voiture", "कार उठाएँ", "車を吊り上げる"}},
    {"set_down", {"Set it down", "放下", "Absetzen", "Bajarlo", "Le poser", "नीचे रखें",
                  "降ろす"}},
    {"work_here", {"Work here", "在此作业", "Hier arbeiten", "Trabajar aquí", "Travailler ici",
                   "यहाँ काम करें", "ここで作業"}},
    {"objective_level24", {"Lift the car out of the harbour and set it down on the quay",
                           "把汽车从港口吊出来放到码头上",
                           "Hebe das Auto aus dem Hafenbecken und setze es auf dem Kai ab",
                           "Saca el coche del puerto y déjalo en el muelle",
                           "Sortez la voiture du port et posez-la sur le quai",
                           "कार को बंदरगाह से निकालकर घाट पर रखें",
                           "港から車を吊り上げて岸壁に降ろそう"}},
    {"fail_level24", {"Time is up: the car sank into the harbour mud",
                      "时间到：汽车沉进了港口淤泥",
                      "Die Zeit ist um: das Auto ist im Hafenschlamm versunken",
                      "Se acabó el tiempo: el coche se hundió en el lodo",
                      "Temps écoulé : la voiture s'est enfoncée dans la vase",
                      "समय समाप्त: कार बंदरगाह की कीचड़ में धँस गई",
                      "時間切れ：車は港の泥に沈んだ"}},
    // Station and switch buttons.
    {"dig_here", {"Dig here", "在此挖掘", "Hier graben", "Cavar aquí", "Creuser ici",
                  "यहाँ खोदें", "ここで掘る"}},
    {"dump_here", {"Dump here", "在此卸料", "Hier abladen", "Descargar aquí", "Déverser ici",
                   "यहाँ डालें", "ここに降ろす"}},
    {"drive_on", {"Drive on", "开走", "Weiterfahren", "Conducir", "Rouler", "आगे चलें",
                  "走行へ"}},
    {"tip_load", {"Tip the load", "卸下货物", "Ladung kippen", "Volcar la carga",
                  "Basculer la charge", "माल पलटें", "荷台を傾ける"}},
    // Sand tutorial.
    {"fill_again", {"Fill the bucket again: hold it level in the sand",
                    "再装满铲斗：在沙堆中保持铲斗水平",
                    "Schaufel wieder füllen: waagerecht in den Sand halten",
                    "Llena el cazo otra vez: mantenlo nivelado en la arena",
                    "Remplissez le godet : tenez-le à plat dans le sable",
                    "बकेट फिर भरें: उसे रेत में सीधा रखें",
                    "もう一度すくおう：バケットを水平にして砂へ"}},
    // Objectives.
    {"objective_level7", {"Fill the three potholes with sand from the pile",
                          "用沙堆里的沙填平三个坑",
                          "Fülle die drei Schlaglöcher mit Sand vom Haufen",
                          "Rellena los tres baches con arena del montón",
                          "Comblez les trois nids-de-poule avec le sable du tas",
                          "ढेर की रेत से तीनों गड्ढे भरें",
                          "砂山の砂で3つの穴を埋めよう"}},
    {"fail_level7", {"Time is up: the farm road is still broken",
                     "时间到：农场道路仍未修好",
                     "Die Zeit ist um: der Feldweg ist noch kaputt",
                     "Se acabó el tiempo: el camino sigue roto",
                     "Temps écoulé : le chemin est toujours abîmé",
                     "समय समाप्त: खेत की सड़क अभी भी टूटी है",
                     "時間切れ：農道はまだ壊れたまま"}},
    {"objective_level6", {"Tip the sand in the yellow zone on the site, then park in the bay",
                          "在工地黄色区域卸沙，然后停进车位",
                          "Kippe den Sand in der gelben Zone ab und parke dann in der Bucht",
                          "Vuelca la arena en la zona amarilla y aparca en la plaza",
                          "Videz le sable dans la zone jaune, puis garez-vous dans la baie",
                          "पीले क्षेत्र में रेत उतारें, फिर ट्रक को खाँचे में पार्क करें",
                          "黄色のエリアに砂を降ろし、駐車枠に停めよう"}},
    {"fail_level6", {"Time is up: the site is still waiting for its sand",
                     "时间到：工地还在等沙子",
                     "Die Zeit ist um: die Baustelle wartet noch auf den Sand",
                     "Se acabó el tiempo: la obra sigue esperando la arena",
                     "Temps écoulé : le chantier attend toujours son sable",
                     "समय समाप्त: साइट अभी भी रेत का इंतज़ार कर रही है",
                     "時間切れ：現場はまだ砂を待っている"}},
    {"park_in_bay", {"Now park the truck in the green bay", "现在把卡车停进绿色车位",
                     "Parke den Lkw jetzt in der grünen Bucht",
                     "Ahora aparca el camión en la plaza verde",
                     "Garez maintenant le camion dans la baie verte",
                     "अब ट्रक को हरे खाँचे में पार्क करें", "トラックを緑の枠に停めよう"}},
    {"park_here", {"Park here", "停在这里", "Hier parken", "Aparcar aquí", "Garer ici",
                   "यहाँ पार्क करें", "ここに停める"}},
    {"objective_level27", {"Drive the sand across town and tip it in the park's sandpit",
                           "穿过城市运沙，倒进公园的沙坑",
                           "Fahre den Sand durch die Stadt und kippe ihn in den Sandkasten im Park",
                           "Cruza la ciudad y vuelca la arena en el arenero del parque",
                           "Traversez la ville et videz le sable dans le bac du parc",
                           "शहर पार करके रेत पार्क के सैंडपिट में उतारें",
                           "街を抜けて公園の砂場に砂を降ろそう"}},
    {"fail_level27", {"Time is up: the playground has no sand",
                      "时间到：游乐场还没有沙子",
                      "Die Zeit ist um: der Spielplatz hat keinen Sand",
                      "Se acabó el tiempo: el parque infantil sigue sin arena",
                      "Temps écoulé : l'aire de jeux n'a pas de sable",
                      "समय समाप्त: खेल के मैदान में रेत नहीं है",
                      "時間切れ：遊び場に砂がない"}},
    {"objective_level16", {"Plug the dam's three breaches with sand before the water breaks through",
                           "在洪水冲破之前用沙子堵住大坝的三个缺口",
                           "Stopfe die drei Lücken im Damm mit Sand, bevor das Wasser durchbricht",
                           "Tapa las tres brechas de la presa con arena antes de que el agua rompa",
                           "Bouchez les trois brèches du barrage avec du sable avant que l'eau ne passe",
                           "पानी के टूटने से पहले बाँध की तीनों दरारें रेत से भरें",
                           "水があふれる前に、ダムの3つの決壊口を砂でふさごう"}},
    {"fail_level16", {"Time is up: the reservoir broke through the dam",
                      "时间到：水库冲破了大坝",
                      "Die Zeit ist um: das Wasser hat den Damm durchbrochen",
                      "Se acabó el tiempo: el agua rompió la presa",
                      "Temps écoulé : l'eau a percé le barrage",
                      "समय समाप्त: जलाशय ने बाँध तोड़ दिया",
                      "時間切れ：貯水池の水がダムを破った"}},
    {"objective_level23", {"Fill the sinkhole in the market square with three loads of sand",
                           "用三斗沙填平集市广场的塌陷坑",
                           "Fülle das Erdloch auf dem Marktplatz mit drei Ladungen Sand",
                           "Rellena el socavón de la plaza con tres cargas de arena",
                           "Comblez l'effondrement de la place du marché avec trois godets de sable",
                           "बाज़ार चौक के गड्ढे को रेत की तीन खेपों से भरें",
                           "市場広場の陥没穴を3杯の砂で埋めよう"}},
    {"fail_level23", {"Time is up: the square is still closed",
                      "时间到：广场仍然封闭",
                      "Die Zeit ist um: der Platz ist noch gesperrt",
                      "Se acabó el tiempo: la plaza sigue cerrada",
                      "Temps écoulé : la place est toujours fermée",
                      "समय समाप्त: चौक अभी भी बंद है",
                      "時間切れ：広場はまだ通行止め"}},
    {"objective_level26", {"Fill the school's four trenches: dig each load where the marker glows",
                           "填满学校的四段地基沟：在发光标记处挖每一斗",
                           "Fülle die vier Gräben der Schule: grabe jede Ladung, wo die Markierung leuchtet",
                           "Rellena las cuatro zanjas de la escuela: cava cada carga donde brille la marca",
                           "Comblez les quatre tranchées de l'école : creusez chaque godet où le repère brille",
                           "स्कूल की चारों खाइयाँ भरें: हर खेप वहाँ खोदें जहाँ निशान चमके",
                           "学校の4本の溝を埋めよう：光る印の所で毎回すくう"}},
    {"fail_level26", {"Time is up: the foundations are not ready",
                      "时间到：地基还没准备好",
                      "Die Zeit ist um: das Fundament ist nicht fertig",
                      "Se acabó el tiempo: los cimientos no están listos",
                      "Temps écoulé : les fondations ne sont pas prêtes",
                      "समय समाप्त: नींव तैयार नहीं है",
                      "時間切れ：基礎が間に合わなかった"}},
    // The pause dialogue's help line for the arm.
    {"arm_keys", {"Arm: W/S boom, A/D stick, Q/E bucket",
                  "机械臂：W/S 大臂，A/D 小臂，Q/E 铲斗",
                  "Arm: W/S Ausleger, A/D Stiel, Q/E Schaufel",
                  "Brazo: W/S pluma, A/D balancín, Q/E cazo",
                  "Bras : W/S flèche, A/D bras, Q/E godet",
                  "आर्म: W/S बूम, A/D स्टिक, Q/E बकेट",
                  "アーム：W/S ブーム、A/D アーム、Q/E バケット"}},
};
// clang-format on

constexpr LabelTexts kMissing{"?", "?", "?", "?", "?", "?", "?"};

}  // namespace

const LabelTexts& Get(std::string_view key) {
    for (const MenuLabel& l : kLabels) {
        if (l.key == key)
            return l.texts;
    }
    Debug::LogWarning("[scenes] no excavator label '" + std::string(key) + "'");
    return kMissing;
}

std::span<const MenuLabel> All() {
    return kLabels;
}

}  // namespace kestrel::scenes::ExcavatorStrings
