#include "frontend/text_shaper.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/log.h"

namespace kestrel::frontend {

namespace {

struct CodePoint {
    std::uint32_t cp;
    std::uint32_t offset;  // byte offset in the string
};

/// Decodes UTF-8 through HarfBuzz (invalid sequences become U+FFFD), so there is one decoder.
std::vector<CodePoint> Decode(std::string_view utf8) {
    std::vector<CodePoint> out;
    if (utf8.empty())
        return out;
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_set_replacement_codepoint(buf, 0xFFFD);
    const int len = static_cast<int>(utf8.size());
    hb_buffer_add_utf8(buf, utf8.data(), len, 0, len);
    unsigned int count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    out.reserve(count);
    for (unsigned int i = 0; i < count; ++i)
        out.push_back({info[i].codepoint, info[i].cluster});
    hb_buffer_destroy(buf);
    return out;
}

enum class CharClass { Neutral, Latin, Cjk, Devanagari };

CharClass Classify(std::uint32_t cp) {
    switch (hb_unicode_script(hb_unicode_funcs_get_default(), cp)) {
        case HB_SCRIPT_COMMON:
        case HB_SCRIPT_INHERITED:
        case HB_SCRIPT_UNKNOWN:
            return CharClass::Neutral;
        case HB_SCRIPT_HAN:
        case HB_SCRIPT_HIRAGANA:
        case HB_SCRIPT_KATAKANA:
        case HB_SCRIPT_BOPOMOFO:
        case HB_SCRIPT_HANGUL:
            return CharClass::Cjk;
        case HB_SCRIPT_DEVANAGARI:
            return CharClass::Devanagari;
        default:
            // Latin, Greek, Cyrillic...: the Latin face covers them.
            return CharClass::Latin;
    }
}

ScriptClass ToScript(CharClass c) {
    switch (c) {
        case CharClass::Cjk:
            return ScriptClass::Cjk;
        case CharClass::Devanagari:
            return ScriptClass::Devanagari;
        default:
            return ScriptClass::Latin;
    }
}

bool IsCjkCodePoint(std::uint32_t cp) {
    if (Classify(cp) == CharClass::Cjk)
        return true;
    // CJK symbols and punctuation, fullwidth forms: Common script but laid out like ideographs.
    return (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

bool IsSpace(std::uint32_t cp) {
    return cp == 0x20 || cp == 0x09 || cp == 0x3000 || cp == 0xA0;
}

// Line-break rules for CJK: a small kinsoku set (no line starts with closing punctuation and
// none ends with an opening one). No line-break library is among our dependencies, and these
// rules with breaks at spaces cover the game's seven languages.
bool NoBreakBefore(std::uint32_t cp) {
    static constexpr std::u32string_view kClosing =
        U"、。，．：；！？）」』〕】〉》ー々…・,.:;!?)]}％"
        U"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";  // small kana
    return kClosing.find(static_cast<char32_t>(cp)) != std::u32string_view::npos;
}
bool NoBreakAfter(std::uint32_t cp) {
    static constexpr std::u32string_view kOpening = U"（「『〔【〈《([{";
    return kOpening.find(static_cast<char32_t>(cp)) != std::u32string_view::npos;
}

hb_language_t LanguageOf(FontId font, TextLanguage interfaceLanguage) {
    switch (font) {
        case FontId::CjkJapanese:
            return hb_language_from_string("ja", -1);
        case FontId::CjkSimplifiedChinese:
            return hb_language_from_string("zh-Hans", -1);
        case FontId::CjkTraditionalChinese:
            return hb_language_from_string("zh-Hant", -1);
        case FontId::CjkKorean:
            return hb_language_from_string("ko", -1);
        case FontId::Devanagari:
            return hb_language_from_string("hi", -1);
        case FontId::Latin:
            break;
    }
    switch (interfaceLanguage) {
        case TextLanguage::German:
            return hb_language_from_string("de", -1);
        case TextLanguage::Spanish:
            return hb_language_from_string("es", -1);
        case TextLanguage::French:
            return hb_language_from_string("fr", -1);
        default:
            return hb_language_from_string("en", -1);
    }
}

hb_script_t HbScriptOf(ScriptClass script) {
    switch (script) {
        case ScriptClass::Cjk:
            return HB_SCRIPT_HAN;
        case ScriptClass::Devanagari:
            return HB_SCRIPT_DEVANAGARI;
        case ScriptClass::Latin:
            break;
    }
    return HB_SCRIPT_LATIN;
}

constexpr std::array<const char*, 4> kCjkFamilies = {"Noto Sans CJK JP", "Noto Sans CJK SC",
                                                     "Noto Sans CJK TC", "Noto Sans CJK KR"};
constexpr std::array<FontId, 4> kCjkIds = {FontId::CjkJapanese, FontId::CjkSimplifiedChinese,
                                           FontId::CjkTraditionalChinese, FontId::CjkKorean};

}  // namespace

TextLanguage TextLanguageFromIndex(int index) {
    if (index < 0 || index > 6)
        return TextLanguage::English;
    return static_cast<TextLanguage>(index);
}

std::vector<ScriptRun> SplitScriptRuns(std::string_view utf8) {
    std::vector<ScriptRun> runs;
    const std::vector<CodePoint> cps = Decode(utf8);
    if (cps.empty())
        return runs;
    bool haveClass = false;
    CharClass current = CharClass::Latin;
    std::size_t runBegin = 0;
    for (const CodePoint& c : cps) {
        const CharClass cls = Classify(c.cp);
        if (cls == CharClass::Neutral)
            continue;
        if (!haveClass) {
            current = cls;
            haveClass = true;
            continue;
        }
        if (cls != current) {
            runs.push_back({runBegin, c.offset, ToScript(current)});
            runBegin = c.offset;
            current = cls;
        }
    }
    runs.push_back({runBegin, utf8.size(), ToScript(current)});
    return runs;
}

FontId CjkFaceFor(std::string_view runUtf8, TextLanguage interfaceLanguage) {
    bool hangul = false;
    for (const CodePoint& c : Decode(runUtf8)) {
        const hb_script_t s = hb_unicode_script(hb_unicode_funcs_get_default(), c.cp);
        if (s == HB_SCRIPT_HIRAGANA || s == HB_SCRIPT_KATAKANA)
            return FontId::CjkJapanese;
        if (s == HB_SCRIPT_HANGUL)
            hangul = true;
    }
    if (hangul)
        return FontId::CjkKorean;
    return interfaceLanguage == TextLanguage::Japanese ? FontId::CjkJapanese
                                                       : FontId::CjkSimplifiedChinese;
}

// ---------------------------------------------------------------------------------------------
// Fonts

struct FontSet::Impl {
    FT_Library library = nullptr;
    std::array<FT_Face, kFontCount> ftFaces{};
    std::array<hb_font_t*, kFontCount> hbFonts{};
    std::array<float, kFontCount> unitsPerEm{};
    int rasterSize[kFontCount] = {};

    ~Impl() {
        for (hb_font_t* f : hbFonts) {
            if (f)
                hb_font_destroy(f);
        }
        for (FT_Face f : ftFaces) {
            if (f)
                FT_Done_Face(f);
        }
        if (library)
            FT_Done_FreeType(library);
    }

    bool LoadFace(FontId id, const std::string& path, FT_Long index, hb_blob_t* blob) {
        const auto slot = static_cast<std::size_t>(id);
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), index, &face) != 0)
            return false;
        hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned int>(index));
        hb_font_t* font = hb_font_create(hbFace);
        hb_face_destroy(hbFace);
        const unsigned int upem = hb_face_get_upem(hb_font_get_face(font));
        hb_font_set_scale(font, static_cast<int>(upem), static_cast<int>(upem));
        ftFaces[slot] = face;
        hbFonts[slot] = font;
        unitsPerEm[slot] = static_cast<float>(upem);
        return true;
    }

    // Shapes [begin, end) of `text` with chain[level], re-shaping .notdef clusters with the
    // next font of the chain. Appends glyphs with advances and offsets (x: offset, y: offset).
    void ShapeRange(std::string_view text, std::uint32_t begin, std::uint32_t end,
                    std::span<const FontId> chain, std::size_t level, hb_script_t script,
                    TextLanguage interfaceLanguage, float pixelSize,
                    std::vector<ShapedGlyph>& out) const {
        if (begin >= end)
            return;
        while (level < chain.size() && !hbFonts[static_cast<std::size_t>(chain[level])])
            ++level;
        if (level >= chain.size())
            return;
        const FontId fontId = chain[level];
        const auto slot = static_cast<std::size_t>(fontId);
        const float scale = pixelSize / unitsPerEm[slot];

        hb_buffer_t* buf = hb_buffer_create();
        hb_buffer_set_replacement_codepoint(buf, 0xFFFD);
        hb_buffer_add_utf8(buf, text.data(), static_cast<int>(text.size()),
                           static_cast<unsigned int>(begin), static_cast<int>(end - begin));
        hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
        hb_buffer_set_language(buf, LanguageOf(fontId, interfaceLanguage));
        if (script != HB_SCRIPT_INVALID)
            hb_buffer_set_script(buf, script);
        hb_buffer_guess_segment_properties(buf);
        hb_shape(hbFonts[slot], buf, nullptr, 0);

        unsigned int count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);

        auto clusterHasNotdef = [&](unsigned int from, unsigned int& next) {
            bool notdef = false;
            unsigned int i = from;
            for (; i < count && info[i].cluster == info[from].cluster; ++i) {
                if (info[i].codepoint == 0)
                    notdef = true;
            }
            next = i;
            return notdef;
        };

        unsigned int i = 0;
        while (i < count) {
            unsigned int next = 0;
            const bool notdef = clusterHasNotdef(i, next);
            if (notdef && level + 1 < chain.size()) {
                // Collect the whole stretch of .notdef clusters and give it to the next font.
                unsigned int stretchEnd = next;
                while (stretchEnd < count) {
                    unsigned int after = 0;
                    if (!clusterHasNotdef(stretchEnd, after))
                        break;
                    stretchEnd = after;
                }
                const std::uint32_t spanBegin = info[i].cluster;
                const std::uint32_t spanEnd = stretchEnd < count ? info[stretchEnd].cluster : end;
                ShapeRange(text, spanBegin, spanEnd, chain, level + 1, HB_SCRIPT_INVALID,
                           interfaceLanguage, pixelSize, out);
                i = stretchEnd;
                continue;
            }
            for (unsigned int g = i; g < next; ++g) {
                ShapedGlyph sg;
                sg.font = fontId;
                sg.glyph = info[g].codepoint;
                sg.x = static_cast<float>(pos[g].x_offset) * scale;
                sg.y = -static_cast<float>(pos[g].y_offset) * scale;
                sg.advance = static_cast<float>(pos[g].x_advance) * scale;
                sg.cluster = info[g].cluster;
                out.push_back(sg);
            }
            i = next;
        }
        hb_buffer_destroy(buf);
    }
};

