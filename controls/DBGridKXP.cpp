/*
 * Shows a dataset in a table view and keeps the view's current row and the dataset's current
 * record in step, in both directions. The model holds no copy of the data: a paint reads the
 * dataset through it, and a change in the dataset becomes a model reset. AfterScroll drives the
 * grid from the dataset, currentChanged drives the dataset from the grid, and the flag
 * seguindoDataSet_ keeps the first from echoing into the second. Drags over the cells and over the
 * title row meet in ArrastarSobre, which works in grid coordinates, moves the drop marker and asks
 * the owner whether a drop is accepted.
 */
#include "controls/DBGridKXP.h"

#include "controls/Paleta.h"
#include "platform/engine/DataSet.h"
#include "platform/ui/Application.h"

#include <QDragMoveEvent>
#include <QFrame>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int kLarguraDoIndicador = 11;

// Draws a selected or focused cell plainly when the grid says it is not highlighted; the
// view paints the selected background before the delegate, so the cell is filled again.
class TDelegadoKXP : public QStyledItemDelegate {
public:
    // The grid is also the delegate's parent, so it owns the delegate, and the reference needs no
    // lifetime handling of its own.
    explicit TDelegadoKXP(TDBGridKXP& grade) : QStyledItemDelegate(&grade), grade_(grade) {}

    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        constexpr QStyle::State realce = QStyle::State_Selected | QStyle::State_HasFocus;
        if (!(opcao.state & realce) || grade_.HighlightCell(indice.column(), indice.row())) {
            QStyledItemDelegate::paint(pintor, opcao, indice);
            return;
        }
        // The option arrives const, so the two states are cleared on a copy; other bits, such as
        // enabled, still reach the base painting.
        QStyleOptionViewItem simples(opcao);
        simples.state &= ~realce;
        pintor->fillRect(opcao.rect, opcao.palette.brush(QPalette::Base));
        QStyledItemDelegate::paint(pintor, simples, indice);
    }

private:
    TDBGridKXP& grade_;
};

}  // namespace

// --- the dataset as a table ---

TModeloDoDataSet::TModeloDoDataSet(QObject* owner) : QAbstractTableModel(owner) {}

// Also takes null, which leaves an empty table. The old dataset is disconnected first, while
// dataSet_ still points to it, and the swap sits inside the reset so that views never mix rows of
// two datasets.
void TModeloDoDataSet::AjustarDataSet(TDataSet* dataSet)
{
    if (dataSet_)
        disconnect(dataSet_, nullptr, this, nullptr);
    beginResetModel();
    dataSet_ = dataSet;
    endResetModel();
    if (!dataSet_)
        return;
    connect(dataSet_, &TDataSet::AfterOpen, this, &TModeloDoDataSet::Recarregar);
    connect(dataSet_, &TDataSet::AfterClose, this, &TModeloDoDataSet::Recarregar);
    connect(dataSet_, &TDataSet::DataChanged, this, &TModeloDoDataSet::Recarregar);
    // Qt clears a QPointer before destroyed is emitted, so this reload already finds dataSet_ null
    // and the table becomes empty.
    connect(dataSet_, &QObject::destroyed, this, &TModeloDoDataSet::Recarregar);
}

// The empty reset pair is enough because nothing is cached: views ask again for counts and texts.
// The grid's modelReset handler then restores the current row.
void TModeloDoDataSet::Recarregar()
{
    beginResetModel();
    endResetModel();
}

int TModeloDoDataSet::rowCount(const QModelIndex& parent) const
{
    // A valid parent would ask for the children of a cell, and a flat table has none.
    if (parent.isValid() || !dataSet_ || !dataSet_->Active())
        return 0;
    return dataSet_->RecordCount();
}

int TModeloDoDataSet::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !dataSet_ || !dataSet_->Active())
        return 0;
    return dataSet_->FieldCount();
}

QVariant TModeloDoDataSet::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    return Texto(index.row(), index.column());
}

QVariant TModeloDoDataSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The test against columnCount also covers a missing or closed dataset, whose count is 0, so
    // dataSet_ is not dereferenced below in that case.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    return dataSet_->Fields(section)->DisplayName();
}

QString TModeloDoDataSet::Texto(int linha, int coluna) const
{
    if (linha < 0 || linha >= rowCount() || coluna < 0 || coluna >= columnCount())
        return {};
    return dataSet_->Fields(coluna)->FormatValue(dataSet_->ValueAt(linha, coluna));
}

