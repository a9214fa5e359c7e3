// One small Direct2D case for each drawing call the editor makes through the official UI
// library on Windows, made the way that library makes it, drawn into an offscreen bitmap and
// counted: run under Wine, it tells Wine's limits from the editor's own faults. Prints one line
// a case and exits 0 whatever it finds; a case that cannot even be set up exits 1.
#include <d2d1.h>
#include <dwrite.h>
#include <wincodec.h>
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Every case draws within this 64 by 64 bitmap; the coordinates below stay between 4 and 60.
constexpr UINT kSize = 64;

// A minimal owner for a COM pointer: operator& hands out the raw slot for a Create or Open
// out-parameter, and the destructor calls Release. Each Com below is filled exactly once.
template <typename T> struct Com
{
    T* p{nullptr};
    ~Com()
    {
        if (p)
            p->Release();
    }
    T** operator&() { return &p; }
    T* operator->() const { return p; }
};

// Borrowed pointers for a single case; run and main own them through Com and release them.
struct Target
{
    ID2D1Factory* factory;
    IDWriteFactory* write;
    ID2D1RenderTarget* target;
    ID2D1SolidColorBrush* ink;
};

using Draw = std::function<HRESULT(const Target&)>;

// The sink is opened only if the geometry was created; otherwise the creation error is returned
// and the sink stays null.
HRESULT openPath(const Target& t, Com<ID2D1PathGeometry>& path, Com<ID2D1GeometrySink>& sink)
{
    const HRESULT result = t.factory->CreatePathGeometry(&path);
    return SUCCEEDED(result) ? path->Open(&sink) : result;
}

// A filled figure of straight lines, ended as `end` says; the library leaves its polygons open.
HRESULT fillPolygon(const Target& t, D2D1_FIGURE_END end)
{
    Com<ID2D1PathGeometry> path;
    Com<ID2D1GeometrySink> sink;
    HRESULT result = openPath(t, path, sink);
    if (FAILED(result))
        return result;
    sink->SetFillMode(D2D1_FILL_MODE_WINDING);
    // The figure starts at (4, 60) and runs through 57 points of y = 30 + 20 sin(i / 9) from x = 4
    // to 60, so y stays within 10..50; for example, i = 14 gives y ≈ 50. It then drops to (60,
    // 60).
    sink->BeginFigure(D2D1::Point2F(4, 60), D2D1_FIGURE_BEGIN_FILLED);
    for (int i = 0; i <= 56; ++i)
        sink->AddLine(D2D1::Point2F(4.f + float(i), 30.f + 20.f * std::sin(float(i) / 9.f)));
    sink->AddLine(D2D1::Point2F(60, 60));
    sink->EndFigure(end);
    // Only the Close result is returned; failures of the fill itself show up in the EndDraw result
    // that run prints.
    result = sink->Close();
    if (SUCCEEDED(result))
        t.target->FillGeometry(path.p, t.ink);
    return result;
}

HRESULT strokeArc(const Target& t)
{
    Com<ID2D1PathGeometry> path;
    Com<ID2D1GeometrySink> sink;
    HRESULT result = openPath(t, path, sink);
    if (FAILED(result))
        return result;
    sink->BeginFigure(D2D1::Point2F(8, 32), D2D1_FIGURE_BEGIN_FILLED);
    // The chord from (8, 32) to (56, 32) is 48 long, twice the radius of 24, so the arc is a half
    // circle, stroked 4 wide.
    sink->AddArc(D2D1::ArcSegment(D2D1::Point2F(56, 32), D2D1::SizeF(24, 24), 0,
                                  D2D1_SWEEP_DIRECTION_CLOCKWISE, D2D1_ARC_SIZE_SMALL));
    sink->EndFigure(D2D1_FIGURE_END_OPEN);
    result = sink->Close();
    if (SUCCEEDED(result))
        t.target->DrawGeometry(path.p, t.ink, 4);
    return result;
}

// Text as the library draws a string: a format of the font's family and size, a layout of the
// string, the layout drawn at its origin.
HRESULT drawText(const Target& t, const wchar_t* family)
{
    Com<IDWriteTextFormat> format;
    // A size of 12 and an empty locale name; the 1000 by 1000 layout box keeps the short string on
    // one line.
    HRESULT result = t.write->CreateTextFormat(family, nullptr, DWRITE_FONT_WEIGHT_NORMAL,
                                               DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_STRETCH_NORMAL,
                                               12, L"", &format);
    if (FAILED(result))
        return result;
    Com<IDWriteTextLayout> layout;
    const std::wstring text = L"1.5kHz";
    result =
        t.write->CreateTextLayout(text.c_str(), UINT32(text.size()), format.p, 1000, 1000, &layout);
    if (SUCCEEDED(result))
        t.target->DrawTextLayout(D2D1::Point2F(2, 20), layout.p, t.ink);
    return result;
}

