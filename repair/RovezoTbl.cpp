/*
 * Builds the table repair window and turns its buttons and menu entries into runs over database
 * tables. The constructor lays out the controls and menus, then FormCreate sets the language,
 * finds the data folder and adds one entry per table to both the menu and the combo box. A choice
 * from either ends in pComboBoxTabelasChange, which sets selectedTable_; null there stands for all
 * tables, and the commands read it to decide what to work on. The work on a table is done by free
 * functions such as VerifyTable and RebuildTable, which receive the window. Progress is told
 * through two bars and the log text box, which the commands share.
 */
#include "repair/RovezoTbl.h"

#include "platform/core/Exceptions.h"
#include "platform/dictionary/Dictionary.h"
#include "platform/engine/Database.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/EngineFunctions.h"
#include "platform/engine/Table.h"
#include "platform/registry/Registry.h"
#include "platform/translator/Translator.h"
#include "platform/ui/Application.h"
#include "platform/ui/Cursor.h"
#include "repair/DataModuleRovezo.h"
#include "repair/RovezoStyle.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

// Set at the start of the constructor and cleared by the destructor, so it is null before the
// first window is built and after the current one is destroyed.
TpFrmPrincipalReparador* pFrmPrincipalReparador = nullptr;

namespace {

// Size of the area below the menu bar. The window itself is taller: with a menu bar 22 pixels high
// it is fixed at 590 by 345.
constexpr int ClientWidth = 590;
constexpr int ClientHeight = 323;
const char* const TagProperty = "Tag";

// A sender without the property gives an invalid QVariant, whose toInt() is 0, so an untagged or
// null sender means the same as the entry for all tables.
int TagOf(const QObject* sender) { return sender != nullptr ? sender->property(TagProperty).toInt() : 0; }

QGroupBox* GroupBox(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    return box;
}

// The label is placed by hand and no layout manages it, so it gets its size once, here. Code that
// later changes its text or font has to call adjustSize() again, as CreateLogArea does for Label3.
QLabel* Label(QWidget* parent, const char* name, const QString& caption, QPoint position)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(position);
    label->adjustSize();
    return label;
}

// Adds the caption and the bar to the given box. Both progress boxes get a caption named Label1,
// so a search by that name from the window matches two labels.
QProgressBar* ProgressBar(QWidget* parent, const char* name)
{
    Label(parent, "Label1", QStringLiteral("Progresso"), {8, 27});
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setGeometry(66, 25, 111, 17);
    // The bar counts in percent; ResetBars relies on 0 being the empty end of this range.
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

}  // namespace

// The periodization program's language: 1 Portuguese, 0 English (also when it cannot be read).
int PeriodizationLanguage()
{
    // A key that does not open falls through to the final return, and an Exception raised by the
    // registry is swallowed, so the caller gets 0 in both cases and needs no handling of its own.
    try {
        TRegistry registry;
        if (registry.OpenKey(QStringLiteral("Software\\Talvoran\\VYMEX"), true)
            && registry.OpenKey(QStringLiteral("Rorurododozor"), true))
            return registry.ReadInteger(QStringLiteral("Language"));
    } catch (const Exception&) {
    }
    return 0;
}

// The order matters. pDataModule and its dictionary must exist before the window is built.
// CreateMenu has to run before the height is fixed, because the menu bar's height is part of it,
// and both Create calls must precede FormCreate, which adds entries to the combo box and the menu.
// The form is handed to the translator after that, when the table entries are in place.
TpFrmPrincipalReparador::TpFrmPrincipalReparador(QWidget* owner) : QMainWindow(owner)
{
    pFrmPrincipalReparador = this;
    setObjectName(QStringLiteral("pFrmPrincipalReparador"));
    setWindowTitle(QStringLiteral("Reparar Base de Dados - Ruzevovoravi"));
    // CustomizeWindowHint drops the default title bar buttons, so each one that is wanted is
    // listed. Maximize is left out, which suits a window of fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(RovezoStyle::FormFont());
    CreateControls();
    CreateMenu();
    setFixedSize(ClientWidth, ClientHeight + pMenuPrincipal->sizeHint().height());
    IvTranslator1 = new TTranslator(*pDataModule->pDicionario, this);
    IvTranslator1->setObjectName(QStringLiteral("IvTranslator1"));
    FormCreate(this);
    IvTranslator1->AddForm(this);
    RovezoStyle::CentreOnScreen(*this);
}