// --- the grid ---

TDBGridKXP::TDBGridKXP(QWidget* owner)
    : QTableView(owner), modelo_(new TModeloDoDataSet(this)), marcador_(new QFrame(this))
{
    // Must come before the connection to selectionModel() below, since setModel is what creates
    // the selection model.
    setModel(modelo_);
    setItemDelegate(new TDelegadoKXP(*this));
    // One current cell; a multi-selection of rows only when a form asks for it.
    setSelectionMode(SingleSelection);
    verticalHeader()->setFixedWidth(kLarguraDoIndicador);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& atual) { RunGuarded(this, [&] { AcompanharGrade(atual); }); });
    // A reset forgets the current cell although the record stayed where it was.
    connect(modelo_, &QAbstractItemModel::modelReset, this, [this] { SeguirRegistroAtual(); });

    // Drags over the title row reach the grid through its header.
    setAcceptDrops(true);
    titulos_ = horizontalHeader()->viewport();
    titulos_->setAcceptDrops(true);
    titulos_->installEventFilter(this);

    marcador_->setAttribute(Qt::WA_TransparentForMouseEvents);
    marcador_->setAutoFillBackground(true);
    QPalette vermelho = marcador_->palette();
    vermelho.setColor(QPalette::Window, Qt::red);
    marcador_->setPalette(vermelho);
    marcador_->hide();
}

void TDBGridKXP::AjustarDataSet(TDataSet* dataSet)
{
    // DataSet() reads the model, so the old dataset has to be disconnected before the model takes
    // the new one. Only connections received by the grid go here; the model drops its own.
    if (DataSet())
        disconnect(DataSet(), nullptr, this, nullptr);
    modelo_->AjustarDataSet(dataSet);
    if (dataSet)
        connect(dataSet, &TDataSet::AfterScroll, this, [this] { Scroll(); });
    Scroll();
}

void TDBGridKXP::AjustarFbMarcaLinhaAtiva(bool marcar)
{
    marcaLinhaAtiva_ = marcar;
    viewport()->update();
}

// The grid follows the dataset's current record, then tells its owner.
void TDBGridKXP::Scroll()
{
    const TDataSet* dataSet = DataSet();
    if (!dataSet || !dataSet->Active())
        return;
    SeguirRegistroAtual();
    if (OnDepoisScroll)
        OnDepoisScroll(this);
    emit DepoisScroll(this);
}

void TDBGridKXP::SeguirRegistroAtual()
{
    const TDataSet* dataSet = DataSet();
    if (!dataSet || !dataSet->Active())
        return;
    // RecNo counts from 1 and rows from 0: record 5 is row 4. A RecNo of 0 or less selects
    // nothing, and a row that already matches is left alone.
    if (dataSet->RecNo() > 0 && currentIndex().row() != dataSet->RecNo() - 1) {
        // Setting the current index emits currentChanged at once, inside this call; the flag makes
        // AcompanharGrade ignore it, so the dataset is not moved again.
        seguindoDataSet_ = true;
        // Without a current cell the column is -1, which max turns into column 0; otherwise the
        // column is kept.
        const QModelIndex atual = modelo_->index(dataSet->RecNo() - 1, std::max(0, currentIndex().column()));
        // A multi-selection keeps its rows while the current record moves.
        if (MultiSelecao())
            selectionModel()->setCurrentIndex(atual, QItemSelectionModel::NoUpdate);
        else
            setCurrentIndex(atual);
        scrollTo(atual);
        seguindoDataSet_ = false;
    }
}

// A row chosen in the grid becomes the dataset's current record.
void TDBGridKXP::AcompanharGrade(const QModelIndex& atual)
{
    TDataSet* dataSet = DataSet();
    if (seguindoDataSet_ || !atual.isValid() || !dataSet || dataSet->RecNo() == atual.row() + 1)
        return;
    dataSet->SetRecNo(atual.row() + 1);
}

// The row counts from the top visible one: with row 10 at the top, linha 2 reads row 12. The max
// with 1 keeps the top row readable when the viewport is too low to show even one row whole.
QString TDBGridKXP::PegarCelula(int coluna, int linha) const
{
    const int topo = rowAt(0);
    if (topo < 0 || linha < 0 || linha >= std::max(1, PegarLinhasVisiveis()))
        return {};
    return modelo_->Texto(topo + linha, coluna);
}

