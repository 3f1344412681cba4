#include "string_grid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace orv::ui {
namespace {

constexpr int kTextMargin = 2;  // text starts 2 pixels right of and below the cell's corner

QRect toQRect(const Rect& rect) {
    return QRect(rect.left, rect.top, rect.width, rect.height);
}

GridKey gridKeyOf(int key) {
    switch (key) {
        case Qt::Key_Up:
            return GridKey::Up;
        case Qt::Key_Down:
            return GridKey::Down;
        case Qt::Key_Left:
            return GridKey::Left;
        case Qt::Key_Right:
            return GridKey::Right;
        case Qt::Key_PageUp:
            return GridKey::PageUp;
        case Qt::Key_PageDown:
            return GridKey::PageDown;
        case Qt::Key_Home:
            return GridKey::Home;
        case Qt::Key_End:
            return GridKey::End;
        case Qt::Key_Tab:
            return GridKey::Tab;
        case Qt::Key_Backtab:
            return GridKey::Backtab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return GridKey::Enter;
        case Qt::Key_Escape:
            return GridKey::Escape;
        case Qt::Key_F2:
            return GridKey::F2;
        default:
            return GridKey::Other;
    }
}

KeyModifiers modifiersOf(Qt::KeyboardModifiers modifiers) {
    return {.shift = (modifiers & Qt::ShiftModifier) != 0,
            .control = (modifiers & Qt::ControlModifier) != 0,
            .alt = (modifiers & Qt::AltModifier) != 0};
}

}  // namespace

StringGrid::StringGrid(QWidget* parent, const char* name)
    : Control(parent, name), editor_(new QLineEdit(viewport())), rules_(*this) {
    SetColor(clWindow);
    setFocusPolicy(Qt::StrongFocus);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setContextMenuPolicy(Qt::NoContextMenu);  // the form's menu opens instead
        bar->setSingleStep(1);
    }
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { rules_.SetLeftCol(rules_.FixedCols() + value); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { rules_.SetTopRow(rules_.FixedRows() + value); });

    editor_->setObjectName(QStringLiteral("InplaceEditor"));
    editor_->setFrame(false);
    editor_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    editor_->setContextMenuPolicy(Qt::NoContextMenu);
    editor_->hide();
    editor_->installEventFilter(this);
    connect(editor_, &QLineEdit::textEdited, this,
            [this](const QString& text) { rules_.EditorEdited(toCp1251(text)); });
    SetBorderStyle(bsSingle);
}

void StringGrid::SetFixedColor(TColor color) {
    fixedColor_ = color;
    viewport()->update();
}

void StringGrid::SetBorderStyle(TBorderStyle style) {
    if (style == bsNone) {
        setFrameStyle(QFrame::NoFrame);
    } else {
        setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    }
    ClientResized();
}

QRect StringGrid::CellRect(int col, int row) const {
    return toQRect(rules_.CellRect(col, row));
}

bool StringGrid::MouseToCell(QPoint position, int& col, int& row) const {
    return rules_.MouseToCell({position.x(), position.y()}, col, row);
}

bool StringGrid::HasFocusWithin() const {
    // The form's focused control, whether or not the window system has activated the
    // window yet.
    const QWidget* focused = window()->focusWidget();
    return focused == this || focused == editor_;
}

void StringGrid::ClientResized() {
    const int frame = frameWidth();
    rules_.SetClientSize(width() - 2 * frame, height() - 2 * frame,
                         style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
}

// ---- what the rules ask ----------------------------------------------------------------

void StringGrid::Invalidate() {
    viewport()->update();
}

void StringGrid::ShowEditor(const Rect& cell, const std::string& text, bool selectAll) {
    editor_->setText(toQString(text));
    MoveEditor(cell);
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
    if (selectAll) {
        editor_->selectAll();
    } else {
        editor_->end(false);
    }
}

void StringGrid::MoveEditor(const Rect& cell) {
    editor_->setGeometry(toQRect(cell));
    editor_->setTextMargins(kTextMargin - 2, kTextMargin - 1, 0, 0);
}

void StringGrid::SetEditorText(const std::string& text) {
    editor_->setText(toQString(text));
}

void StringGrid::HideEditor() {
    // The grid takes the focus first, so hiding the editor does not pass it on.
    if (window()->focusWidget() == editor_)
        setFocus(Qt::OtherFocusReason);
    editor_->hide();
}

void StringGrid::FocusGrid() {
    setFocus(Qt::MouseFocusReason);
}

void StringGrid::FocusNextControl(bool forward) {
    QAbstractScrollArea::focusNextPrevChild(forward);
}

void StringGrid::ScrollBarsChanged() {
    const auto apply = [this](QScrollBar* scrollBar, const GridScrollBar& bar, bool vertical) {
        const auto policy = bar.shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
        if (vertical && verticalScrollBarPolicy() != policy)
            setVerticalScrollBarPolicy(policy);
        if (!vertical && horizontalScrollBarPolicy() != policy)
            setHorizontalScrollBarPolicy(policy);
        const QSignalBlocker blocker(scrollBar);
        scrollBar->setRange(0, bar.maximum);
        scrollBar->setPageStep(bar.page);
        scrollBar->setValue(bar.value);
    };
    apply(verticalScrollBar(), rules_.VerticalBar(), true);
    apply(horizontalScrollBar(), rules_.HorizontalBar(), false);
}

void StringGrid::Clicked() {
    CallEvent(OnClick);
}

// ---- painting ----------------------------------------------------------------------

void StringGrid::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QRect view = viewport()->rect();
    painter.fillRect(view, Color().toQColor());
    const bool focused = HasFocusWithin();
    const TGridOptions options = rules_.Options();
    const int vertLine = rules_.VertLineWidth();
    const int horzLine = rules_.HorzLineWidth();
    const QColor black = clBlack.toQColor();
    const QColor gridColor = (Color() == clSilver ? clGray : clSilver).toQColor();
    for (int row : rules_.VisibleRows()) {
        for (int col : rules_.VisibleCols()) {
            const GridCell cell{col, row};
            const QRect rect = CellRect(col, row);
            DrawCell(painter, cell, rect, focused);
            // The lines right of and below the cell, the corner included.
            const bool fixed = rules_.IsFixed(cell);
            if (vertLine > 0) {
                const bool drawn = options & (fixed ? goFixedVertLine : goVertLine);
                painter.fillRect(rect.right() + 1, rect.top(), vertLine, rect.height() + horzLine,
                                 drawn ? (fixed ? black : gridColor)
                                       : (fixed ? fixedColor_ : Color()).toQColor());
            }
            if (horzLine > 0) {
                const bool drawn = options & (fixed ? goFixedHorzLine : goHorzLine);
                painter.fillRect(rect.left(), rect.bottom() + 1, rect.width() + vertLine, horzLine,
                                 drawn ? (fixed ? black : gridColor)
                                       : (fixed ? fixedColor_ : Color()).toQColor());
            }
        }
    }
}