TpFrmPrincipalReparador::~TpFrmPrincipalReparador()
{
    // If another window has been built since, the pointer already belongs to that one and must not
    // be cleared.
    if (pFrmPrincipalReparador == this)
        pFrmPrincipalReparador = nullptr;
}

void TpFrmPrincipalReparador::CreateControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(client);
    CreateBanner(client);

    GroupBox4 = GroupBox(client, "GroupBox4", QString(), {0, 41, 584, 280});
    Mensagem = Label(GroupBox4, "Mensagem", QStringLiteral("Mensagem"), {208, 9});
    // Sends the label behind its siblings; GroupBox2, made next, lies over almost all of it.
    Mensagem->lower();
    CreateChoiceAndProgress(GroupBox4);
    CreateCommandButtons(GroupBox4);
    CreateLogArea(GroupBox4);
}

void TpFrmPrincipalReparador::CreateBanner(QWidget* client)
{
    Panel1 = new QWidget(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, ClientWidth, 41);
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);

    // Image1 fills the whole panel. The title label is created after it and therefore is drawn on
    // top; creating them the other way round would hide the title behind the picture.
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Panel1->rect());
    Image1->setPixmap(RovezoStyle::BannerPicture(Panel1->size()));

    pLabelPeriodization = new QLabel(QStringLiteral("Ruzevovoravi"), Panel1);
    pLabelPeriodization->setObjectName(QStringLiteral("pLabelPeriodization"));
    pLabelPeriodization->setFont(
        RovezoStyle::PixelFont({QStringLiteral("Arial Black"), QStringLiteral("Liberation Sans")}, 27, true));
    QPalette ink = pLabelPeriodization->palette();
    ink.setColor(QPalette::WindowText, QColor(0x1F, 0x4E, 0x8C));
    pLabelPeriodization->setPalette(ink);
    pLabelPeriodization->move(112, 1);
    pLabelPeriodization->adjustSize();
}

void TpFrmPrincipalReparador::CreateChoiceAndProgress(QWidget* box)
{
    GroupBox1 = GroupBox(box, "GroupBox1", QStringLiteral(" Base de Dados "), {5, 10, 195, 53});
    pComboBoxTabelas = new QComboBox(GroupBox1);
    pComboBoxTabelas->setObjectName(QStringLiteral("pComboBoxTabelas"));
    pComboBoxTabelas->setGeometry(7, 20, 182, 21);
    pComboBoxTabelas->setEditable(false);
    pComboBoxTabelas->setMaxVisibleItems(17);
    // Index 0 is the entry for all tables. AddTableItems appends the tables after it, and
    // pComboBoxTabelasChange treats index 0 as no single table, so this item has to stay first.
    pComboBoxTabelas->addItem(QStringLiteral("Todas as bases"));
    // activated is emitted when the user picks an entry, even the current one, but not on
    // setCurrentIndex(). That is why SelecionaBaseDeDados calls the change handler itself, and why
    // it does not run twice for a menu choice.
    connect(pComboBoxTabelas, &QComboBox::activated, this,
            [this] { RunGuarded(pComboBoxTabelas, [this] { pComboBoxTabelasChange(pComboBoxTabelas); }); });

    GroupBox2 = GroupBox(box, "GroupBox2", QStringLiteral(" Verificação "), {203, 10, 185, 53});
    // This box begins at (203, 10) and overlaps the Mensagem label at (208, 9). Filling its
    // background keeps the label's text from showing through.
    GroupBox2->setAutoFillBackground(true);
    pProgressBarVerificacao = ProgressBar(GroupBox2, "pProgressBarVerificacao");
    GroupBox3 = GroupBox(box, "GroupBox3", QStringLiteral(" Reconstrução "), {391, 10, 185, 53});
    pProgressBarReconstrucao = ProgressBar(GroupBox3, "pProgressBarReconstrucao");
}

