/*
 * Resolves font families through fontconfig, selects them on cairo contexts, measures text, and
 * checks UTF-8 before any text reaches cairo. selectFont turns a font description into a cairo
 * face and size, resolving each family name once and caching the result. measureFont and
 * measureString use selectFont on a shared 1x1 measuring context, which is recreated whenever
 * cairo puts it into an error state. Both caches are function-local statics with no locking.
 */
#include "cairofont.h"
#include <cstdint>
#include <fontconfig/fontconfig.h>
#include <map>
#include <memory>

namespace VSTGUI
{

namespace
{

std::string matchFamily(const std::string& requested)
{
    // An empty request, an unparsable name, or a match that has no family all yield this fallback
    // family.
    const std::string fallback = "sans-serif";
    FcPattern* pattern = FcNameParse(
        reinterpret_cast<const FcChar8*>(requested.empty() ? fallback.c_str() : requested.c_str()));
    if (!pattern)
        return fallback;
    // These substitutions apply the configured aliases and defaults before matching, as fontconfig
    // expects.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string family = fallback;
    FcChar8* name = nullptr;
    // The family string belongs to the match, so it is copied into family before the match is
    // destroyed.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
        family = reinterpret_cast<const char*>(name);
    if (match)
        FcPatternDestroy(match);
    return family;
}

// A 1x1 surface whose context only measures text.
struct MeasuringContext
{
    MeasuringContext()
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)), cr(cairo_create(surface))
    {
    }
    ~MeasuringContext()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    MeasuringContext(const MeasuringContext&) = delete;
    MeasuringContext& operator=(const MeasuringContext&) = delete;

    cairo_surface_t* surface;
    cairo_t* cr;
};

cairo_t* measuringContext()
{
    // A cairo context stays unusable after an error, so a failed one is replaced.
    static std::unique_ptr<MeasuringContext> context;
    // For example, a call that leaves cr in an error state makes the next call build a fresh
    // surface and context.
    if (!context || cairo_status(context->cr) != CAIRO_STATUS_SUCCESS)
        context = std::make_unique<MeasuringContext>();
    return context->cr;
}

} // namespace

bool isValidUtf8(UTF8StringPtr text)
{
    if (!text)
        return false;
    auto s = reinterpret_cast<const unsigned char*>(text);
    while (*s)
    {
        // The lead byte gives the sequence length: 0xxxxxxx is one byte, 110xxxxx two, 1110xxxx
        // three, 11110xxx four. A stray continuation byte or 0xF8 and above gives 0.
        int length = *s < 0x80           ? 1
                     : (*s >> 5) == 0x6  ? 2
                     : (*s >> 4) == 0xE  ? 3
                     : (*s >> 3) == 0x1E ? 4
                                         : 0;
        if (length == 0)
            return false;
        // The mask keeps the payload bits of the lead byte. For length 2, 0x7F >> 2 is 0x1F, which
        // keeps five bits.
        uint32_t codePoint = length == 1 ? *s : *s & (0x7F >> length);
        for (int i = 1; i < length; ++i)
        {
            // A terminating null fails this test, so a sequence cut short by the end of the string
            // is rejected before any read past it.
            if ((s[i] & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (s[i] & 0x3F);
        }
        static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Overlong forms, values above U+10FFFF and surrogates are refused. C0 80 decodes to 0,
        // which is below the two-byte minimum of 0x80.
        if (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        s += length;
    }
    return true;
}

std::string resolveFontFamily(const std::string& requested)
{
    // Each distinct name is matched only once, and the cache never shrinks.
    static std::map<std::string, std::string> resolved;
    auto it = resolved.find(requested);
    if (it == resolved.end())
        it = resolved.emplace(requested, matchFamily(requested)).first;
    return it->second;
}

void selectFont(cairo_t* cr, const CFontDesc& font)
{
    const std::string family = resolveFontFamily(font.getName());
    cairo_select_font_face(
        cr, family.c_str(),
        (font.getStyle() & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
        (font.getStyle() & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // A size of zero or below falls back to 12.
    cairo_set_font_size(cr, font.getSize() > 0 ? font.getSize() : 12.);
}

FontMetrics measureFont(const CFontDesc& font)
{
    cairo_t* cr = measuringContext();
    selectFont(cr, font);
    cairo_font_extents_t extents{};
    cairo_font_extents(cr, &extents);
    return {extents.ascent, extents.descent};
}

CCoord measureString(const CFontDesc& font, UTF8StringPtr text)
{
    if (!isValidUtf8(text))
        return 0.;
    cairo_t* cr = measuringContext();
    selectFont(cr, font);
    cairo_text_extents_t extents{};
    cairo_text_extents(cr, text, &extents);
    // The result is the advance, where following text would start, not the ink bounds. Invalid
    // UTF-8 measures 0.
    return extents.x_advance;
}

} // namespace VSTGUI