FontSet::FontSet() : impl_(std::make_unique<Impl>()) {}
FontSet::~FontSet() = default;

std::unique_ptr<FontSet> FontSet::Load(const FontPaths& paths) {
    std::unique_ptr<FontSet> set(new FontSet());
    Impl& impl = *set->impl_;
    if (FT_Init_FreeType(&impl.library) != 0) {
        Debug::LogError("[text] FreeType could not be initialised");
        return nullptr;
    }
    auto loadSingle = [&](FontId id, const std::string& path) {
        hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
        if (!blob || !impl.LoadFace(id, path, 0, blob)) {
            Debug::LogError("[text] cannot load font " + path);
        }
        if (blob)
            hb_blob_destroy(blob);
    };
    loadSingle(FontId::Latin, paths.latin);
    loadSingle(FontId::Devanagari, paths.devanagari);

    if (hb_blob_t* blob = hb_blob_create_from_file_or_fail(paths.cjkCollection.c_str())) {
        FT_Face probe = nullptr;
        FT_Long faceCount = 0;
        if (FT_New_Face(impl.library, paths.cjkCollection.c_str(), -1, &probe) == 0) {
            faceCount = probe->num_faces;
            FT_Done_Face(probe);
        }
        for (FT_Long index = 0; index < faceCount; ++index) {
            FT_Face face = nullptr;
            if (FT_New_Face(impl.library, paths.cjkCollection.c_str(), index, &face) != 0)
                continue;
            const std::string family = face->family_name ? face->family_name : "";
            FT_Done_Face(face);
            for (std::size_t k = 0; k < kCjkFamilies.size(); ++k) {
                if (family == kCjkFamilies[k] &&
                    !impl.hbFonts[static_cast<std::size_t>(kCjkIds[k])]) {
                    impl.LoadFace(kCjkIds[k], paths.cjkCollection, index, blob);
                }
            }
        }
        hb_blob_destroy(blob);
        for (std::size_t k = 0; k < kCjkFamilies.size(); ++k) {
            if (!impl.hbFonts[static_cast<std::size_t>(kCjkIds[k])]) {
                Debug::LogWarning(std::string("[text] no face \"") + kCjkFamilies[k] + "\" in " +
                                  paths.cjkCollection);
            }
        }
    } else {
        Debug::LogError("[text] cannot load font " + paths.cjkCollection);
    }

    FT_Face metricsFace = nullptr;
    for (FT_Face f : impl.ftFaces) {
        if (f) {
            metricsFace = f;
            break;
        }
    }
    if (!metricsFace) {
        Debug::LogError("[text] no font could be loaded; text will not be drawn");
        return nullptr;
    }
    const float upem = static_cast<float>(metricsFace->units_per_EM);
    set->ascender_ = static_cast<float>(metricsFace->ascender) / upem;
    set->descender_ = -static_cast<float>(metricsFace->descender) / upem;
    set->lineHeight_ = static_cast<float>(metricsFace->height) / upem;
    return set;
}

