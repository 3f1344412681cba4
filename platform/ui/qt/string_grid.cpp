#include "platform/ui/string_grid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <map>

#include "parts.h"
#include "platform/ui/grid_axis.h"

namespace orv::ui {
namespace qt {
namespace {

constexpr int kTextMargin = 2;  // text starts 2 pixels right of and below the cell's corner

}  // namespace

// The grid's widget: its state, its drawing and its events.
class GridWidget : public QAbstractScrollArea {
public:
    explicit GridWidget(StringGrid* grid);

    int ColCount() const { return cols_.count(); }
    void SetColCount(int count);  // below 1 becomes 1
    int RowCount() const { return rows_.count(); }
    void SetRowCount(int count);  // below 1 becomes 1
    // Setting a fixed count makes the first normal cell current (no OnClick).
    int FixedCols() const { return cols_.fixed(); }
    void SetFixedCols(int count);  // throws unless below ColCount
    int FixedRows() const { return rows_.fixed(); }
    void SetFixedRows(int count);  // throws unless below RowCount

    // Setting a default size gives every column (row) that size.
    int DefaultColWidth() const { return cols_.defaultExtent(); }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return rows_.defaultExtent(); }
    void SetDefaultRowHeight(int height);
    int ColWidths(int col) const { return cols_.extent(col); }
    void SetColWidths(int col, int width);  // throws on an index out of range
    int RowHeights(int row) const { return rows_.extent(row); }
    void SetRowHeights(int row, int height);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int width);

    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions options);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor color);
    void SetScrollBars(TScrollStyle style);
    void SetBorderStyle(TBorderStyle style);  // bsNone or bsSingle (2-pixel sunken edge)

    // Texts are Windows-1251.
    std::string Cells(int col, int row) const;
    void SetCells(int col, int row, const std::string& text);

    // The current cell; setting it fires no OnClick. Throws on a fixed or missing cell.
    int Col() const { return current_.col; }
    void SetCol(int col);
    int Row() const { return current_.row; }
    void SetRow(int row);
    // First scrolled column and row shown.
    int LeftCol() const { return cols_.first(); }
    void SetLeftCol(int col);
    int TopRow() const { return rows_.first(); }
    void SetTopRow(int row);

    bool EditorMode() const { return editing_; }
    void SetEditorMode(bool editing);

    // A cell's rectangle in viewport pixels; empty when the cell is scrolled away.
    QRect CellRect(int col, int row) const;
    // The cell at a viewport position; false when there is none.
    bool MouseToCell(QPoint position, int& col, int& row) const;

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
    void scrollContentsBy(int, int) override {}

private:
    TColor Color() const { return grid_->Color(); }

    struct Cell {
        int col;
        int row;
        friend bool operator==(Cell, Cell) = default;
    };
    enum class EditStart { CaretAtEnd, SelectAll };

    bool IsFixed(Cell cell) const { return cell.col < cols_.fixed() || cell.row < rows_.fixed(); }
    bool InSelection(Cell cell) const;
    bool HasFocusWithin() const;
    QSize ViewSize() const;
    void Initialize();
    // What the column and the row setters share.
    void SetCount(GridAxis& axis, int count);
    void SetFixed(GridAxis& axis, int count);
    void SetDefaultExtent(GridAxis& axis, int extent);
    void SetExtent(GridAxis& axis, int index, int extent);
    void Scroll(GridAxis& axis, int first, int view);
    void LayoutChanged();
    void UpdateScrollBars();
    void ClampCells();
    void EnsureVisible(Cell cell);
    void MoveCurrent(Cell cell, bool moveAnchor, bool keepEditing);
    bool MoveByKey(int key, Qt::KeyboardModifiers modifiers, bool keepEditing);
    // Ends the edit when the focus left the grid for another control of the window.
    void FocusLeft(Qt::FocusReason reason);
    void ShowEditor(EditStart start);
    void ShowEditorWith(const QString& text);
    void HideEditor();
    void PlaceEditor();
    void DrawCell(QPainter& painter, Cell cell, const QRect& rect, bool focused) const;

    StringGrid* grid_;
    GridAxis cols_{"column", 5, 64, 1};
    GridAxis rows_{"row", 5, 24, 1};
    std::map<std::pair<int, int>, std::string> cells_;
    TGridOptions options_ = kDefaultGridOptions;
    int gridLineWidth_ = 1;
    TColor fixedColor_ = clBtnFace;
    TScrollStyle scrollBars_ = ssBoth;
    Cell current_{1, 1};
    Cell anchor_{1, 1};
    bool selecting_ = false;  // a mouse press on a cell awaits its release

    QLineEdit* editor_;
    bool editing_ = false;
    bool forwardingKey_ = false;  // a key sent on to the editor may come back to the grid
    Cell editCell_{0, 0};
    std::string textBeforeEdit_;
};

