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

}  // namespace

// ---- StringGrid ----------------------------------------------------------------------

StringGrid::StringGrid(QWidget* parent, const char* name)
    : Control(parent, name), editor_(new QLineEdit(viewport())) {
    SetColor(clWindow);
    setFocusPolicy(Qt::StrongFocus);
    SetBorderStyle(bsSingle);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setContextMenuPolicy(Qt::NoContextMenu);  // the form's menu opens instead
        bar->setSingleStep(1);
    }
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { SetLeftCol(cols_.fixed() + value); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { SetTopRow(rows_.fixed() + value); });

    editor_->setObjectName(QStringLiteral("InplaceEditor"));
    editor_->setFrame(false);
    editor_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    editor_->setContextMenuPolicy(Qt::NoContextMenu);
    editor_->hide();
    editor_->installEventFilter(this);
    connect(editor_, &QLineEdit::textEdited, this, [this](const QString& text) {
        cells_[{editCell_.col, editCell_.row}] = toCp1251(text);
    });
    LayoutChanged();
}

void StringGrid::SetColCount(int count) {
    SetCount(cols_, count);
}

void StringGrid::SetRowCount(int count) {
    SetCount(rows_, count);
}

void StringGrid::SetCount(GridAxis& axis, int count) {
    if (!axis.setCount(count))
        return;
    ClampCells();
    LayoutChanged();
}

void StringGrid::SetFixedCols(int count) {
    SetFixed(cols_, count);
}

void StringGrid::SetFixedRows(int count) {
    SetFixed(rows_, count);
}

void StringGrid::SetFixed(GridAxis& axis, int count) {
    if (axis.setFixed(count))
        Initialize();
}

void StringGrid::Initialize() {
    // New fixed counts put the current cell and the view at the first normal cell.
    HideEditor();
    cols_.setFirst(cols_.fixed());
    rows_.setFirst(rows_.fixed());
    current_ = anchor_ = Cell{cols_.fixed(), rows_.fixed()};
    LayoutChanged();
}

void StringGrid::SetDefaultColWidth(int width) {
    SetDefaultExtent(cols_, width);
}

void StringGrid::SetDefaultRowHeight(int height) {
    SetDefaultExtent(rows_, height);
}

void StringGrid::SetDefaultExtent(GridAxis& axis, int extent) {
    axis.setDefaultExtent(extent);
    LayoutChanged();
}

void StringGrid::SetColWidths(int col, int width) {
    SetExtent(cols_, col, width);
}

void StringGrid::SetRowHeights(int row, int height) {
    SetExtent(rows_, row, height);
}

void StringGrid::SetExtent(GridAxis& axis, int index, int extent) {
    axis.setExtent(index, extent);
    LayoutChanged();
}

void StringGrid::SetGridLineWidth(int width) {
    gridLineWidth_ = std::max(width, 0);
    LayoutChanged();
}

void StringGrid::SetOptions(TGridOptions options) {
    options_ = options;
    if (!(options_ & goEditing))
        HideEditor();
    if (!(options_ & goRangeSelect))
        anchor_ = current_;
    LayoutChanged();
}

void StringGrid::SetFixedColor(TColor color) {
    fixedColor_ = color;
    viewport()->update();
}

void StringGrid::SetScrollBars(TScrollStyle style) {
    scrollBars_ = style;
    LayoutChanged();
}

void StringGrid::SetBorderStyle(TBorderStyle style) {
    if (style == bsNone) {
        setFrameStyle(QFrame::NoFrame);
    } else {
        setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    }
    LayoutChanged();
}

std::string StringGrid::Cells(int col, int row) const {
    const auto found = cells_.find({col, row});
    return found == cells_.end() ? std::string() : found->second;
}

void StringGrid::SetCells(int col, int row, const std::string& text) {
    cells_[{col, row}] = text;
    // An open editor shows what the cell now holds.
    if (editing_ && editCell_ == Cell{col, row})
        editor_->setText(toQString(text));
    viewport()->update(CellRect(col, row));
}

void StringGrid::SetCol(int col) {
    cols_.checkNormal(col);
    if (col != current_.col)
        MoveCurrent({col, current_.row}, true, editing_);
}

void StringGrid::SetRow(int row) {
    rows_.checkNormal(row);
    if (row != current_.row)
        MoveCurrent({current_.col, row}, true, editing_);
}

void StringGrid::SetLeftCol(int col) {
    Scroll(cols_, col, ViewSize().width());
}

void StringGrid::SetTopRow(int row) {
    Scroll(rows_, row, ViewSize().height());
}

void StringGrid::Scroll(GridAxis& axis, int first, int view) {
    first = axis.clampFirst(first, view);
    if (first == axis.first())
        return;
    axis.setFirst(first);
    UpdateScrollBars();
    PlaceEditor();
    viewport()->update();
}