bool FontSet::has(FontId font) const {
    return impl_->hbFonts[static_cast<std::size_t>(font)] != nullptr;
}

std::vector<ShapedGlyph> FontSet::Shape(std::string_view utf8, float pixelSize,
                                        TextLanguage interfaceLanguage) const {
    std::vector<ShapedGlyph> glyphs;
    const FontId hanFace = CjkFaceFor({}, interfaceLanguage);
    for (const ScriptRun& run : SplitScriptRuns(utf8)) {
        std::array<FontId, 3> chain{};
        switch (run.script) {
            case ScriptClass::Latin:
                chain = {FontId::Latin, hanFace, FontId::Devanagari};
                break;
            case ScriptClass::Cjk:
                chain = {CjkFaceFor(utf8.substr(run.begin, run.end - run.begin), interfaceLanguage),
                         FontId::Latin, FontId::Devanagari};
                break;
            case ScriptClass::Devanagari:
                chain = {FontId::Devanagari, FontId::Latin, hanFace};
                break;
        }
        impl_->ShapeRange(utf8, static_cast<std::uint32_t>(run.begin),
                          static_cast<std::uint32_t>(run.end), chain, 0, HbScriptOf(run.script),
                          interfaceLanguage, pixelSize, glyphs);
    }
    // Pen positions: glyph offsets were stored in x; add the running advance.
    float pen = 0.0f;
    for (ShapedGlyph& g : glyphs) {
        g.x += pen;
        pen += g.advance;
    }
    return glyphs;
}

