#include "buttons.h"

#include <algorithm>

#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include "actions.h"
#include "form.h"

namespace orv::ui {
namespace {

// A button bound to an action shows the action's caption and hint, now and on change.
template <class ButtonType>
void followAction(ButtonType* button, Action* action) {
    if (action == nullptr)
        return;
    auto follow = [button, action] {
        button->SetCaption(action->Caption());
        button->SetHint(action->Hint());
    };
    follow();
    QObject::connect(action, &Action::Changed, button, follow);
}

// A press runs the button's own handler, or else its action.
void clickOrExecute(const NotifyEvent& onClick, Action* action) {
    if (onClick) {
        onClick();
    } else if (action != nullptr) {
        action->Execute();
    }
}

// A standard icon of the style, looked up when first drawn or measured: the style
// searches the desktop's icon themes for it, which costs more than making the window.
class StandardIconEngine : public QIconEngine {
public:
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
    QIconEngine* clone() const override { return new StandardIconEngine(*this); }

private:
    const QIcon& icon() {
        if (!resolved_) {
            icon_ = QApplication::style()->standardIcon(which_);
            resolved_ = true;
        }
        return icon_;
    }

    QStyle::StandardPixmap which_;
    QIcon icon_;
    bool resolved_ = false;
};

QImage withTransparentCorner(const QImage& glyph) {
    if (glyph.isNull() || glyph.hasAlphaChannel())
        return glyph;
    QImage result = glyph.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = result.pixel(0, result.height() - 1);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if (line[x] == transparent)
                line[x] = 0;
        }
    }
    return result;
}

}  // namespace

Button::Button(QWidget* parent, const char* name) : Control(parent, name) {
    // Enter presses a focused button, as Space does.
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, [this] { CallEvent([this] { Click(); }); });
}

std::string Button::Caption() const {
    return toCp1251(text());
}

void Button::SetCaption(const std::string& caption) {
    setText(toQString(caption));
}

void Button::SetAction(Action* action) {
    action_ = action;
    followAction(this, action);
}

void Button::Click() {
    clickOrExecute(OnClick, action_);
}

BitBtn::BitBtn(QWidget* parent, const char* name) : Button(parent, name) {}

void BitBtn::SetKind(TBitBtnKind kind) {
    kind_ = kind;
    if (kind_ == bkClose) {
        setIcon(QIcon(new StandardIconEngine(QStyle::SP_DialogCloseButton)));
        if (text().isEmpty())
            setText(QStringLiteral("&Close"));
    } else {
        setIcon(QIcon());
    }
}

void BitBtn::Click() {
    if (kind_ == bkClose) {
        if (auto* form = qobject_cast<Form*>(window())) {
            form->Close();
            return;
        }
    }
    Button::Click();
}

SpeedButton::SpeedButton(QWidget* parent, const char* name) : Control(parent, name) {
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(this, &QToolButton::clicked, this, [this] { CallEvent([this] { Click(); }); });
}

std::string SpeedButton::Caption() const {
    return toCp1251(text());
}

void SpeedButton::SetCaption(const std::string& caption) {
    setText(toQString(caption));
    setToolButtonStyle(caption.empty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

void SpeedButton::SetGlyph(const QImage& glyph) {
    glyph_ = withTransparentCorner(glyph);
    UpdateIcon();
}

void SpeedButton::SetNumGlyphs(int count) {
    numGlyphs_ = std::clamp(count, 1, 4);
    UpdateIcon();
}

void SpeedButton::SetAction(Action* action) {
    action_ = action;
    followAction(this, action);
}

void SpeedButton::Click() {
    clickOrExecute(OnClick, action_);
}

void SpeedButton::UpdateIcon() {
    if (glyph_.isNull()) {
        setIcon(QIcon());
        return;
    }
    const int width = glyph_.width() / numGlyphs_;
    auto image = [&](int index) {
        return QPixmap::fromImage(glyph_.copy(index * width, 0, width, glyph_.height()));
    };
    QIcon icon;
    icon.addPixmap(image(0), QIcon::Normal);
    if (numGlyphs_ >= 2)
        icon.addPixmap(image(1), QIcon::Disabled);
    setIcon(icon);
    setIconSize(QSize(width, glyph_.height()));
}

}  // namespace orv::ui