GridWidget::GridWidget(StringGrid* grid)
    : QAbstractScrollArea(ContainerOf(grid->Parent())),
      grid_(grid),
      editor_(new QLineEdit(viewport())) {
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

void GridWidget::SetColCount(int count) {
    SetCount(cols_, count);
}

void GridWidget::SetRowCount(int count) {
    SetCount(rows_, count);
}

void GridWidget::SetCount(GridAxis& axis, int count) {
    if (!axis.setCount(count))
        return;
    ClampCells();
    LayoutChanged();
}

void GridWidget::SetFixedCols(int count) {
    SetFixed(cols_, count);
}

void GridWidget::SetFixedRows(int count) {
    SetFixed(rows_, count);
}

void GridWidget::SetFixed(GridAxis& axis, int count) {
    if (axis.setFixed(count))
        Initialize();
}

void GridWidget::Initialize() {
    // New fixed counts put the current cell and the view at the first normal cell.
    HideEditor();
    cols_.setFirst(cols_.fixed());
    rows_.setFirst(rows_.fixed());
    current_ = anchor_ = Cell{cols_.fixed(), rows_.fixed()};
    LayoutChanged();
}

void GridWidget::SetDefaultColWidth(int width) {
    SetDefaultExtent(cols_, width);
}

void GridWidget::SetDefaultRowHeight(int height) {
    SetDefaultExtent(rows_, height);
}

void GridWidget::SetDefaultExtent(GridAxis& axis, int extent) {
    axis.setDefaultExtent(extent);
    LayoutChanged();
}

void GridWidget::SetColWidths(int col, int width) {
    SetExtent(cols_, col, width);
}

void GridWidget::SetRowHeights(int row, int height) {
    SetExtent(rows_, row, height);
}

void GridWidget::SetExtent(GridAxis& axis, int index, int extent) {
    axis.setExtent(index, extent);
    LayoutChanged();
}

void GridWidget::SetGridLineWidth(int width) {
    gridLineWidth_ = std::max(width, 0);
    LayoutChanged();
}

void GridWidget::SetOptions(TGridOptions options) {
    options_ = options;
    if (!(options_ & goEditing))
        HideEditor();
    if (!(options_ & goRangeSelect))
        anchor_ = current_;
    LayoutChanged();
}

void GridWidget::SetFixedColor(TColor color) {
    fixedColor_ = color;
    viewport()->update();
}

void GridWidget::SetScrollBars(TScrollStyle style) {
    scrollBars_ = style;
    LayoutChanged();
}

void GridWidget::SetBorderStyle(TBorderStyle style) {
    if (style == bsNone) {
        setFrameStyle(QFrame::NoFrame);
    } else {
        setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    }
    LayoutChanged();
}

std::string GridWidget::Cells(int col, int row) const {
    const auto found = cells_.find({col, row});
    return found == cells_.end() ? std::string() : found->second;
}

void GridWidget::SetCells(int col, int row, const std::string& text) {
    cells_[{col, row}] = text;
    // An open editor shows what the cell now holds.
    if (editing_ && editCell_ == Cell{col, row})
        editor_->setText(toQString(text));
    viewport()->update(CellRect(col, row));
}

void GridWidget::SetCol(int col) {
    cols_.checkNormal(col);
    if (col != current_.col)
        MoveCurrent({col, current_.row}, true, editing_);
}

void GridWidget::SetRow(int row) {
    rows_.checkNormal(row);
    if (row != current_.row)
        MoveCurrent({current_.col, row}, true, editing_);
}

void GridWidget::SetLeftCol(int col) {
    Scroll(cols_, col, ViewSize().width());
}

void GridWidget::SetTopRow(int row) {
    Scroll(rows_, row, ViewSize().height());
}

void GridWidget::Scroll(GridAxis& axis, int first, int view) {
    first = axis.clampFirst(first, view);
    if (first == axis.first())
        return;
    axis.setFirst(first);
    UpdateScrollBars();
    PlaceEditor();
    viewport()->update();
}

void GridWidget::SetEditorMode(bool editing) {
    if (editing) {
        ShowEditor(EditStart::SelectAll);
    } else {
        HideEditor();
    }
}

QRect GridWidget::CellRect(int col, int row) const {
    const int x = cols_.start(col);
    const int y = rows_.start(row);
    if (x < 0 || y < 0)
        return {};
    return QRect(x, y, cols_.extent(col), rows_.extent(row));
}

bool GridWidget::MouseToCell(QPoint position, int& col, int& row) const {
    col = cols_.hit(position.x());
    row = rows_.hit(position.y());
    return col >= 0 && row >= 0;
}

bool GridWidget::InSelection(Cell cell) const {
    return cell.col >= std::min(anchor_.col, current_.col) &&
           cell.col <= std::max(anchor_.col, current_.col) &&
           cell.row >= std::min(anchor_.row, current_.row) &&
           cell.row <= std::max(anchor_.row, current_.row);
}

bool GridWidget::HasFocusWithin() const {
    // The form's focused control, whether or not the window system has activated the
    // window yet.
    const QWidget* focused = window()->focusWidget();
    return focused == this || focused == editor_;
}

QSize GridWidget::ViewSize() const {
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

void GridWidget::LayoutChanged() {
    const bool vertLines = (options_ & (goFixedVertLine | goVertLine)) != 0;
    const bool horzLines = (options_ & (goFixedHorzLine | goHorzLine)) != 0;
    cols_.setLineWidth(vertLines ? gridLineWidth_ : 0);
    rows_.setLineWidth(horzLines ? gridLineWidth_ : 0);
    UpdateScrollBars();
    PlaceEditor();
    viewport()->update();
}

void GridWidget::UpdateScrollBars() {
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

void GridWidget::ClampCells() {
    const auto clampCell = [this](Cell cell) {
        return Cell{std::clamp(cell.col, cols_.fixed(), ColCount() - 1),
                    std::clamp(cell.row, rows_.fixed(), RowCount() - 1)};
    };
    current_ = clampCell(current_);
    anchor_ = clampCell(anchor_);
    if (editing_ && !(editCell_ == current_))
        HideEditor();
}

void GridWidget::EnsureVisible(Cell cell) {
    const QSize view = ViewSize();
    SetLeftCol(cols_.firstShowing(cell.col, view.width()));
    SetTopRow(rows_.firstShowing(cell.row, view.height()));
}

void GridWidget::MoveCurrent(Cell cell, bool moveAnchor, bool keepEditing) {
    HideEditor();
    current_ = cell;
    if (moveAnchor || !(options_ & goRangeSelect))
        anchor_ = cell;
    EnsureVisible(cell);
    if (keepEditing)
        ShowEditor(EditStart::SelectAll);
    viewport()->update();
}

bool GridWidget::MoveByKey(int key, Qt::KeyboardModifiers modifiers, bool keepEditing) {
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
    CallEvent(grid_->OnClick);
    return true;
}

void GridWidget::ShowEditor(EditStart start) {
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

void GridWidget::ShowEditorWith(const QString& text) {
    ShowEditor(EditStart::CaretAtEnd);
    if (!editing_)
        return;
    editor_->setText(text);
    cells_[{editCell_.col, editCell_.row}] = toCp1251(text);
}

void GridWidget::HideEditor() {
    if (!editing_)
        return;
    editing_ = false;
    // The grid takes the focus first, so hiding the editor does not pass it on.
    if (window()->focusWidget() == editor_)
        setFocus(Qt::OtherFocusReason);
    editor_->hide();
    viewport()->update();
}

void GridWidget::PlaceEditor() {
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

void GridWidget::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QRect view = viewport()->rect();
    painter.fillRect(view, ToQColor(Color()));
    const bool focused = HasFocusWithin();
    const QColor black = ToQColor(clBlack);
    const QColor gridColor = ToQColor((Color() == clSilver ? clGray : clSilver));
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
                                       : ToQColor((fixed ? fixedColor_ : Color())));
            }
            if (rows_.lineWidth() > 0) {
                const bool drawn = options_ & (fixed ? goFixedHorzLine : goHorzLine);
                painter.fillRect(rect.left(), rect.bottom() + 1, rect.width() + cols_.lineWidth(),
                                 rows_.lineWidth(),
                                 drawn ? (fixed ? black : gridColor)
                                       : ToQColor((fixed ? fixedColor_ : Color())));
            }
        }
    }
}

