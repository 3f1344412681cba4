// The Qt grid: a scroll area that draws what StringGrid::Paint describes, turns Qt's
// mouse, key and focus events into GridRules calls, and holds the in-place QLineEdit.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include "parts.h"
#include "platform/ui/string_grid.h"

namespace orv::ui {
namespace qt {
namespace {

QRect toQRect(const Rect& rect) {
    return QRect(rect.left, rect.top, rect.width, rect.height);
}

// Shift+Tab arrives from Qt as Key_Backtab, and the keypad's Enter is a key of its own beside
// Return. Keys without a name here become Other; a character they carry can still reach the rules
// through CharTyped.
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

// The grid's widget: the rules' view.
class GridWidget : public QAbstractScrollArea, public GridView {
public:
    explicit GridWidget(StringGrid* grid);
    // Second half of the construction, run once the rules are attached; the constructor itself
    // must not call rules().
    void Start();
    void SetBorder(TBorderStyle style);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Qt calls this when a bar moves. No pixels are shifted: the valueChanged handlers tell the
    // rules which column or row comes first, and the cells are drawn anew from Paint.
    void scrollContentsBy(int, int) override {}

private:
    // GridView
    void Invalidate() override;
    void ShowEditor(const Rect& cell, const std::string& text, bool selectAll) override;
    void MoveEditor(const Rect& cell) override;
    void SetEditorText(const std::string& text) override;
    void HideEditor() override;
    void FocusGrid() override;
    void FocusNextControl(bool forward) override;
    void ScrollBarsChanged() override;
    void Clicked() override;

    GridRules& rules() const { return grid_->Rules(); }
    bool HasFocusWithin() const;
    void ClientResized();
    // Ends the edit when the focus left the grid for another control of the window.
    void FocusLeft(Qt::FocusReason reason);

