#pragma once
// The Qt backend's escape hatch, for the Qt backend's own code and for tests that check
// what only Qt can say (palettes, font matching, icons). Nothing above the form layer
// includes it.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

#include "platform/ui/color.h"
#include "platform/ui/component.h"
#include "platform/ui/font.h"
#include "platform/ui/picture.h"

class QAction;
class QMenu;
class QObject;
class QWidget;

namespace orv::ui {

class Form;
class MenuItem;
class PopupMenu;

namespace qt {

// The widget of a form (its window) or a control; null for components without one.
QWidget* WidgetOf(const Component* component);
// Where a component's children lie: a form's client area, a panel, else its widget.
QWidget* ContainerOf(const Component* component);
// The component a widget stands for; null for none of the layer's (an in-place editor,
// a scroll bar, a form's client area).
Component* ComponentOf(const QObject* widget);
QMenu* MenuOf(const PopupMenu* menu);
QAction* ActionOf(const MenuItem* item);

QColor ToQColor(TColor color);
// The installed families that stand in for a Windows face name, the preferred first.
QStringList FamiliesFor(const std::string& faceName);
QFont ToQFont(const TFont& font);

QImage ToQImage(const Picture& picture);
Picture FromQImage(const QImage& image);

// Windows-1251 texts of the programs shown in Qt widgets, and back.
QString ToQString(std::string_view cp1251Text);
std::string ToCp1251(const QString& text);

}  // namespace qt
}  // namespace orv::ui