void StringGrid::DrawCell(QPainter& painter, GridCell cell, const QRect& rect, bool focused) const {
    const bool fixed = rules_.IsFixed(cell);
    const bool focusedCell = cell == rules_.Current() && focused;
    const bool highlighted = !fixed && rules_.InSelection(cell) && !focusedCell;
    QColor background = (fixed ? fixedColor_ : Color()).toQColor();
    QColor text = palette().color(QPalette::Active, QPalette::Text);
    if (highlighted) {
        background = clHighlight.toQColor();
        text = clHighlightText.toQColor();
    }
    painter.fillRect(rect, background);
    if (fixed && (rules_.Options() & (goFixedVertLine | goFixedHorzLine))) {
        // Fixed cells look raised: light top and left, shadow bottom and right.
        const QColor light = clBtnHighlight.toQColor();
        const QColor shadow = clBtnShadow.toQColor();
        painter.fillRect(rect.left(), rect.top(), rect.width(), 1, light);
        painter.fillRect(rect.left(), rect.top(), 1, rect.height(), light);
        painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, shadow);
        painter.fillRect(rect.right(), rect.top(), 1, rect.height(), shadow);
    }
    const std::string content = Cells(cell.col, cell.row);
    if (!content.empty()) {
        painter.save();
        painter.setClipRect(rect);
        painter.setPen(text);
        painter.drawText(QPoint(rect.left() + kTextMargin,
                                rect.top() + kTextMargin + painter.fontMetrics().ascent()),
                         toQString(content));
        painter.restore();
    }
    if (focusedCell && !rules_.EditorMode()) {
        painter.save();
        QPen pen(text);
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.restore();
    }
}

// ---- events ------------------------------------------------------------------------

void StringGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    ClientResized();
}

void StringGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    const QPoint at = event->position().toPoint();
    rules_.MousePress({at.x(), at.y()}, HasFocusWithin());
}

void StringGrid::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    rules_.MouseMove({at.x(), at.y()});
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        rules_.MouseRelease();
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    rules_.DoubleClick({at.x(), at.y()});
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
    if (rules_.EditorMode()) {
        // A key for the open editor that reached the grid goes on to the editor; one
        // the editor itself left unhandled ends here.
        if (!forwardingKey_) {
            forwardingKey_ = true;
            editor_->setFocus(Qt::OtherFocusReason);
            QApplication::sendEvent(editor_, event);
            forwardingKey_ = false;
        }
        return;
    }
    if (rules_.KeyDown(gridKeyOf(event->key()), modifiersOf(event->modifiers())))
        return;
    const QString text = event->text();
    const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typed && rules_.CharTyped(toCp1251(text)))
        return;
    event->ignore();
}

void StringGrid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void StringGrid::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    FocusLeft(event->reason());
    viewport()->update();
}

void StringGrid::FocusLeft(Qt::FocusReason reason) {
    // A context menu or another window taking the focus leaves the editor open.
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return;
    const QWidget* focused = QApplication::focusWidget();
    if (focused != this && focused != editor_)
        rules_.FocusMovedAway();
}

bool StringGrid::focusNextPrevChild(bool next) {
    if (rules_.Options() & goTabs)
        return false;  // Tab reaches keyPressEvent
    return QAbstractScrollArea::focusNextPrevChild(next);
}

bool StringGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        if (event->type() == QEvent::FocusOut)
            FocusLeft(static_cast<QFocusEvent*>(event)->reason());
        viewport()->update();
    }
    if (watched != editor_ || event->type() != QEvent::KeyPress) {
        return QAbstractScrollArea::eventFilter(watched, event);
    }
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const EditorCaret caret{.position = editor_->cursorPosition(),
                            .length = static_cast<int>(editor_->text().size()),
                            .selected = static_cast<int>(editor_->selectedText().size())};
    return rules_.EditorKey(gridKeyOf(keyEvent->key()), modifiersOf(keyEvent->modifiers()), caret);
}

}  // namespace orv::ui
