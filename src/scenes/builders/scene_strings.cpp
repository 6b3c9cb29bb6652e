/*
 * Holds the scene labels in one compile-time table, a row per key with its seven texts, and serves
 * them through two functions. Get finds a single row by key and logs a key that has none, while
 * All exposes the whole table to code that walks it. Nothing here picks a language: the caller
 * receives the full row and chooses from it, as StarRuleText does with the "Language" preference.
 * The texts stand in the same language order in every row, so one put in the wrong place would
 * appear under another language. The table is constant, so no setup call has to come first.
 */
#include "scenes/builders/scene_strings.h"

#include <string>

#include "engine/core/log.h"
#include "scenes/builders/label_table.h"

namespace kestrel::scenes::SceneStrings {

namespace {

// clang-format off
// key, then English, Chinese, German, Spanish, French, Hindi, Japanese.
constexpr MenuLabel kLabels[] = {
    // HUD.
    {"gas", {"Gas", "油门", "Gas", "Acelerar", "Accél.", "गैस", "アクセル"}},
    {"brake", {"Brake", "刹车", "Bremse", "Freno", "Frein", "ब्रेक", "ブレーキ"}},
    {"camera", {"Camera", "视角", "Kamera", "Cámara", "Caméra", "कैमरा", "カメラ"}},
    {"rewind", {"Rewind", "倒带", "Zurückspulen", "Rebobinar", "Rembobiner", "रिवाइंड",
                "巻き戻し"}},
    {"park_trailer", {"Park Trailer", "停放拖车", "Anhänger parken", "Aparcar remolque",
                      "Garer la remorque", "ट्रेलर पार्क करें", "トレーラーを駐車"}},
    {"objective_level1", {"Drive the trailer to the green zone",
                          "把拖车开到绿色区域",
                          "Fahre den Anhänger in die grüne Zone",
                          "Lleva el remolque a la zona verde",
                          "Conduisez la remorque jusqu'à la zone verte",
                          "ट्रेलर को हरे क्षेत्र तक ले जाएँ",
                          "トレーラーを緑のエリアまで運ぼう"}},
    {"description_level1", {"Drive your loaded truck along the river gorge and park the trailer in the depot bay.",
                            "驾驶满载的卡车沿着河谷前进，把拖车停进仓库的车位。",
                            "Fahre deinen beladenen Lkw an der Flussschlucht entlang und parke den Anhänger im Depot.",
                            "Conduce tu camión cargado por el desfiladero del río y aparca el remolque en el depósito.",
                            "Longez les gorges de la rivière avec votre camion chargé et garez la remorque au dépôt.",
                            "अपने भरे हुए ट्रक को नदी की घाटी के साथ चलाएँ और ट्रेलर को डिपो में पार्क करें।",
                            "荷物を積んだトラックで川の峡谷沿いを走り、トレーラーを車庫に停めよう。"}},
    {"video_loading", {"Loading video…", "正在加载视频…", "Video wird geladen…", "Cargando vídeo…",
                       "Chargement de la vidéo…", "वीडियो लोड हो रहा है…", "動画を読み込み中…"}},
    {"rewinding", {"Rewinding…", "正在倒带…", "Zurückspulen…", "Rebobinando…", "Rembobinage…",
                   "रिवाइंड हो रहा है…", "巻き戻し中…"}},
    {"quit_game", {"Quit Game", "退出游戏", "Spiel beenden", "Salir del juego", "Quitter le jeu",
                   "गेम बंद करें", "ゲーム終了"}},
    {"well_done", {"Well done!", "干得好！", "Gut gemacht!", "¡Bien hecho!", "Bien joué !",
                   "शाबाश!", "よくできました！"}},
    // Pause dialogue.
    {"paused", {"Paused", "已暂停", "Pausiert", "En pausa", "En pause", "रुका हुआ",
                "一時停止"}},
    {"resume", {"Resume", "继续", "Weiter", "Continuar", "Reprendre", "जारी रखें", "再開"}},
    {"restart", {"Restart", "重新开始", "Neustart", "Reiniciar", "Recommencer",
                 "फिर से शुरू करें", "やり直す"}},
    {"menu", {"Menu", "菜单", "Menü", "Menú", "Menu", "मेनू", "メニュー"}},
    {"controls", {"Controls", "操控方式", "Steuerung", "Controles", "Commandes", "नियंत्रण",
                  "操作方法"}},
    // Completion dialogue.
    {"level_complete", {"Level Complete!", "关卡完成！", "Level geschafft!",
                        "¡Nivel completado!", "Niveau terminé !", "लेवल पूरा!",
                        "レベルクリア！"}},
    {"next", {"Next", "下一关", "Weiter", "Siguiente", "Suivant", "अगला", "次へ"}},
    {"reward", {"Reward", "奖励", "Belohnung", "Recompensa", "Récompense", "इनाम", "報酬"}},
    {"time_bonus", {"Time Bonus", "时间奖励", "Zeitbonus", "Bonus de tiempo", "Bonus de temps",
                    "समय बोनस", "タイムボーナス"}},
    {"total", {"Total", "总计", "Gesamt", "Total", "Total", "कुल", "合計"}},
    // Failure dialogue and revive offer.
    // Which thresholds gave the completion's stars: {left} the time left, {three} and {two}
    // the least time left for three and for two stars.
    {"star_rule_3",
     {"{left} left: 3 stars from {three} left", "剩余 {left}：剩余 {three} 起 3 星",
      "{left} übrig: 3 Sterne ab {three}", "Quedaban {left}: 3 estrellas desde {three}",
      "Il restait {left} : 3 étoiles dès {three}", "{left} बचा: {three} से 3 सितारे",
      "残り {left}：{three} 以上で星3つ"}},
    {"star_rule",
     {"{left} left: 2 stars from {two}, 3 from {three}",
      "剩余 {left}：剩余 {two} 起 2 星，{three} 起 3 星",
      "{left} übrig: 2 Sterne ab {two}, 3 ab {three}",
      "Quedaban {left}: 2 estrellas desde {two}, 3 desde {three}",
      "Il restait {left} : 2 étoiles dès {two}, 3 dès {three}",
      "{left} बचा: {two} से 2 सितारे, {three} से 3", "残り {left}：{two} 以上で星2つ、{three} で3つ"}},
    {"level_failed", {"Level Failed", "关卡失败", "Level gescheitert", "Nivel fallido",
                      "Niveau échoué", "लेवल विफल", "レベル失敗"}},
    {"fell_in_river", {"Your truck fell into the river.", "你的卡车掉进了河里。",
                       "Dein Lkw ist in den Fluss gestürzt.", "Tu camión cayó al río.",
                       "Votre camion est tombé dans la rivière.", "आपका ट्रक नदी में गिर गया।",
                       "トラックが川に落ちました。"}},
    {"second_chance", {"Second Chance", "再来一次", "Zweite Chance", "Segunda oportunidad",
                       "Seconde chance", "दूसरा मौका", "セカンドチャンス"}},
    // Shown after a rewind and a second fall, and also beside the free rewind 4.5 s after a
    // first fall: the words fit both.
    {"watch_to_rewind", {"Watch a video to rewind the fall?", "观看视频，倒带回到坠落之前？",
                         "Ein Video ansehen und den Sturz zurückspulen?",
                         "¿Ver un vídeo para rebobinar la caída?",
                         "Regarder une vidéo pour rembobiner la chute ?",
                         "गिरने से पहले तक रिवाइंड करने के लिए वीडियो देखें?",
                         "動画を見て落下を巻き戻しますか？"}},
    {"watch_video", {"Watch Video", "观看视频", "Video ansehen", "Ver vídeo", "Voir la vidéo",
                     "वीडियो देखें", "動画を見る"}},
    {"no_thanks", {"No Thanks", "不用了", "Nein danke", "No, gracias", "Non merci",
                   "नहीं, धन्यवाद", "結構です"}},
    // Menu notices.
    {"coming_soon", {"Coming soon!", "即将推出！", "Demnächst!", "¡Próximamente!",
                     "Bientôt disponible !", "जल्द आ रहा है!", "近日公開！"}},
    {"level_not_built", {"This level is still being built.", "该关卡仍在建设中。",
                         "Dieses Level wird noch gebaut.", "Este nivel aún está en construcción.",
                         "Ce niveau est encore en construction.", "यह लेवल अभी बन रहा है।",
                         "このレベルはまだ制作中です。"}},
    {"cannot_open_link",
     {"This address cannot be opened here:", "此处无法打开该地址：",
      "Diese Adresse kann hier nicht geöffnet werden:", "Esta dirección no se puede abrir aquí:",
      "Cette adresse ne peut pas être ouverte ici :", "यह पता यहाँ नहीं खुल सकता:",
      "このアドレスはここでは開けません："}},
    {"ok", {"OK", "好的", "OK", "Vale", "OK", "ठीक है", "OK"}},
    {"choose_truck", {"Trucks", "卡车", "Lkws", "Camiones", "Camions", "ट्रक", "トラック"}},
    {"top_speed", {"Top speed", "最高速度", "Höchstgeschw.", "Velocidad máx.", "Vitesse max.",
                   "टॉप स्पीड", "最高速度"}},
    {"owned", {"Owned", "已拥有", "Gekauft", "Comprado", "Acheté", "आपका", "所有済み"}},
    // Camera keys: the pause dialogue's help line and the free camera's hint.
    {"camera_keys_follow",
     {"Camera: C next view, Q/E look left/right, B look back, F2 free camera",
      "镜头：C 切换视角，Q/E 向左/右看，B 向后看，F2 自由镜头",
      "Kamera: C nächste Ansicht, Q/E nach links/rechts, B nach hinten, F2 freie Kamera",
      "Cámara: C vista siguiente, Q/E mirar a izq./der., B mirar atrás, F2 cámara libre",
      "Caméra : C vue suivante, Q/E regarder à gauche/droite, B derrière, F2 caméra libre",
      "कैमरा: C अगला दृश्य, Q/E बाएँ/दाएँ देखें, B पीछे देखें, F2 मुक्त कैमरा",
      "カメラ：C 視点切替、Q/E 左右を見る、B 後ろを見る、F2 フリーカメラ"}},
    {"camera_keys",
     {"Camera: C next view, F2 free camera", "镜头：C 切换视角，F2 自由镜头",
      "Kamera: C nächste Ansicht, F2 freie Kamera", "Cámara: C vista siguiente, F2 cámara libre",
      "Caméra : C vue suivante, F2 caméra libre", "कैमरा: C अगला दृश्य, F2 मुक्त कैमरा",
      "カメラ：C 視点切替、F2 フリーカメラ"}},
    {"free_camera_hint",
     {"Free camera: mouse to look, W/A/S/D to fly, Shift faster, F2 back to the vehicle",
      "自由镜头：鼠标转向，W/A/S/D 移动，Shift 加速，F2 返回车辆",
      "Freie Kamera: Maus zum Umsehen, W/A/S/D zum Fliegen, Shift schneller, F2 zurück zum Fahrzeug",
      "Cámara libre: ratón para mirar, W/A/S/D para volar, Shift más rápido, F2 vuelve al vehículo",
      "Caméra libre : souris pour regarder, W/A/S/D pour voler, Maj plus vite, F2 retour au véhicule",
      "मुक्त कैमरा: देखने के लिए माउस, उड़ने के लिए W/A/S/D, तेज़ी के लिए Shift, वाहन पर लौटने के लिए F2",
      "フリーカメラ：マウスで視点、W/A/S/D で移動、Shift で高速、F2 で車両に戻る"}},
    // The menu's showroom: the button that steps through the truck's views.
    {"truck_views", {"Views", "视角", "Ansichten", "Vistas", "Vues", "दृश्य", "視点"}},
};
// clang-format on

}  // namespace

// A row may be a template rather than a finished sentence. StarRuleText fetches star_rule, copies
// the text of the player's language into its own string, and swaps {left}, {two} and {three} for
// times there. That match is exact, so a translation must keep the placeholders letter for letter,
// or the braces would appear on screen. The const reference lets callers read the shared row but
// not edit it, which is why such a caller needs its own copy.
const LabelTexts& Get(std::string_view key) {
    // The search is left to LookupLabel, which gets the table, the key and a handler for a miss,
    // so the log message can say which set of labels was asked. Keys are plain strings that the
    // compiler can't check against the rows, so renaming a row means changing its callers too. If
    // star_rule_3 were renamed here only, StarRuleText would still ask for the old key once three
    // stars are lit, and the dialogue would show the fallback instead of the thresholds.
    return LookupLabel(kLabels, key, [](std::string_view k) {
        // The key is copied into a std::string first because the message is joined with +, which
        // needs a string rather than a view. The copy goes by the view's length, so the key need
        // not end in a zero byte. The quotes make an empty key visible in the log; a request for
        // "brakes" reads: [scenes] no scene label "brakes".
        Debug::LogError("[scenes] no scene label \"" + std::string(k) + "\"");
    });
}

// Rows come in the order the table lists them, each key beside its texts, so a check can name the
// row it stopped at. Templates arrive unfilled: star_rule still holds {left}, {two} and {three}. A
// row added to kLabels is included with nothing else to update.
std::span<const MenuLabel> All() {
    // The array converts to a span by itself: a pointer to the first row and a count taken from
    // the array's type, with no row copied. The span stays valid after the return because kLabels
    // has static storage; a table local to this function would leave it dangling.
    return kLabels;
}

}  // namespace kestrel::scenes::SceneStrings
