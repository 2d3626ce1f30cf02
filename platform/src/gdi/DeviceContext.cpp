/*
 * Builds memory and window DCs with stock objects already selected, and makes a fresh target for
 * each request from whatever is selected at that moment.
 */
#include "gdi/DeviceContext.h"

#include "gdi/StockObjects.h"

namespace pal::gdi {

DeviceContext::DeviceContext(Type type, std::shared_ptr<WindowSurface> surface) : GdiObject(kKind), type_(type) {
    window_ = std::move(surface);
    state_.pen = Selected<Pen>::Take(StockObjects::BlackPen(), this);
    state_.brush = Selected<Brush>::Take(StockObjects::WhiteBrush(), this);
    state_.font = Selected<Font>::Take(StockObjects::SystemFont(), this);
    state_.palette = Selected<Palette>::Take(StockObjects::DefaultPalette(), this);
    state_.bitmap = Selected<Bitmap>::Take(StockObjects::DefaultBitmap(), this);
}

std::shared_ptr<DeviceContext> DeviceContext::CreateMemory() {
    // make_shared could not reach the private constructor.
    return std::shared_ptr<DeviceContext>(new DeviceContext(Type::Memory, nullptr));
}

std::shared_ptr<DeviceContext> DeviceContext::CreateWindow(std::shared_ptr<WindowSurface> surface) {
    return std::shared_ptr<DeviceContext>(new DeviceContext(Type::Window, std::move(surface)));
}

std::unique_ptr<DcTarget> DeviceContext::Target() const {
    // A window DC never falls back to its default bitmap: without a surface it has no target.
    // Either target shares ownership of what it draws on, so that outlives a later selection.
    if (type_ == Type::Window) return window_ ? std::make_unique<WindowTarget>(window_) : nullptr;
    if (!state_.bitmap) return nullptr;
    return std::make_unique<BitmapTarget>(state_.bitmap.Ptr());
}

}  // namespace pal::gdi