void StringGrid::SetEditorMode(bool editing) {
    if (editing) {
        ShowEditor(EditStart::SelectAll);
    } else {
        HideEditor();
    }
}

QRect StringGrid::CellRect(int col, int row) const {
    const int x = cols_.start(col);
    const int y = rows_.start(row);
    if (x < 0 || y < 0)
        return {};
    return QRect(x, y, cols_.extent(col), rows_.extent(row));
}

bool StringGrid::MouseToCell(QPoint position, int& col, int& row) const {
    col = cols_.hit(position.x());
    row = rows_.hit(position.y());
    return col >= 0 && row >= 0;
}

bool StringGrid::InSelection(Cell cell) const {
    return cell.col >= std::min(anchor_.col, current_.col) &&
           cell.col <= std::max(anchor_.col, current_.col) &&
           cell.row >= std::min(anchor_.row, current_.row) &&
           cell.row <= std::max(anchor_.row, current_.row);
}

bool StringGrid::HasFocusWithin() const {
    // The form's focused control, whether or not the window system has activated the
    // window yet.
    const QWidget* focused = window()->focusWidget();
    return focused == this || focused == editor_;
}

QSize StringGrid::ViewSize() const {
    const int frame = frameWidth();
    int width = this->width() - 2 * frame;
    int height = this->height() - 2 * frame;
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width -= bar;
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        height -= bar;
    return {std::max(width, 0), std::max(height, 0)};
}

void StringGrid::LayoutChanged() {
    const bool vertLines = (options_ & (goFixedVertLine | goVertLine)) != 0;
    const bool horzLines = (options_ & (goFixedHorzLine | goHorzLine)) != 0;
    cols_.setLineWidth(vertLines ? gridLineWidth_ : 0);
    rows_.setLineWidth(horzLines ? gridLineWidth_ : 0);
    UpdateScrollBars();
    PlaceEditor();
    viewport()->update();
}

void StringGrid::UpdateScrollBars() {
    const int frame = frameWidth();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int width = std::max(this->width() - 2 * frame, 0);
    const int height = std::max(this->height() - 2 * frame, 0);
    const bool mayV = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
    const bool mayH = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
    // A bar is needed when the cells cannot all be shown; one bar may call for the other.
    bool needV = mayV && rows_.maxFirst(height) > rows_.fixed();
    const bool needH = mayH && cols_.maxFirst(width - (needV ? bar : 0)) > cols_.fixed();
    if (needH && !needV)
        needV = mayV && rows_.maxFirst(height - bar) > rows_.fixed();
    const auto policy = [](bool on) { return on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff; };
    if (verticalScrollBarPolicy() != policy(needV))
        setVerticalScrollBarPolicy(policy(needV));
    if (horizontalScrollBarPolicy() != policy(needH))
        setHorizontalScrollBarPolicy(policy(needH));

    const QSize view = ViewSize();
    cols_.setFirst(cols_.clampFirst(cols_.first(), view.width()));
    rows_.setFirst(rows_.clampFirst(rows_.first(), view.height()));
    const auto setBar = [](QScrollBar* scrollBar, const GridAxis& axis, int viewExtent) {
        const QSignalBlocker blocker(scrollBar);
        scrollBar->setRange(0, axis.maxFirst(viewExtent) - axis.fixed());
        scrollBar->setPageStep(std::max(1, axis.lastFullyVisible(viewExtent) - axis.first() + 1));
        scrollBar->setValue(axis.first() - axis.fixed());
    };
    setBar(horizontalScrollBar(), cols_, view.width());
    setBar(verticalScrollBar(), rows_, view.height());
}

void StringGrid::ClampCells() {
    const auto clampCell = [this](Cell cell) {
        return Cell{std::clamp(cell.col, cols_.fixed(), ColCount() - 1),
                    std::clamp(cell.row, rows_.fixed(), RowCount() - 1)};
    };
    current_ = clampCell(current_);
    anchor_ = clampCell(anchor_);
    if (editing_ && !(editCell_ == current_))
        HideEditor();
}

void StringGrid::EnsureVisible(Cell cell) {
    const QSize view = ViewSize();
    SetLeftCol(cols_.firstShowing(cell.col, view.width()));
    SetTopRow(rows_.firstShowing(cell.row, view.height()));
}

void StringGrid::MoveCurrent(Cell cell, bool moveAnchor, bool keepEditing) {
    HideEditor();
    current_ = cell;
    if (moveAnchor || !(options_ & goRangeSelect))
        anchor_ = cell;
    EnsureVisible(cell);
    if (keepEditing)
        ShowEditor(EditStart::SelectAll);
    viewport()->update();
}