QString TDBGridKXP::PegaValorCelula(int coluna) const
{
    const TDataSet* dataSet = DataSet();
    if (coluna < 0 || !dataSet || !dataSet->Active() || dataSet->RecNo() <= 0 || coluna >= dataSet->FieldCount())
        return {};
    return dataSet->Fields(coluna)->DisplayText();
}

// Counts rows whose lower edge fits in the viewport: with a height of 100 and rows of 30 from
// position 0, the edges are 30, 60, 90 and 120, giving 3.
int TDBGridKXP::PegarLinhasVisiveis() const
{
    const int topo = rowAt(0);
    if (topo < 0)
        return 0;
    int linhas = 0;
    for (int linha = topo; linha < modelo_->rowCount(); ++linha) {
        if (rowViewportPosition(linha) + rowHeight(linha) > viewport()->height())
            break;
        ++linhas;
    }
    return linhas;
}

// Section sizes of a vertical header run downwards, so the result is a row height in pixels.
int TDBGridKXP::PegarLarguraPadraoDaLinha() const { return verticalHeader()->defaultSectionSize(); }

// With the active-row mark off, a cell is highlighted only in a multi-selection mode and when its
// whole row is selected; a lone selected cell is then drawn plainly.
bool TDBGridKXP::HighlightCell(int coluna, int linha) const
{
    const bool linhaMarcada = MultiSelecao() && selectionModel()->isRowSelected(linha, QModelIndex());
    if (!marcaLinhaAtiva_ && !linhaMarcada)
        return false;
    return selectionModel()->isSelected(modelo_->index(linha, coluna));
}

bool TDBGridKXP::MultiSelecao() const
{
    return selectionMode() == MultiSelection || selectionMode() == ExtendedSelection;
}

void TDBGridKXP::mousePressEvent(QMouseEvent* evento)
{
    // The base class goes first, so the handler and the signal find the current cell already moved
    // by this press.
    QTableView::mousePressEvent(evento);
    const QPoint ponto = viewport()->mapTo(this, evento->position().toPoint());
    RunGuarded(this, [&] {
        if (OnCliqueDoMouse)
            OnCliqueDoMouse(this, evento->button(), evento->modifiers(), ponto.x(), ponto.y());
        emit CliqueDoMouse(this, evento->button(), evento->modifiers(), ponto.x(), ponto.y());
    });
}

int TDBGridKXP::LinhaDaGrade(QPoint ponto) const
{
    const QRect dados = viewport()->geometry();
    const int esquerda = verticalHeader()->geometry().left();
    // Points over the row indicator, left of the data, count as part of the row. To the right of
    // that, the point must lie over a column.
    if (ponto.x() < esquerda || ponto.x() >= dados.left() + horizontalHeader()->length()
        || (ponto.x() >= dados.left() && columnAt(ponto.x() - dados.left()) < 0))
        return -1;
    const bool comTitulos = !horizontalHeader()->isHidden();
    // Only the height is tested, with x fixed at the data's left edge; a point over the indicator
    // would otherwise miss the header's rectangle.
    if (comTitulos && horizontalHeader()->geometry().contains(QPoint(dados.left(), ponto.y())))
        return 0;
    if (!dados.contains(QPoint(dados.left(), ponto.y())))
        return -1;
    // With titles 20 high, the viewport right below at 20 and rows of 30, y 55 becomes 35 in the
    // viewport, data row 1, grid row 2. With titles hidden, the same data row is grid row 1.
    const int linha = rowAt(ponto.y() - dados.top());
    return linha < 0 ? -1 : linha + (comTitulos ? 1 : 0);
}

// The last pixel line of a grid row, where its lower grid line runs.
int TDBGridKXP::BordaInferior(int linha) const
{
    const bool comTitulos = !horizontalHeader()->isHidden();
    if (comTitulos && linha == 0)
        return horizontalHeader()->geometry().bottom();
    // Undoes the title offset of LinhaDaGrade. For grid row 2 with the viewport at 20 and rows of
    // 30, the data row is 1 and the result 20 + 30 + 30 - 1 = 79.
    const int linhaDosDados = linha - (comTitulos ? 1 : 0);
    return viewport()->geometry().top() + rowViewportPosition(linhaDosDados) + rowHeight(linhaDosDados) - 1;
}

