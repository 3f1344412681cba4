/*
 * Puts the three button controls on Qt: Button and BitBtn share a QPushButton, SpeedButton has a
 * QToolButton. Each constructor makes the widget and registers it as the control's native, and
 * later calls fetch it back from there. Captions live in the widget, converted from and to
 * Windows-1251 on the way. A click travels from Qt's clicked signal through CallEvent to the
 * control's Click.
 */
#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "parts.h"
#include "platform/ui/buttons.h"

namespace orv::ui {
namespace qt {
namespace {

// A standard icon of the style, looked up when first drawn or measured: the style
// searches the desktop's icon themes for it, which costs more than making the window.
class StandardIconEngine : public QIconEngine {
public:
    // Only the icon's number is kept here; making the engine asks nothing of the style.
    explicit StandardIconEngine(QStyle::StandardPixmap which) : which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // The style falls back on icons of its own where a theme has none.
    bool isNull() override { return false; }
    // The copy takes along an icon already looked up, so the search is not repeated for it.
    QIconEngine* clone() const override { return new StandardIconEngine(*this); }

private:
    // Each drawing and measuring method goes through here, so whichever comes first does the
    // lookup.
    const QIcon& icon() {
        if (!resolved_) {
            icon_ = QApplication::style()->standardIcon(which_);
            // A flag of its own, because testing icon_ for null would repeat the search each time
            // the style had nothing to give.
            resolved_ = true;
        }
        return icon_;
    }

    QStyle::StandardPixmap which_;
    QIcon icon_;
    bool resolved_ = false;
};

}  // namespace

// A push button: Enter presses it when focused, as Space does.
class ButtonWidget : public QPushButton {
public:
    explicit ButtonWidget(Button* button) : QPushButton(ContainerOf(button->Parent())) {
        // QPushButton answers Enter only with autoDefault on, and outside a QDialog it is off
        // unless set.
        setAutoDefault(true);
        connect(this, &QPushButton::clicked, this,
                [button] { CallEvent([button] { button->Click(); }); });
    }
};

// A flat button that takes no focus.
class SpeedButtonWidget : public QToolButton {
public:
    explicit SpeedButtonWidget(SpeedButton* button) : QToolButton(ContainerOf(button->Parent())) {
        setFocusPolicy(Qt::NoFocus);
        setAutoRaise(true);
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        connect(this, &QToolButton::clicked, this,
                [button] { CallEvent([button] { button->Click(); }); });
    }
};

}  // namespace qt

Button::Button(Component* parent, const char* name) : Control(parent, name) {
    SetNative(qt::MakeNative(this, new qt::ButtonWidget(this)));
}

std::string Button::Caption() const {
    return toCp1251(qt::WidgetAs<QPushButton>(this)->text());
}

void Button::SetCaption(const std::string& caption) {
    qt::WidgetAs<QPushButton>(this)->setText(toQString(caption));
}

BitBtn::BitBtn(Component* parent, const char* name) : Button(parent, name) {}

void BitBtn::ApplyKind() {
    auto* button = qt::WidgetAs<QPushButton>(this);
    if (kind_ == bkClose) {
        // QIcon takes ownership of the engine.
        button->setIcon(QIcon(new qt::StandardIconEngine(QStyle::SP_DialogCloseButton)));
    } else {
        // A null icon removes the one an earlier kind may have set.
        button->setIcon(QIcon());
    }
}

SpeedButton::SpeedButton(Component* parent, const char* name) : Control(parent, name) {
    SetNative(qt::MakeNative(this, new qt::SpeedButtonWidget(this)));
}

std::string SpeedButton::Caption() const {
    return toCp1251(qt::WidgetAs<QToolButton>(this)->text());
}

void SpeedButton::SetCaption(const std::string& caption) {
    auto* button = qt::WidgetAs<QToolButton>(this);
    button->setText(toQString(caption));
    // The style follows the caption: with text it stands beside the glyph, and an empty caption
    // brings back the bare icon.
    button->setToolButtonStyle(caption.empty() ? Qt::ToolButtonIconOnly
                                               : Qt::ToolButtonTextBesideIcon);
}

void SpeedButton::ApplyGlyph() {
    auto* button = qt::WidgetAs<QToolButton>(this);
    const std::vector<Picture> images = GlyphImages();
    // Without images the old icon must be cleared, and images[0] below must not be reached.
    if (images.empty()) {
        button->setIcon(QIcon());
        return;
    }
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(qt::ToQImage(images[0])), QIcon::Normal);
    // The second image is the disabled look. With a single image Qt derives a greyed one from it.
    if (images.size() >= 2)
        icon.addPixmap(QPixmap::fromImage(qt::ToQImage(images[1])), QIcon::Disabled);
    button->setIcon(icon);
    // Otherwise a glyph larger than the style's default icon size would be drawn scaled down.
    button->setIconSize(QSize(images[0].Width(), images[0].Height()));
}

}  // namespace orv::ui