HRESULT drawBitmap(const Target& t)
{
    // A 16 by 16 bitmap of opaque black pixels with a 64-byte row stride, stretched onto the 48 by
    // 48 square from (8, 8) to (56, 56).
    std::vector<UINT32> pixels(16 * 16, 0xff000000);
    Com<ID2D1Bitmap> bitmap;
    const D2D1_BITMAP_PROPERTIES properties = D2D1::BitmapProperties(
        D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED));
    const HRESULT result =
        t.target->CreateBitmap(D2D1::SizeU(16, 16), pixels.data(), 16 * 4, properties, &bitmap);
    if (SUCCEEDED(result))
        t.target->DrawBitmap(bitmap.p, D2D1::RectF(8, 8, 56, 56));
    return result;
}

struct Case
{
    const char* name;
    Draw draw;
};

// Draws one case on white and counts the pixels it darkened.
bool run(const Case& c, ID2D1Factory* factory, IDWriteFactory* write, IWICImagingFactory* wic)
{
    Com<IWICBitmap> bitmap;
    Com<ID2D1RenderTarget> target;
    Com<ID2D1SolidColorBrush> ink;
    const D2D1_RENDER_TARGET_PROPERTIES properties = D2D1::RenderTargetProperties(
        D2D1_RENDER_TARGET_TYPE_DEFAULT,
        D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED));
    // The WIC format, 32bppPBGRA, matches the target's premultiplied B8G8R8A8 format, so the
    // readback below is plain BGRA bytes.
    if (FAILED(wic->CreateBitmap(kSize, kSize, GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnLoad,
                                 &bitmap)) ||
        FAILED(factory->CreateWicBitmapRenderTarget(bitmap.p, properties, &target)) ||
        FAILED(target->CreateSolidColorBrush(D2D1::ColorF(0, 0, 0), &ink)))
        return false;
    target->BeginDraw();
    target->Clear(D2D1::ColorF(1, 1, 1));
    // The case's result is kept, not checked, so EndDraw always runs; both results are printed.
    const HRESULT made = c.draw({factory, write, target.p, ink.p});
    const HRESULT ended = target->EndDraw();

    std::vector<BYTE> pixels(kSize * kSize * 4);
    const WICRect all{0, 0, int(kSize), int(kSize)};
    if (FAILED(bitmap->CopyPixels(&all, kSize * 4, UINT(pixels.size()), pixels.data())))
        return false;
    int inked = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        inked += pixels[i + 1] < 128;
    // A case is reported as "draws" only if it inked at least one pixel and both HRESULTs
    // succeeded.
    std::printf("%-44s %-6s %5d pixels drawn  (make 0x%08lx, end 0x%08lx)\n", c.name,
                inked > 0 && SUCCEEDED(made) && SUCCEEDED(ended) ? "draws" : "BLANK", inked,
                static_cast<unsigned long>(made), static_cast<unsigned long>(ended));
    return true;
}

} // namespace

int main()
{
    // COM must be started before the WIC factory can be created; the Direct2D factory is
    // single-threaded to match this one thread.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 1;
    Com<ID2D1Factory> factory;
    Com<IDWriteFactory> write;
    Com<IWICImagingFactory> wic;
    if (FAILED(D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, &factory)) ||
        FAILED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                   reinterpret_cast<IUnknown**>(&write))) ||
        FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&wic))))
        return 1;

    const Case cases[] = {
        {"rectangle (FillRectangle)",
         [](const Target& t)
         {
             // The square from 8 to 56 lies on whole pixels, so it should ink 48 × 48 = 2304 of
             // them.
             t.target->FillRectangle(D2D1::RectF(8, 8, 56, 56), t.ink);
             return S_OK;
         }},
        {"line (DrawLine)",
         [](const Target& t)
         {
             t.target->DrawLine(D2D1::Point2F(4, 32), D2D1::Point2F(60, 32), t.ink, 2);
             return S_OK;
         }},
        {"bitmap (DrawBitmap)", drawBitmap},
        {"filled open figure (the library's polygon)",
         [](const Target& t) { return fillPolygon(t, D2D1_FIGURE_END_OPEN); }},
        {"filled closed figure",
         [](const Target& t) { return fillPolygon(t, D2D1_FIGURE_END_CLOSED); }},
        {"stroked arc (AddArc)", strokeArc},
        {"text in Arial (the library's standard font)",
         [](const Target& t) { return drawText(t, L"Arial"); }},
        {"text in DejaVu Sans (the description's font)",
         [](const Target& t) { return drawText(t, L"DejaVu Sans"); }},
    };
    // Only a case that cannot be set up stops the run with 1; blank drawings never change the exit
    // code.
    for (const Case& c : cases)
        if (!run(c, factory.p, write.p, wic.p))
            return 1;
    return 0;
}