bool StringGrid::MoveByKey(int key, Qt::KeyboardModifiers modifiers, bool keepEditing) {
    const bool control = modifiers & Qt::ControlModifier;
    const int lastCol = ColCount() - 1;
    const int lastRow = RowCount() - 1;
    const int page = std::max(1, rows_.lastFullyVisible(ViewSize().height()) - rows_.first() + 1);
    Cell target = current_;
    switch (key) {
        case Qt::Key_Up:
            --target.row;
            break;
        case Qt::Key_Down:
            ++target.row;
            break;
        case Qt::Key_Left:
            --target.col;
            break;
        case Qt::Key_Right:
            ++target.col;
            break;
        case Qt::Key_PageUp:
            target.row -= page;
            break;
        case Qt::Key_PageDown:
            target.row += page;
            break;
        case Qt::Key_Home:
            target.col = cols_.fixed();
            if (control)
                target.row = rows_.fixed();
            break;
        case Qt::Key_End:
            target.col = lastCol;
            if (control)
                target.row = lastRow;
            break;
        case Qt::Key_Tab:
            if (++target.col > lastCol) {
                target.col = cols_.fixed();
                if (++target.row > lastRow)
                    target.row = rows_.fixed();
            }
            break;
        case Qt::Key_Backtab:
            if (--target.col < cols_.fixed()) {
                target.col = lastCol;
                if (--target.row < rows_.fixed())
                    target.row = lastRow;
            }
            break;
        default:
            return false;
    }
    target.col = std::clamp(target.col, cols_.fixed(), lastCol);
    target.row = std::clamp(target.row, rows_.fixed(), lastRow);
    if (target == current_)
        return true;
    const bool extend = (modifiers & Qt::ShiftModifier) && key != Qt::Key_Backtab;
    MoveCurrent(target, !extend, keepEditing);
    CallEvent(OnClick);
    return true;
}

void StringGrid::ShowEditor(EditStart start) {
    if (!(options_ & goEditing) || IsFixed(current_))
        return;
    editCell_ = current_;
    textBeforeEdit_ = Cells(current_.col, current_.row);
    editor_->setText(toQString(textBeforeEdit_));
    editing_ = true;
    PlaceEditor();
    if (!editing_)
        return;
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
    if (start == EditStart::SelectAll) {
        editor_->selectAll();
    } else {
        editor_->end(false);
    }
    viewport()->update();
}

void StringGrid::ShowEditorWith(const QString& text) {
    ShowEditor(EditStart::CaretAtEnd);
    if (!editing_)
        return;
    editor_->setText(text);
    cells_[{editCell_.col, editCell_.row}] = toCp1251(text);
}

void StringGrid::HideEditor() {
    if (!editing_)
        return;
    editing_ = false;
    // The grid takes the focus first, so hiding the editor does not pass it on.
    if (window()->focusWidget() == editor_)
        setFocus(Qt::OtherFocusReason);
    editor_->hide();
    viewport()->update();
}

void StringGrid::PlaceEditor() {
    if (!editing_)
        return;
    const QRect rect = CellRect(editCell_.col, editCell_.row);
    if (rect.isEmpty()) {
        HideEditor();
        return;
    }
    editor_->setGeometry(rect);
    editor_->setTextMargins(kTextMargin - 2, kTextMargin - 1, 0, 0);
}

// ---- painting ----------------------------------------------------------------------

void StringGrid::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QRect view = viewport()->rect();
    painter.fillRect(view, Color().toQColor());
    const bool focused = HasFocusWithin();
    const QColor black = clBlack.toQColor();
    const QColor gridColor = (Color() == clSilver ? clGray : clSilver).toQColor();
    for (int row : rows_.visible(view.height())) {
        for (int col : cols_.visible(view.width())) {
            const Cell cell{col, row};
            const QRect rect = CellRect(col, row);
            DrawCell(painter, cell, rect, focused);
            // The lines right of and below the cell, the corner included.
            const bool fixed = IsFixed(cell);
            if (cols_.lineWidth() > 0) {
                const bool drawn = options_ & (fixed ? goFixedVertLine : goVertLine);
                painter.fillRect(rect.right() + 1, rect.top(), cols_.lineWidth(),
                                 rect.height() + rows_.lineWidth(),
                                 drawn ? (fixed ? black : gridColor)
                                       : (fixed ? fixedColor_ : Color()).toQColor());
            }
            if (rows_.lineWidth() > 0) {
                const bool drawn = options_ & (fixed ? goFixedHorzLine : goHorzLine);
                painter.fillRect(rect.left(), rect.bottom() + 1, rect.width() + cols_.lineWidth(),
                                 rows_.lineWidth(),
                                 drawn ? (fixed ? black : gridColor)
                                       : (fixed ? fixedColor_ : Color()).toQColor());
            }
        }
    }
}