void GridWidget::DrawCell(QPainter& painter, Cell cell, const QRect& rect, bool focused) const {
    const bool fixed = IsFixed(cell);
    const bool current = cell == current_;
    const bool focusedCell = current && focused;
    const bool highlighted = !fixed && InSelection(cell) && !focusedCell;
    QColor background = ToQColor((fixed ? fixedColor_ : Color()));
    QColor text = palette().color(QPalette::Active, QPalette::Text);
    if (highlighted) {
        background = ToQColor(clHighlight);
        text = ToQColor(clHighlightText);
    }
    painter.fillRect(rect, background);
    if (fixed && (options_ & (goFixedVertLine | goFixedHorzLine))) {
        // Fixed cells look raised: light top and left, shadow bottom and right.
        const QColor light = ToQColor(clBtnHighlight);
        const QColor shadow = ToQColor(clBtnShadow);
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

void GridWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    PlaceEditor();
}

void GridWidget::mousePressEvent(QMouseEvent* event) {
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

void GridWidget::mouseMoveEvent(QMouseEvent* event) {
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

void GridWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !selecting_)
        return;
    selecting_ = false;
    CallEvent(grid_->OnClick);
}

void GridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click of the pair was the click; the second one only opens the editor.
    Cell hit{};
    if (event->button() == Qt::LeftButton &&
        MouseToCell(event->position().toPoint(), hit.col, hit.row) && hit == current_ &&
        !editing_) {
        ShowEditor(EditStart::CaretAtEnd);
    }
}