    // Not owned: the grid owns this widget through its native part.
    StringGrid* grid_;
    // A child of the viewport, so its geometry uses the same coordinates as the painted cells, and
    // Qt deletes it with the viewport.
    QLineEdit* editor_;
    bool forwardingKey_ = false;  // a key sent on to the editor may come back to the grid
};

GridWidget::GridWidget(StringGrid* grid)
    : QAbstractScrollArea(qt::ContainerOf(grid->Parent())),
      grid_(grid),
      editor_(new QLineEdit(viewport())) {
    setFocusPolicy(Qt::StrongFocus);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setContextMenuPolicy(Qt::NoContextMenu);  // the form's menu opens instead
        // One unit of a bar is a whole column or row, not a pixel.
        bar->setSingleStep(1);
    }
    // Both bars stay off until ScrollBarsChanged applies what the rules decide; Qt never chooses
    // by itself.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setObjectName(QStringLiteral("InplaceEditor"));
    editor_->setFrame(false);
    editor_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    editor_->setContextMenuPolicy(Qt::NoContextMenu);
    editor_->hide();
}

void GridWidget::Start() {
    // The rules exist from here on.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { rules().SetLeftCol(rules().FixedCols() + value); });
    // The bar counts from the first row that scrolls, so the fixed rows are added: with 1 fixed
    // row, bar value 4 makes row 5 the top one. Columns work alike.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { rules().SetTopRow(rules().FixedRows() + value); });
    // The filter sees the editor's keys before the editor does, which lets the rules take them
    // first.
    editor_->installEventFilter(this);
    // textEdited fires for the user's edits but not for setText, so texts the rules put into the
    // editor do not come back to them as edits.
    connect(editor_, &QLineEdit::textEdited, this,
            [this](const QString& text) { rules().EditorEdited(toCp1251(text)); });
    // Also reports the first client size to the rules, by way of ClientResized.
    SetBorder(bsSingle);
}

void GridWidget::SetBorder(TBorderStyle style) {
    if (style == bsNone) {
        setFrameStyle(QFrame::NoFrame);
    } else {
        setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    }
    // A new frame changes the room inside while the outer size stays, so the rules are told here
    // and not left to wait for a resize.
    ClientResized();
}

// The open editor counts as part of the grid, so moving the focus into it does not make the grid
// look unfocused.
bool GridWidget::HasFocusWithin() const {
    // The form's focused control, whether or not the window system has activated the
    // window yet.
    const QWidget* focused = window()->focusWidget();
    return focused == this || focused == editor_;
}

// Passes the size inside the frame, including the room the scroll bars would take, plus a bar's
// thickness: 200 wide with a frame of 2 gives 196. Passing the viewport's size would feed the bars
// back into the decision whether to show them, since a shown bar shrinks the viewport. A bar that
// appears may trigger resizeEvent, which then reports the same numbers again.
void GridWidget::ClientResized() {
    const int frame = frameWidth();
    rules().SetClientSize(width() - 2 * frame, height() - 2 * frame,
                          style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
}

// ---- what the rules ask ----------------------------------------------------------------

void GridWidget::Invalidate() {
    // Only queues a paint; several calls before the next turn of the event loop end in one
    // paintEvent.
    viewport()->update();
}

// The text and the place are set before the editor appears, so it never shows the previous cell's
// content. It must be visible before it can take the focus.
void GridWidget::ShowEditor(const Rect& cell, const std::string& text, bool selectAll) {
    editor_->setText(toQString(text));
    MoveEditor(cell);
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
    // With everything selected, the next character typed replaces the text; otherwise the caret
    // goes behind the last character and typing adds to it.
    if (selectAll) {
        editor_->selectAll();
    } else {
        editor_->end(false);
    }
}

void GridWidget::MoveEditor(const Rect& cell) {
    editor_->setGeometry(toQRect(cell));
    // Derived from the margin paintEvent uses, so a change to kTextMargin moves the edited and the
    // painted text together.
    editor_->setTextMargins(GridPaint::kTextMargin - 2, GridPaint::kTextMargin - 1, 0, 0);
}

void GridWidget::SetEditorText(const std::string& text) {
    editor_->setText(toQString(text));
}

// When the focus is already elsewhere it stays there. Taking it from the editor raises a FocusOut
// that reaches FocusLeft, which finds the grid focused and so does not report that the focus moved
// away.
void GridWidget::HideEditor() {
    // The grid takes the focus first, so hiding the editor does not pass it on.
    if (window()->focusWidget() == editor_)
        setFocus(Qt::OtherFocusReason);
    editor_->hide();
}

void GridWidget::FocusGrid() {
    setFocus(Qt::MouseFocusReason);
}

void GridWidget::FocusNextControl(bool forward) {
    // Calls the base class directly: the override below refuses to move the focus while goTabs is
    // set, and the rules could then never leave the grid.
    QAbstractScrollArea::focusNextPrevChild(forward);
}

void GridWidget::ScrollBarsChanged() {
    const auto apply = [this](QScrollBar* scrollBar, const GridScrollBar& bar, bool vertical) {
        const auto policy = bar.shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
        // A policy is set only when it differs, which spares the area a new layout on each call.
        if (vertical && verticalScrollBarPolicy() != policy)
            setVerticalScrollBarPolicy(policy);
        if (!vertical && horizontalScrollBarPolicy() != policy)
            setHorizontalScrollBarPolicy(policy);
        // Without the blocker, setRange and setValue would emit valueChanged and call SetTopRow or
        // SetLeftCol from within the rules' own update.
        const QSignalBlocker blocker(scrollBar);
        // The range goes first because setValue limits the value to it: with the maximum still at
        // 0, a value of 4 would end as 0.
        scrollBar->setRange(0, bar.maximum);
        scrollBar->setPageStep(bar.page);
        scrollBar->setValue(bar.value);
    };
    apply(verticalScrollBar(), rules().VerticalBar(), true);
    apply(horizontalScrollBar(), rules().HorizontalBar(), false);
}

void GridWidget::Clicked() {
    // Raised when the rules call for it, not straight from a mouse event.
    CallEvent(grid_->OnClick);
}

// ---- events ------------------------------------------------------------------------

void GridWidget::paintEvent(QPaintEvent*) {
    // Paint describes the whole visible grid, and the parts are drawn in layers: background,
    // fills, texts, then the focus frame. Changing this order would let fills cover texts.
    const GridPaint paint = grid_->Paint(HasFocusWithin());
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), qt::ToQColor(paint.background));
    for (const GridPaint::Fill& fill : paint.fills)
        painter.fillRect(toQRect(fill.rect), qt::ToQColor(fill.color));
    // drawText at a point takes the baseline, not the top of the text. With an ascent of 11, a
    // cell whose top is 20 gets its baseline at 31 plus kTextMargin.
    const int ascent = painter.fontMetrics().ascent();
    for (const GridPaint::Text& text : paint.texts) {
        const QRect cell = toQRect(text.cell);
        painter.save();
        // Keeps a long text from running into the next cell; restore drops the clip again before
        // the next text and the focus frame.
        painter.setClipRect(cell);
        painter.setPen(qt::ToQColor(text.color));
        painter.drawText(QPoint(cell.left() + GridPaint::kTextMargin,
                                cell.top() + GridPaint::kTextMargin + ascent),
                         toQString(text.text));
        painter.restore();
    }
    if (paint.focusFrame) {
        QPen pen(qt::ToQColor(paint.focusColor));
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        // A pen one pixel wide draws the right and bottom lines just outside the given size, so 49
        // by 19 is passed to cover a frame of 50 by 20.
        painter.drawRect(toQRect(*paint.focusFrame).adjusted(0, 0, -1, -1));
    }
}

void GridWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    ClientResized();
}