GlyphBitmap FontSet::Rasterize(FontId font, std::uint32_t glyph, int pixelSize) {
    GlyphBitmap bitmap;
    const auto slot = static_cast<std::size_t>(font);
    FT_Face face = impl_->ftFaces[slot];
    if (!face || pixelSize <= 0)
        return bitmap;
    if (impl_->rasterSize[slot] != pixelSize) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
            return bitmap;
        impl_->rasterSize[slot] = pixelSize;
    }
    if (FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_LIGHT) != 0)
        return bitmap;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT) != 0)
        return bitmap;
    const FT_Bitmap& src = face->glyph->bitmap;
    bitmap.width = static_cast<int>(src.width);
    bitmap.height = static_cast<int>(src.rows);
    bitmap.left = face->glyph->bitmap_left;
    bitmap.top = face->glyph->bitmap_top;
    bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height);
    for (int y = 0; y < bitmap.height; ++y) {
        const unsigned char* row = src.buffer + static_cast<std::ptrdiff_t>(y) * src.pitch;
        std::copy(row, row + bitmap.width,
                  bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(y) * bitmap.width);
    }
    return bitmap;
}

// ---------------------------------------------------------------------------------------------
// Layout

namespace {

struct Line {
    std::size_t begin;  // byte offsets in the paragraph
    std::size_t end;    // trailing spaces excluded
};

// Pen position where the character at byte `offset` starts.
float PenAt(const std::vector<ShapedGlyph>& glyphs, const std::vector<float>& pens,
            std::size_t offset, float total) {
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i].cluster >= offset)
            return pens[i];
    }
    return total;
}

}  // namespace

