/*
 * Ties each component to the one QObject that stands for it and converts texts and pictures
 * between the layer and Qt. MakeNative stores the component's address in the object's
 * "orvComponent" property, which ComponentOf reads back, while WidgetOf, ContainerOf, MenuOf and
 * ActionOf go the other way through NativePart(). Those lookups accept null and answer null for a
 * component of another kind, so callers can probe without checking first.
 */
#include "native.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

#include "parts.h"
#include "platform/ui/actions.h"

namespace orv::ui {

// The property is cleared first, so ComponentOf answers null for any event Qt delivers while the
// object is being destroyed. The object is a QPointer: when a Qt parent has already deleted it,
// the pointer reads null and only the Native itself is freed.
void Component::NativeDeleter::operator()(Native* native) const {
    if (native != nullptr && native->object != nullptr) {
        native->object->setProperty("orvComponent", QVariant());
        delete native->object.data();
    }
    delete native;
}

namespace qt {

Component::Native* MakeNative(Component* component, QObject* object, QWidget* container) {
    object->setObjectName(QString::fromStdString(component->Name()));
    // The cast to void* starts from Component*, the same type ComponentOf casts back to; storing a
    // derived pointer here could yield a wrong address there.
    object->setProperty("orvComponent", QVariant::fromValue(static_cast<void*>(component)));
    return new Component::Native(object, container);
}

QWidget* WidgetOf(const Component* component) {
    if (component == nullptr || component->NativePart() == nullptr)
        return nullptr;
    return qobject_cast<QWidget*>(component->NativePart()->object.data());
}

QWidget* ContainerOf(const Component* component) {
    if (component == nullptr || component->NativePart() == nullptr)
        return nullptr;
    // Null for a component made without a container, even when it has a widget.
    return component->NativePart()->container.data();
}

Component* ComponentOf(const QObject* object) {
    if (object == nullptr)
        return nullptr;
    return static_cast<Component*>(object->property("orvComponent").value<void*>());
}

QMenu* MenuOf(const PopupMenu* menu) {
    return menu != nullptr && menu->NativePart() != nullptr
               ? qobject_cast<QMenu*>(menu->NativePart()->object.data())
               : nullptr;
}

QAction* ActionOf(const MenuItem* item) {
    return item != nullptr && item->NativePart() != nullptr
               ? qobject_cast<QAction*>(item->NativePart()->object.data())
               : nullptr;
}

QString ToQString(std::string_view cp1251Text) {
    return toQString(cp1251Text);
}

std::string ToCp1251(const QString& text) {
    return toCp1251(text);
}

QImage ToQImage(const Picture& picture) {
    if (picture.Empty())
        return {};
    // A copy of its own: the picture's pixels stay shared and unchanged.
    return QImage(reinterpret_cast<const uchar*>(picture.Bits()), picture.Width(), picture.Height(),
                  picture.Width() * 4,
                  picture.HasAlpha() ? QImage::Format_ARGB32 : QImage::Format_RGB32)
        .copy();
}

Picture FromQImage(const QImage& image) {
    if (image.isNull())
        return {};
    // Asked before the conversion, since an ARGB32 image has an alpha channel whatever it was made
    // from.
    const bool alpha = image.hasAlphaChannel();
    const QImage converted = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<std::uint32_t> pixels;
    pixels.reserve(std::size_t(converted.width()) * converted.height());
    for (int y = 0; y < converted.height(); ++y) {
        // Rows are read one by one because a QImage finds its own row starts, while the vector is
        // packed from the top: in a 3 by 2 image, pixel (1, 1) lands at index 4.
        const auto* line = reinterpret_cast<const QRgb*>(converted.constScanLine(y));
        for (int x = 0; x < converted.width(); ++x)
            pixels.push_back(alpha ? line[x] : (line[x] | 0xFF000000u));
    }
    return Picture(converted.width(), converted.height(), std::move(pixels), alpha);
}

}  // namespace qt
}  // namespace orv::ui
