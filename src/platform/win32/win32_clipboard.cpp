// The clipboard: text as CF_UNICODETEXT; a picture as the registered "PNG" format that image
// programs exchange, beside CF_DIB for those that only take bitmaps.

#include "platform/win32/wic_pictures.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_services.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace tess::platform::win32 {

namespace {

UINT pngFormat()
{
    return ::RegisterClipboardFormatW(L"PNG");
}

// The clipboard, opened for the object's life. Another program may hold it for a moment (a
// clipboard viewer reading what was just put there): opening is tried again for a short while.
class OpenClipboard {
  public:
    explicit OpenClipboard(HWND owner)
    {
        for (int attempt = 0; attempt < 20 && !open_; ++attempt) {
            open_ = ::OpenClipboard(owner) != 0;
            if (!open_) {
                ::Sleep(25);
            }
        }
    }
    ~OpenClipboard()
    {
        if (open_) {
            ::CloseClipboard();
        }
    }
    OpenClipboard(const OpenClipboard&) = delete;
    OpenClipboard& operator=(const OpenClipboard&) = delete;

    bool isOpen() const { return open_; }

  private:
    bool open_ = false;
};

// Puts a copy of the bytes on the open clipboard; the clipboard owns the memory once it took it.
bool putBytes(UINT format, const void* data, std::size_t size)
{
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size == 0 ? 1 : size);
    if (memory == nullptr) {
        return false;
    }
    void* target = ::GlobalLock(memory);
    if (target == nullptr) {
        ::GlobalFree(memory);
        return false;
    }
    if (size > 0) {
        std::memcpy(target, data, size);
    }
    ::GlobalUnlock(memory);
    if (::SetClipboardData(format, memory) == nullptr) {
        ::GlobalFree(memory);
        return false;
    }
    return true;
}

// The bytes of a format on the open clipboard, as many as its memory holds.
std::optional<std::vector<std::uint8_t>> bytesOf(UINT format)
{
    HANDLE memory = ::GetClipboardData(format);
    if (memory == nullptr) {
        return std::nullopt;
    }
    const auto* data = static_cast<const std::uint8_t*>(::GlobalLock(memory));
    if (data == nullptr) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(data, data + ::GlobalSize(memory));
    ::GlobalUnlock(memory);
    return bytes;
}

} // namespace

bool putOnClipboard(HWND owner, std::string_view text, std::span<const std::uint8_t> png)
{
    const std::optional<std::wstring> wide = exactWideText(text);
    if (!wide || wide->find(L'\0') != std::wstring::npos) {
        return false; // it would come back other than it went
    }
    // The picture is made ready first: a PNG that cannot be read puts nothing on the clipboard
    // rather than half an offer.
    std::vector<std::uint8_t> dib;
    if (!png.empty()) {
        const std::optional<BgraPicture> picture = decodePicture(png);
        if (!picture) {
            return false;
        }
        dib = dibOf(*picture);
    }
    OpenClipboard clipboard(owner);
    if (!clipboard.isOpen() || !::EmptyClipboard()) {
        return false;
    }
    bool put = putBytes(CF_UNICODETEXT, wide->c_str(), (wide->size() + 1) * sizeof(wchar_t));
    if (put && !png.empty()) {
        put = putBytes(pngFormat(), png.data(), png.size()) &&
              putBytes(CF_DIB, dib.data(), dib.size());
    }
    return put;
}

std::optional<std::string> clipboardText()
{
    OpenClipboard clipboard(nullptr);
    if (!clipboard.isOpen()) {
        return std::nullopt;
    }
    if (const auto bytes = bytesOf(CF_UNICODETEXT)) {
        std::wstring text(bytes->size() / sizeof(wchar_t), L'\0');
        std::memcpy(text.data(), bytes->data(), text.size() * sizeof(wchar_t));
        text.resize(std::wcslen(text.c_str()));
        return narrowText(text);
    }
    if (const auto bytes = bytesOf(CF_TEXT)) {
        // Text in the system's code page, from a program that offers nothing else.
        const std::size_t length = std::find(bytes->begin(), bytes->end(), 0) - bytes->begin();
        if (length == 0) {
            return std::string();
        }
        const auto* ansi = reinterpret_cast<const char*>(bytes->data());
        const int count = static_cast<int>(length);
        const int needed = ::MultiByteToWideChar(CP_ACP, 0, ansi, count, nullptr, 0);
        std::wstring text(static_cast<std::size_t>(needed > 0 ? needed : 0), L'\0');
        ::MultiByteToWideChar(CP_ACP, 0, ansi, count, text.data(), needed);
        return narrowText(text);
    }
    return std::nullopt;
}

bool clipboardHasImage()
{
    return ::IsClipboardFormatAvailable(pngFormat()) || ::IsClipboardFormatAvailable(CF_DIBV5) ||
           ::IsClipboardFormatAvailable(CF_DIB) || ::IsClipboardFormatAvailable(CF_BITMAP);
}

std::optional<std::vector<std::uint8_t>> clipboardImagePng()
{
    OpenClipboard clipboard(nullptr);
    if (!clipboard.isOpen()) {
        return std::nullopt;
    }
    if (auto png = bytesOf(pngFormat()); png && !png->empty()) {
        return png;
    }
    // A bitmap (CF_BITMAP is offered as a DIB too, converted by the system): its own header
    // says how to read it, so it goes through WIC's BMP reader as a file. The V5 form first, as
    // it keeps transparency.
    for (const UINT format : {UINT{CF_DIBV5}, UINT{CF_DIB}}) {
        const auto dib = bytesOf(format);
        const auto file = dib ? bmpFileOfDib(*dib) : std::nullopt;
        const auto picture = file ? decodePicture(*file) : std::nullopt;
        if (picture) {
            return encodePng(*picture);
        }
    }
    return std::nullopt;
}

} // namespace tess::platform::win32