void GridWidget::keyPressEvent(QKeyEvent* event) {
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

void GridWidget::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void GridWidget::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    FocusLeft(event->reason());
    viewport()->update();
}

void GridWidget::FocusLeft(Qt::FocusReason reason) {
    // Another control of the window took the focus: the edit ends, as the original's did
    // on exit. A context menu or another window taking it leaves the editor open.
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return;
    const QWidget* focused = QApplication::focusWidget();
    if (focused != this && focused != editor_)
        HideEditor();
}

bool GridWidget::focusNextPrevChild(bool next) {
    if (options_ & goTabs)
        return false;  // Tab reaches keyPressEvent
    return QAbstractScrollArea::focusNextPrevChild(next);
}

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

}  // namespace qt

StringGrid::StringGrid(Component* parent, const char* name) : Control(parent, name) {
    SetNative(qt::MakeNative(this, new qt::GridWidget(this)));
    SetColor(clWindow);
}

StringGrid::~StringGrid() = default;

namespace {

qt::GridWidget* gridOf(const StringGrid* grid) {
    return qt::WidgetAs<qt::GridWidget>(grid);
}

}  // namespace

int StringGrid::ColCount() const {
    return gridOf(this)->ColCount();
}

int StringGrid::RowCount() const {
    return gridOf(this)->RowCount();
}