void TDBGridKXP::MoverMarcador(int linha)
{
    ApagarMarcador();
    // Stored before the early return, so that leaving the rows records -1 and coming back to the
    // same row counts as a change.
    linhaDoMarcador_ = linha;
    if (linha < 0)
        return;
    // The marker is a child of the grid, not of the viewport, hence the viewport's offset. Column
    // 0 has a negative position when scrolled sideways, which moves the marker along.
    const int esquerda = viewport()->geometry().left() + columnViewportPosition(0);
    marcador_->setGeometry(esquerda, BordaInferior(linha), horizontalHeader()->length(), 1);
    marcador_->show();
    marcador_->raise();
}

// Hides the line but keeps linhaDoMarcador_; the callers that end a drag set it to -1 themselves,
// or the next drag starting over that row would show no marker.
void TDBGridKXP::ApagarMarcador() { marcador_->hide(); }

// Tests the marker's own hidden state, so the answer does not depend on the grid itself being on
// screen.
bool TDBGridKXP::MarcadorVisivel() const { return !marcador_->isHidden(); }

QLine TDBGridKXP::LinhaDoMarcadorNaTela() const
{
    const QRect area = marcador_->geometry();
    return QLine(area.left(), area.top(), area.right(), area.top());
}

void TDBGridKXP::ArrastarSobre(QDragMoveEvent& evento, QPoint pontoNaGrade)
{
    if (sinalizarArrasto_) {
        const int linha = LinhaDaGrade(pontoNaGrade);
        if (linha != linhaDoMarcador_)
            MoverMarcador(linha);
    }
    // Without a handler the drop is refused.
    bool aceito = false;
    if (OnDragOver)
        RunGuarded(this, [&] { OnDragOver(this, &evento, aceito); });
    if (aceito)
        evento.acceptProposedAction();
    else
        evento.ignore();
}

void TDBGridKXP::dragEnterEvent(QDragEnterEvent* evento)
{
    // A QDragEnterEvent is a QDragMoveEvent, so the marker and the owner's question already work
    // on entry; the accept must come after, since the shared path may have ignored the event.
    dragMoveEvent(evento);
    // Entering is always taken, so that every later move over the grid arrives.
    evento->accept();
}

void TDBGridKXP::dragMoveEvent(QDragMoveEvent* evento)
{
    // Events of a scroll area carry viewport coordinates, while ArrastarSobre expects grid ones.
    ArrastarSobre(*evento, viewport()->mapTo(this, evento->position().toPoint()));
}

// The drag ended over the grid or left it: the marker goes.
void TDBGridKXP::dragLeaveEvent(QDragLeaveEvent* evento)
{
    ApagarMarcador();
    linhaDoMarcador_ = -1;
    QTableView::dragLeaveEvent(evento);
}

void TDBGridKXP::dropEvent(QDropEvent* evento)
{
    ApagarMarcador();
    linhaDoMarcador_ = -1;
    QTableView::dropEvent(evento);
}

// Compared by the pointer kept at construction: a header being replaced is half destroyed
// while its viewport's last events arrive, so the grid must not ask it for its viewport then.
bool TDBGridKXP::eventFilter(QObject* objeto, QEvent* evento)
{
    QWidget* titulos = titulos_;
    if (titulos == nullptr || objeto != titulos)
        return QTableView::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* arrasto = static_cast<QDragMoveEvent*>(evento);
        ArrastarSobre(*arrasto, titulos->mapTo(this, arrasto->position().toPoint()));
        if (evento->type() == QEvent::DragEnter)
            arrasto->accept();
        // Stops the event here, so the header does not handle the drag and undo the answer just
        // given.
        return true;
    }
    case QEvent::DragLeave: dragLeaveEvent(static_cast<QDragLeaveEvent*>(evento)); return true;
    case QEvent::Drop: dropEvent(static_cast<QDropEvent*>(evento)); return true;
    default: return QTableView::eventFilter(objeto, evento);
    }
}

void DBGridKXP::Register(TPaleta& paleta)
{
    paleta.RegisterComponents<TDBGridKXP>(PaginaCompsKXP, QStringLiteral("controls/DBGridKXP.h"),
                                          QStringLiteral("Data grid over a dataset"));
}