TextLayout LayoutText(const FontSet& fonts, std::string_view utf8, const LayoutOptions& options) {
    TextLayout layout;
    const float px = options.pixelSize;
    const float lineAdvance = fonts.lineHeight() * px * options.lineSpacing;
    int lineIndex = 0;
    std::vector<float> lineWidths;
    std::vector<std::pair<std::size_t, std::size_t>> lineGlyphRanges;

    std::size_t paraBegin = 0;
    while (paraBegin <= utf8.size()) {
        std::size_t paraEnd = utf8.find('\n', paraBegin);
        if (paraEnd == std::string_view::npos)
            paraEnd = utf8.size();
        std::string_view para = utf8.substr(paraBegin, paraEnd - paraBegin);
        if (!para.empty() && para.back() == '\r')
            para.remove_suffix(1);

        std::vector<ShapedGlyph> glyphs = fonts.Shape(para, px, options.language);
        std::vector<float> pens(glyphs.size());
        float total = 0.0f;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            pens[i] = total;
            total += glyphs[i].advance;
        }
        const std::vector<CodePoint> cps = Decode(para);

        // Break opportunities (byte offsets a line may start at), then the paragraph's end.
        std::vector<std::size_t> breaks;
        for (std::size_t i = 1; i < cps.size(); ++i) {
            const std::uint32_t prev = cps[i - 1].cp;
            const std::uint32_t cur = cps[i].cp;
            const bool afterSpace = IsSpace(prev) && !IsSpace(cur);
            const bool cjk = (IsCjkCodePoint(prev) || IsCjkCodePoint(cur)) && !IsSpace(cur) &&
                             !NoBreakBefore(cur) && !NoBreakAfter(prev);
            if (afterSpace || cjk)
                breaks.push_back(cps[i].offset);
        }
        breaks.push_back(para.size());

        auto trimmedEnd = [&](std::size_t end) {
            // Back over trailing spaces before `end`.
            std::size_t k = 0;
            while (k < cps.size() && cps[k].offset < end)
                ++k;
            while (k > 0 && IsSpace(cps[k - 1].cp))
                --k;
            return k < cps.size() ? std::min<std::size_t>(cps[k].offset, end) : end;
        };
        auto widthOf = [&](std::size_t begin, std::size_t end) {
            return PenAt(glyphs, pens, trimmedEnd(end), total) - PenAt(glyphs, pens, begin, total);
        };

        std::vector<Line> lines;
        std::size_t lineBegin = 0;
        std::size_t lastFit = 0;  // 0: no break fits yet on this line
        for (std::size_t bi = 0; bi < breaks.size(); ++bi) {
            const std::size_t b = breaks[bi];
            if (options.wrap && widthOf(lineBegin, b) > options.boxWidth + 0.01f && lastFit > 0) {
                lines.push_back({lineBegin, trimmedEnd(lastFit)});
                lineBegin = lastFit;
                lastFit = 0;
                --bi;  // measure this break again on the new line
                continue;
            }
            if (b != para.size())
                lastFit = b;
        }
        lines.push_back({lineBegin, trimmedEnd(para.size())});

        for (const Line& line : lines) {
            const float startPen = PenAt(glyphs, pens, line.begin, total);
            const float width = PenAt(glyphs, pens, line.end, total) - startPen;
            const std::size_t first = layout.glyphs.size();
            for (const ShapedGlyph& g : glyphs) {
                if (g.cluster < line.begin || g.cluster >= line.end)
                    continue;
                ShapedGlyph placed = g;
                placed.x -= startPen;
                placed.y += static_cast<float>(lineIndex) * lineAdvance;
                placed.cluster += static_cast<std::uint32_t>(paraBegin);
                layout.glyphs.push_back(placed);
            }
            layout.lineStarts.push_back(paraBegin + line.begin);
            lineGlyphRanges.emplace_back(first, layout.glyphs.size());
            lineWidths.push_back(width);
            ++lineIndex;
        }
        if (paraEnd >= utf8.size())
            break;
        paraBegin = paraEnd + 1;
    }

    for (float w : lineWidths)
        layout.width = std::max(layout.width, w);
    layout.height = static_cast<float>(std::max(0, lineIndex - 1)) * lineAdvance +
                    (fonts.ascender() + fonts.descender()) * px;

    float top = 0.0f;
    switch (options.vertical) {
        case VerticalAlign::Top:
            break;
        case VerticalAlign::Middle:
            top = (options.boxHeight - layout.height) * 0.5f;
            break;
        case VerticalAlign::Bottom:
            top = options.boxHeight - layout.height;
            break;
    }
    const float baseline = top + fonts.ascender() * px;
    for (std::size_t l = 0; l < lineWidths.size(); ++l) {
        float dx = 0.0f;
        switch (options.horizontal) {
            case HorizontalAlign::Left:
                break;
            case HorizontalAlign::Center:
                dx = (options.boxWidth - lineWidths[l]) * 0.5f;
                break;
            case HorizontalAlign::Right:
                dx = options.boxWidth - lineWidths[l];
                break;
        }
        for (std::size_t g = lineGlyphRanges[l].first; g < lineGlyphRanges[l].second; ++g) {
            layout.glyphs[g].x += dx;
            layout.glyphs[g].y += baseline;
        }
    }
    return layout;
}

}  // namespace kestrel::frontend