int StringGrid::FixedCols() const {
    return gridOf(this)->FixedCols();
}

int StringGrid::FixedRows() const {
    return gridOf(this)->FixedRows();
}

int StringGrid::DefaultColWidth() const {
    return gridOf(this)->DefaultColWidth();
}

int StringGrid::DefaultRowHeight() const {
    return gridOf(this)->DefaultRowHeight();
}

int StringGrid::GridLineWidth() const {
    return gridOf(this)->GridLineWidth();
}

TGridOptions StringGrid::Options() const {
    return gridOf(this)->Options();
}

TColor StringGrid::FixedColor() const {
    return gridOf(this)->FixedColor();
}

int StringGrid::Col() const {
    return gridOf(this)->Col();
}

int StringGrid::Row() const {
    return gridOf(this)->Row();
}

int StringGrid::LeftCol() const {
    return gridOf(this)->LeftCol();
}

int StringGrid::TopRow() const {
    return gridOf(this)->TopRow();
}

bool StringGrid::EditorMode() const {
    return gridOf(this)->EditorMode();
}

void StringGrid::SetColCount(int count) {
    gridOf(this)->SetColCount(count);
}

void StringGrid::SetRowCount(int count) {
    gridOf(this)->SetRowCount(count);
}

void StringGrid::SetFixedCols(int count) {
    gridOf(this)->SetFixedCols(count);
}

void StringGrid::SetFixedRows(int count) {
    gridOf(this)->SetFixedRows(count);
}

void StringGrid::SetDefaultColWidth(int width) {
    gridOf(this)->SetDefaultColWidth(width);
}

void StringGrid::SetDefaultRowHeight(int height) {
    gridOf(this)->SetDefaultRowHeight(height);
}

void StringGrid::SetGridLineWidth(int width) {
    gridOf(this)->SetGridLineWidth(width);
}

void StringGrid::SetOptions(TGridOptions options) {
    gridOf(this)->SetOptions(options);
}

void StringGrid::SetFixedColor(TColor color) {
    gridOf(this)->SetFixedColor(color);
}

void StringGrid::SetScrollBars(TScrollStyle style) {
    gridOf(this)->SetScrollBars(style);
}

void StringGrid::SetBorderStyle(TBorderStyle style) {
    gridOf(this)->SetBorderStyle(style);
}

void StringGrid::SetCol(int col) {
    gridOf(this)->SetCol(col);
}

void StringGrid::SetRow(int row) {
    gridOf(this)->SetRow(row);
}

void StringGrid::SetLeftCol(int col) {
    gridOf(this)->SetLeftCol(col);
}

void StringGrid::SetTopRow(int row) {
    gridOf(this)->SetTopRow(row);
}

void StringGrid::SetEditorMode(bool editing) {
    gridOf(this)->SetEditorMode(editing);
}

int StringGrid::ColWidths(int col) const {
    return gridOf(this)->ColWidths(col);
}

void StringGrid::SetColWidths(int col, int width) {
    gridOf(this)->SetColWidths(col, width);
}

int StringGrid::RowHeights(int row) const {
    return gridOf(this)->RowHeights(row);
}

void StringGrid::SetRowHeights(int row, int height) {
    gridOf(this)->SetRowHeights(row, height);
}

std::string StringGrid::Cells(int col, int row) const {
    return gridOf(this)->Cells(col, row);
}

void StringGrid::SetCells(int col, int row, const std::string& text) {
    gridOf(this)->SetCells(col, row, text);
}

Rect StringGrid::CellRect(int col, int row) const {
    const QRect rect = gridOf(this)->CellRect(col, row);
    return Rect{rect.x(), rect.y(), rect.width(), rect.height()};
}

bool StringGrid::MouseToCell(Point position, int& col, int& row) const {
    return gridOf(this)->MouseToCell(QPoint(position.x, position.y), col, row);
}

Point StringGrid::ViewportOrigin() const {
    const QPoint origin = gridOf(this)->viewport()->pos();
    return Point{origin.x(), origin.y()};
}
}  // namespace orv::ui