// A scroll area receives its viewport's mouse events in viewport coordinates, the ones Paint uses
// for its cells, so the position needs no shift for the frame. Other buttons are ignored, which
// hands the event on to the parent.
void GridWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    const QPoint at = event->position().toPoint();
    rules().MousePress({at.x(), at.y()}, HasFocusWithin());
}

void GridWidget::mouseMoveEvent(QMouseEvent* event) {
    // A move has no button of its own, so the held buttons are asked; moves without the left one
    // never reach the rules.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    rules().MouseMove({at.x(), at.y()});
}

void GridWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        rules().MouseRelease();
}

// Qt sends this in place of the second press, so for a double click the rules get MousePress once,
// then DoubleClick, with a MouseRelease after each.
void GridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    rules().DoubleClick({at.x(), at.y()});
}

void GridWidget::keyPressEvent(QKeyEvent* event) {
    if (rules().EditorMode()) {
        // A key for the open editor that reached the grid goes on to the editor; one
        // the editor itself left unhandled ends here.
        if (!forwardingKey_) {
            // A key the editor does not accept climbs through its parents back to this method
            // before sendEvent returns. The flag ends that second visit; without it the key would
            // be sent to the editor again without end.
            forwardingKey_ = true;
            editor_->setFocus(Qt::OtherFocusReason);
            QApplication::sendEvent(editor_, event);
            forwardingKey_ = false;
        }
        return;
    }
    // Commands come before characters: the rules see the key first, and what they decline is
    // offered as typed text.
    if (rules().KeyDown(gridKeyOf(event->key()), modifiersOf(event->modifiers())))
        return;
    const QString text = event->text();
    // Control characters fail isPrint, and Ctrl or Alt combinations are left out as shortcuts: a
    // plain 7 is passed on as "7", Ctrl+7 is not.
    const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typed && rules().CharTyped(toCp1251(text)))
        return;
    // Lets the parent widgets have a key that neither step wanted.
    event->ignore();
}

void GridWidget::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // Paint draws according to the focus, so gaining or losing it needs a repaint.
    viewport()->update();
}

void GridWidget::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    FocusLeft(event->reason());
    viewport()->update();
}

// Called when either the grid or its editor loses the focus. The focus passing between the two, in
// either direction, is no departure.
void GridWidget::FocusLeft(Qt::FocusReason reason) {
    // A context menu or another window taking the focus leaves the editor open.
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return;
    // By the time a FocusOut arrives, Qt already names the new holder here.
    const QWidget* focused = QApplication::focusWidget();
    if (focused != this && focused != editor_)
        rules().FocusMovedAway();
}

// With goTabs, false tells Qt that Tab moved no focus, and the key goes on to the rules. Without
// it, the base class moves the focus on.
bool GridWidget::focusNextPrevChild(bool next) {
    if (rules().Options() & goTabs)
        return false;  // Tab reaches keyPressEvent
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// Focus changes of the editor are only noted and still reach it. Its key presses go to the rules
// first: true means they used the key and the editor never sees it, false lets the editor handle
// it as usual.
bool GridWidget::eventFilter(QObject* watched, QEvent* event) {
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
    // Taken before the editor handles the key. For "1250" with the caret behind "12" and nothing
    // selected, this is position 2, length 4, selected 0.
    const EditorCaret caret{.position = editor_->cursorPosition(),
                            .length = static_cast<int>(editor_->text().size()),
                            .selected = static_cast<int>(editor_->selectedText().size())};
    return rules().EditorKey(gridKeyOf(keyEvent->key()), modifiersOf(keyEvent->modifiers()), caret);
}

}  // namespace qt

// ---- the grid's backend part ---------------------------------------------------------

StringGrid::StringGrid(Component* parent, const char* name) : Control(parent, name) {
    auto* widget = new qt::GridWidget(this);
    SetNative(qt::MakeNative(this, widget));
    Attach(*widget);
    widget->Start();
}

void StringGrid::SetBorderStyle(TBorderStyle style) {
    qt::WidgetAs<qt::GridWidget>(this)->SetBorder(style);
}

// Cells and mouse positions are relative to the viewport; adding this offset turns them into
// coordinates of the widget with its frame.
Point StringGrid::ViewportOrigin() const {
    const QPoint origin = qt::WidgetAs<qt::GridWidget>(this)->viewport()->pos();
    return {origin.x(), origin.y()};
}

}  // namespace orv::ui