// Makes a button and connects it to a member function of the window. The lambda copies the button
// and the handler pointer, since it outlives this call, and passes the button on as the Sender
// argument the handlers expect.
QPushButton* TpFrmPrincipalReparador::CommandButton(QWidget* parent, const char* name, const QString& caption, int top,
                                                    void (TpFrmPrincipalReparador::*handler)(QObject*))
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(16, top, 155, 25);
    connect(button, &QPushButton::clicked, this,
            [this, button, handler] { RunGuarded(button, [&] { (this->*handler)(button); }); });
    return button;
}

void TpFrmPrincipalReparador::CreateCommandButtons(QWidget* box)
{
    GroupBox5 = GroupBox(box, "GroupBox5", QStringLiteral(" Opções "), {391, 64, 186, 181});
    pBotaoVerificar = CommandButton(GroupBox5, "pBotaoVerificar", QStringLiteral("&Verificar Tabelas"), 20,
                                    &TpFrmPrincipalReparador::pBotaoVerificarClick);
    pBotaoRepararTabela = CommandButton(GroupBox5, "pBotaoRepararTabela", QStringLiteral("Re&parar Tabela"), 51,
                                        &TpFrmPrincipalReparador::pBotaoRepararTabelaClick);
    pBotaoRefazerIndices = CommandButton(GroupBox5, "pBotaoRefazerIndices", QStringLiteral("&Reconstruir Índices"), 82,
                                         &TpFrmPrincipalReparador::pBotaoRefazerIndicesClick);
    pBotaoReconstruir = CommandButton(GroupBox5, "pBotaoReconstruir", QStringLiteral("Reconstruir &Tabela"), 113,
                                      &TpFrmPrincipalReparador::pBotaoReconstruirClick);
    pBotaoCompactar = CommandButton(GroupBox5, "pBotaoCompactar", QStringLiteral("&Compactar Tabela"), 144,
                                    &TpFrmPrincipalReparador::pBotaoCompactarClick);
}