void StringGrid::DrawCell(QPainter& painter, Cell cell, const QRect& rect, bool focused) const {
    const bool fixed = IsFixed(cell);
    const bool current = cell == current_;
    const bool focusedCell = current && focused;
    const bool highlighted = !fixed && InSelection(cell) && !focusedCell;
    QColor background = (fixed ? fixedColor_ : Color()).toQColor();
    QColor text = palette().color(QPalette::Active, QPalette::Text);
    if (highlighted) {
        background = clHighlight.toQColor();
        text = clHighlightText.toQColor();
    }
    painter.fillRect(rect, background);
    if (fixed && (options_ & (goFixedVertLine | goFixedHorzLine))) {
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
    if (focusedCell && !editing_) {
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
    UpdateScrollBars();
    PlaceEditor();
}

void StringGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    const bool hadFocus = HasFocusWithin();
    Cell hit{};
    const bool onCell = MouseToCell(event->position().toPoint(), hit.col, hit.row);
    if (!onCell || IsFixed(hit)) {
        // A header or the empty room is never edited: the edit ends, the current cell stays.
        HideEditor();
        setFocus(Qt::MouseFocusReason);
        return;
    }
    if (hit == current_ && (options_ & goEditing) && hadFocus) {
        if (!editing_)
            ShowEditor(EditStart::CaretAtEnd);
        return;
    }
    HideEditor();
    setFocus(Qt::MouseFocusReason);
    selecting_ = true;
    MoveCurrent(hit, true, false);
}

void StringGrid::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_ || !(event->buttons() & Qt::LeftButton))
        return;
    Cell hit{};
    if (!MouseToCell(event->position().toPoint(), hit.col, hit.row) || IsFixed(hit))
        return;
    if (options_ & goRangeSelect) {
        anchor_ = hit;  // the selection grows from the pressed cell, which stays current
        viewport()->update();
    } else if (!(hit == current_)) {
        MoveCurrent(hit, true, false);
    }
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !selecting_)
        return;
    selecting_ = false;
    CallEvent(OnClick);
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click of the pair was the click; the second one only opens the editor.
    Cell hit{};
    if (event->button() == Qt::LeftButton &&
        MouseToCell(event->position().toPoint(), hit.col, hit.row) && hit == current_ &&
        !editing_) {
        ShowEditor(EditStart::CaretAtEnd);
    }
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
    if (editing_) {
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
    const int key = event->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // Only reached with goTabs (see focusNextPrevChild).
        MoveByKey(key, event->modifiers(), false);
        return;
    }
    if (MoveByKey(key, event->modifiers(), false))
        return;
    if (options_ & goEditing) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) {
            ShowEditor(key == Qt::Key_F2 ? EditStart::CaretAtEnd : EditStart::SelectAll);
            return;
        }
        const QString text = event->text();
        const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (typed) {
            ShowEditorWith(text);
            return;
        }
    }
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
    // Another control of the window took the focus: the edit ends, as the original's did
    // on exit. A context menu or another window taking it leaves the editor open.
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return;
    const QWidget* focused = QApplication::focusWidget();
    if (focused != this && focused != editor_)
        HideEditor();
}

bool StringGrid::focusNextPrevChild(bool next) {
    if (options_ & goTabs)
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
    const int key = keyEvent->key();
    const int length = static_cast<int>(editor_->text().size());
    const bool allSelected = editor_->selectedText().size() == length && length > 0;
    const bool noSelection = !editor_->hasSelectedText();
    switch (key) {
        case Qt::Key_Escape:
            SetCells(editCell_.col, editCell_.row, textBeforeEdit_);
            HideEditor();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            HideEditor();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            MoveByKey(key, keyEvent->modifiers(), true);
            return true;
        case Qt::Key_Left:
            if (allSelected || (noSelection && editor_->cursorPosition() == 0)) {
                MoveByKey(key, keyEvent->modifiers(), true);
                return true;
            }
            return false;
        case Qt::Key_Right:
            if (allSelected || (noSelection && editor_->cursorPosition() == length)) {
                MoveByKey(key, keyEvent->modifiers(), true);
                return true;
            }
            return false;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (!(options_ & goTabs)) {
                // The focus moves on from the grid, not from its editor, which ends.
                HideEditor();
                focusNextPrevChild(key == Qt::Key_Tab &&
                                   !(keyEvent->modifiers() & Qt::ShiftModifier));
                return true;
            }
            MoveByKey(key, keyEvent->modifiers(), true);
            return true;
        default:
            return false;
    }
}

}  // namespace orv::ui