void TpFrmPrincipalReparador::CreateLogArea(QWidget* box)
{
    GroupBox6 = GroupBox(box, "GroupBox6", QStringLiteral(" Mensagem "), {6, 64, 382, 181});
    pMemoMensagem = new QPlainTextEdit(GroupBox6);
    pMemoMensagem->setObjectName(QStringLiteral("pMemoMensagem"));
    pMemoMensagem->setGeometry(8, 15, 365, 157);
    pMemoMensagem->setReadOnly(true);
    pMemoMensagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A prompt for the time before the first choice; pComboBoxTabelasChange clears it along with
    // the rest of the log.
    pMemoMensagem->setPlainText(QStringLiteral("Selecione uma base de dados."));

    pBotaoImprimirMensagem = new QPushButton(QStringLiteral("&Imprimir"), box);
    pBotaoImprimirMensagem->setObjectName(QStringLiteral("pBotaoImprimirMensagem"));
    pBotaoImprimirMensagem->setGeometry(77, 250, 89, 23);
    connect(pBotaoImprimirMensagem, &QPushButton::clicked, this, [this] {
        RunGuarded(pBotaoImprimirMensagem, [this] { pBotaoImprimirMensagemClick(pBotaoImprimirMensagem); });
    });

    pButtonLimpar = new QPushButton(QStringLiteral("Limpar"), box);
    pButtonLimpar->setObjectName(QStringLiteral("pButtonLimpar"));
    pButtonLimpar->setGeometry(221, 250, 89, 23);
    connect(pButtonLimpar, &QPushButton::clicked, this,
            [this] { RunGuarded(pButtonLimpar, [this] { pButtonLimparClick(pButtonLimpar); }); });

    Image2 = new QLabel(box);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(425, 255, 16, 16);
    Image2->setPixmap(RovezoStyle::MakerMark(Image2->size()));
    Label3 = Label(box, "Label3", QStringLiteral("TALVORAN"), {444, 250});
    Label3->setFont(
        RovezoStyle::PixelFont({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")}, 24));
    // Label() measured the text in the inherited font, so the larger font set above needs a second
    // measurement or the text would be cut off.
    Label3->adjustSize();
}

// Counterpart of CommandButton for menus. A null handler gives an entry that does nothing when
// triggered; otherwise the action itself is the Sender, which lets SelecionaBaseDeDados read its
// tag.
QAction* TpFrmPrincipalReparador::MenuItem(QMenu* menu, const char* name, const QString& caption,
                                           void (TpFrmPrincipalReparador::*handler)(QObject*))
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    if (handler != nullptr)
        connect(item, &QAction::triggered, this,
                [this, item, handler] { RunGuarded(item, [&] { (this->*handler)(item); }); });
    return item;
}

void TpFrmPrincipalReparador::CreateMenu()
{
    pMenuPrincipal = new QMenuBar(this);
    pMenuPrincipal->setObjectName(QStringLiteral("pMenuPrincipal"));
    setMenuBar(pMenuPrincipal);

    pMenuItemBasedeDados = new QMenu(QStringLiteral("&Base de Dados"), this);
    pMenuItemBasedeDados->setObjectName(QStringLiteral("pMenuItemBasedeDados"));
    // Tag 0 matches combo box index 0. The menu is the sender when it is about to show, so merely
    // opening it selects all tables, clears the log and resets the bars; picking a table entry
    // then narrows the choice.
    pMenuItemBasedeDados->setProperty(TagProperty, 0);
    pMenuPrincipal->addMenu(pMenuItemBasedeDados);
    connect(pMenuItemBasedeDados, &QMenu::aboutToShow, this,
            [this] { RunGuarded(pMenuItemBasedeDados, [this] { SelecionaBaseDeDados(pMenuItemBasedeDados); }); });
    // Needs no handler: opening the menu that holds it has already selected all tables.
    pMenuItemTodasAsBases =
        MenuItem(pMenuItemBasedeDados, "pMenuItemTodasAsBases", QStringLiteral("&Todas as bases"), nullptr);

    pMenuItemAcao = new QMenu(QStringLiteral("&Operação"), this);
    pMenuItemAcao->setObjectName(QStringLiteral("pMenuItemAcao"));
    pMenuPrincipal->addMenu(pMenuItemAcao);
    // The commands in this menu stay out of reach until pComboBoxTabelasChange has run once,
    // whether through the combo box or by opening the tables menu.
    pMenuItemAcao->menuAction()->setEnabled(false);
    pMenuItemVerificar = MenuItem(pMenuItemAcao, "pMenuItemVerificar", QStringLiteral("&Verificar"),
                                  &TpFrmPrincipalReparador::pMenuItemVerificarClick);
    pMenuItemReconstruirIndices =
        MenuItem(pMenuItemAcao, "pMenuItemReconstruirIndices", QStringLiteral("&Reconstruir Índices"),
                 &TpFrmPrincipalReparador::pMenuItemReconstruirIndicesClick);
    pMenuItemRepararTabela = MenuItem(pMenuItemAcao, "pMenuItemRepararTabela", QStringLiteral("Re&parar Tabela"),
                                      &TpFrmPrincipalReparador::pBotaoRepararTabelaClick);
    EsvaziarBasedeDados1 = MenuItem(pMenuItemAcao, "EsvaziarBasedeDados1", QStringLiteral("Reconstruir &Tabela"),
                                    &TpFrmPrincipalReparador::pBotaoReconstruirClick);
    CompactarTabela1 = MenuItem(pMenuItemAcao, "CompactarTabela1", QStringLiteral("&Compactar Tabela"),
                                &TpFrmPrincipalReparador::pBotaoCompactarClick);
    Sair1 = MenuItem(pMenuItemAcao, "Sair1", QStringLiteral("Sair"), &TpFrmPrincipalReparador::Sair1Click);
}

// Runs inside the constructor, after the controls and menus exist. It sets the language, then the
// data folder, then the table entries.
void TpFrmPrincipalReparador::FormCreate(QObject*)
{
    const int language = PeriodizationLanguage();
    // The periodization program numbers English 0; this dictionary's source, Portuguese, is 0.
    pDataModule->pDicionario->SetLanguage(language == 0 ? 1 : 0);
    // The buttons of the boxes and Qt's own dialogs follow the same language.
    Application->UsePlatformTexts(language == 1 ? QLocale(QLocale::Portuguese, QLocale::Brazil)
                                                : QLocale(QLocale::English, QLocale::UnitedStates));

    // The checks and file operations build their paths from dataDirectory_, so without a folder
    // the window is of no use: the error is thrown and leaves the constructor.
    const TEngineResult result = EngineGetDirectory(pDataModule->pDatabasePeriodization, false, dataDirectory_);
    if (result != EngineCode::Success)
        throw EDBEngineError(result);
    selectedTable_ = nullptr;
    AddTableItems();
}

void TpFrmPrincipalReparador::AddTableItems()
{
    // Counting starts at 1 because index 0 of the combo box is taken by the entry for all tables.
    // The tag of a menu entry must equal the combo box index of the same table: the third table
    // gets tag 3 and lands at index 3. Adding to one list without the other, or in another order,
    // would make the menu select the wrong table.
    int number = 1;
    for (TTable* table : pDataModule->Tables()) {
        QAction* item = MenuItem(pMenuItemBasedeDados, "pMenuItemTabela", table->TableName(),
                                 &TpFrmPrincipalReparador::SelecionaBaseDeDados);
        item->setProperty(TagProperty, number);
        pComboBoxTabelas->addItem(table->TableName());
        ++number;
    }
    pMenuItemBasedeDados->addSeparator();
    MenuItem(pMenuItemBasedeDados, "pMenuItemSair", Translate(QStringLiteral("&Sair")),
             &TpFrmPrincipalReparador::pMenuItemSairClick);
}

// Qt sends a show event each time the window is shown again, for instance after being minimized.
// shown_ limits FormShow to the first one, and it is set before the call so that a show event
// arriving while its message box is open does not start it again.
void TpFrmPrincipalReparador::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    RunGuarded(this, [this] { FormShow(this); });
}

// A settings file found damaged at the start was set aside: the user learns why the settings
// are back at their defaults.
void TpFrmPrincipalReparador::FormShow(QObject*)
{
    pLabelPeriodization->setText(Translate(QStringLiteral("Ruzevovoravi")));
    pLabelPeriodization->adjustSize();
    // An empty optional is the normal case and ends the handler without a box.
    const std::optional<TRegistry::TDamagedStore> damaged = TRegistry::TakeDamagedStore();
    if (!damaged)
        return;
    // Both values go into one arg() call, which replaces the markers in a single pass. With two
    // chained calls, a path that happens to contain "%2" would have the reason inserted into it.
    QString text = Translate(QStringLiteral("O arquivo de configurações \"%1\" não pôde ser lido (%2); as "
                                            "configurações voltaram aos valores padrão."))
                       .arg(damaged->Path, damaged->Reason);
    if (!damaged->KeptAs.isEmpty())
        text += QStringLiteral("\n")
              + Translate(QStringLiteral("O arquivo danificado foi guardado como \"%1\".")).arg(damaged->KeptAs);
    Application->MessageBox(text, Translate(QStringLiteral("Atenção!")), MB_OK | MB_ICONWARNING);
}

// Serves the table entries and the opening of the tables menu. It moves the combo box to the
// sender's tag first, because the change handler reads the choice from the combo box and not from
// its argument.
void TpFrmPrincipalReparador::SelecionaBaseDeDados(QObject* Sender)
{
    pComboBoxTabelas->setCurrentIndex(TagOf(Sender));
    pComboBoxTabelasChange(Sender);
}

void TpFrmPrincipalReparador::pComboBoxTabelasChange(QObject*)
{
    pMemoMensagem->clear();
    // An index of -1, which Qt uses for no current item, is treated like 0: all tables.
    if (pComboBoxTabelas->currentIndex() <= 0) {
        selectedTable_ = nullptr;
        Log(Translate(QStringLiteral("Base de dados selecionada : Todas as bases")));
    } else {
        // The table is looked up by the text shown, which AddTableItems took from TableName(). The
        // match is exact and case-sensitive, and the first table with that name wins.
        const QString chosen = pComboBoxTabelas->currentText();
        selectedTable_ = nullptr;
        for (TTable* table : pDataModule->Tables())
            if (table->TableName() == chosen) {
                selectedTable_ = table;
                break;
            }
        Log(Translate(QStringLiteral("Base de dados selecionada : ")) + chosen);
    }
    Log(Translate(QStringLiteral("Selecione a ação a ser tomada.")));
    for (QPushButton* button : {pBotaoVerificar, pBotaoRefazerIndices, pBotaoReconstruir, pBotaoRepararTabela})
        button->setEnabled(true);
    pMenuItemAcao->menuAction()->setEnabled(true);
    ResetBars();
}

void TpFrmPrincipalReparador::ResetBars()
{
    pProgressBarVerificacao->setValue(0);
    pProgressBarReconstrucao->setValue(0);
}

// With one table chosen the bars are left as the caller set them, so commands call ResetBars
// before coming here. With all tables the bars go back before each one; passing false resets just
// the verification bar and leaves the reconstruction bar alone.
void TpFrmPrincipalReparador::ForEachChosenTable(
    const std::function<void(TpFrmPrincipalReparador*, TTable*)>& operation, bool resetBothBars)
{
    if (selectedTable_ != nullptr) {
        operation(this, selectedTable_);
        return;
    }
    for (TTable* table : pDataModule->Tables()) {
        if (resetBothBars)
            ResetBars();
        else
            pProgressBarVerificacao->setValue(0);
        operation(this, table);
    }
}

void TpFrmPrincipalReparador::pBotaoVerificarClick(QObject*)
{
    const TCursorGuard hourglass;
    ResetBars();
    Log(Translate(QStringLiteral("Ação : Verificar a base de dados")));
    // The operation type returns void, so VerifyTable's result is dropped here. The closing line
    // below marks the end of the run, not its outcome.
    ForEachChosenTable(VerifyTable, false);
    Log(Translate(QStringLiteral("Concluído!")));
}

void TpFrmPrincipalReparador::pMenuItemVerificarClick(QObject* Sender) { pBotaoVerificarClick(Sender); }

// One box for the whole command, instead of a failure for every table.
bool TpFrmPrincipalReparador::DataDirectoryWritable()
{
    // The backup folder need not exist yet: BackupTable creates it inside the data folder, so
    // write access to the data folder is enough then. If it does exist, it must be writable too.
    const QFileInfo backupFolder(dataDirectory_ + QStringLiteral("ReparadorBAK"));
    if (QFileInfo(dataDirectory_).isWritable() && (!backupFolder.exists() || backupFolder.isWritable()))
        return true;
    const QString message = Translate(QStringLiteral("Não é possível gravar na pasta de dados "))
                          + QDir::cleanPath(dataDirectory_)
                          + Translate(QStringLiteral(".\nVerifique as permissões da pasta e tente novamente."));
    Application->MessageBox(message, Translate(QStringLiteral("Pasta de dados protegida")), MB_ICONERROR | MB_OK);
    Log(message);
    return false;
}

// Loops over the tables itself instead of using ForEachChosenTable, so this handler neither resets
// the bars nor writes opening or closing lines to the log.
void TpFrmPrincipalReparador::pBotaoRepararTabelaClick(QObject*)
{
    const TCursorGuard hourglass;
    if (!DataDirectoryWritable())
        return;
    if (selectedTable_ != nullptr) {
        RepairTable(this, selectedTable_);
        return;
    }
    for (TTable* table : pDataModule->Tables())
        RepairTable(this, table);
}

void TpFrmPrincipalReparador::pBotaoReconstruirClick(QObject*)
{
    const TCursorGuard hourglass;
    ResetBars();
    Log(Translate(QStringLiteral("Ação : Reconstruir tabela")));
    const int answer = Application->MessageBox(
        Translate(
            "Este procedimento poderá levar alguns minutos.\nSerá feita uma cópia de segurança da(s) tabela(s).\n"
            "É extremamente indicado que, uma vez iniciado,\no processo não seja interrompido! \n\nDeseja continuar?"),
        Translate(QStringLiteral("Atenção!")), MB_YESNO);
    // The folder is tested after a yes, so a user who declines sees no second box. Any answer but
    // IDYES stops here, with the heading above already in the log.
    if (answer != IDYES || !DataDirectoryWritable())
        return;
    bool everyTableSound = true;
    ForEachChosenTable(
        [&everyTableSound](TpFrmPrincipalReparador* window, TTable* table) {
            const bool rebuilt = RebuildTable(window, table);
            // VerifyTable stands first because && stops at the first false operand: placed after
            // rebuilt, it would be skipped for a table whose rebuild failed. Once one table fails
            // the flag stays false; if table 1 fails to rebuild and table 2 passes both steps, the
            // run still ends with the line about failures.
            everyTableSound = VerifyTable(window, table) && rebuilt && everyTableSound;
        },
        true);
    Log(everyTableSound ? Translate(QStringLiteral("Concluído!"))
                        : Translate(QStringLiteral("Concluído com falhas: veja as mensagens acima.")));
}

void TpFrmPrincipalReparador::pBotaoRefazerIndicesClick(QObject*)
{
    const TCursorGuard hourglass;
    ResetBars();
    Log(Translate(QStringLiteral("Ação : Reconstruir os índices")));
    ForEachChosenTable(
        [](TpFrmPrincipalReparador* window, TTable* table) {
            // Checking comes after rebuilding, so the messages in the log describe the table as
            // the rebuild left it.
            RebuildIndexes(window, table);
            VerifyTable(window, table);
        },
        true);
    Log(Translate(QStringLiteral("Concluído!")));
}

void TpFrmPrincipalReparador::pMenuItemReconstruirIndicesClick(QObject* Sender) { pBotaoRefazerIndicesClick(Sender); }

void TpFrmPrincipalReparador::pBotaoCompactarClick(QObject*)
{
    const QString question = Translate(QStringLiteral("Este procedimento poderá levar alguns minutos.\n"))
                           + Translate(QStringLiteral("É extremamente indicado que, uma vez iniciado,\n"))
                           + Translate(QStringLiteral("o processo de COMPACTAÇÃO não seja interrompido! \n\n"))
                           + Translate(QStringLiteral("Deseja continuar?"));
    // The question comes before anything is touched, so declining leaves the bars and the log as
    // they were.
    if (Application->MessageBox(question, Translate(QStringLiteral("Atenção!")), MB_YESNO) != IDYES)
        return;
    const TCursorGuard hourglass;
    ResetBars();
    Log(Translate(QStringLiteral("Ação : Compactar a base de dados")));
    ForEachChosenTable(
        [](TpFrmPrincipalReparador* window, TTable* table) {
            PackTable(window, table);
            VerifyTable(window, table);
        },
        true);
    Log(Translate(QStringLiteral("Concluído!")));
}

// Empties just the text; the chosen table and the bars keep their state.
void TpFrmPrincipalReparador::pButtonLimparClick(QObject*) { pMemoMensagem->clear(); }

void TpFrmPrincipalReparador::pMenuItemSairClick(QObject*) { Application->Terminate(); }

void TpFrmPrincipalReparador::Sair1Click(QObject*) { Application->Terminate(); }

// The text box is the only place the log lives. Lines removed by clearing it or by choosing a
// table are gone, and printing takes whatever it holds at that moment.
void TpFrmPrincipalReparador::Log(const QString& line) { pMemoMensagem->appendPlainText(line); }
