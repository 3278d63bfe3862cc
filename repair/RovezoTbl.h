#pragma once

#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <functional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TTable;
class TTranslator;

// The periodization program's language: 1 Portuguese, 0 English (also when it cannot be read).
int PeriodizationLanguage();

// The repair window: pick one table or all of them, run a command on the choice, read what
// happened in the log.
class TpFrmPrincipalReparador : public QMainWindow {
    Q_OBJECT

public:
    explicit TpFrmPrincipalReparador(QWidget* owner = nullptr);
    ~TpFrmPrincipalReparador() override;

    QWidget* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* pLabelPeriodization = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QLabel* Mensagem = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QComboBox* pComboBoxTabelas = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QProgressBar* pProgressBarVerificacao = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QProgressBar* pProgressBarReconstrucao = nullptr;
    QGroupBox* GroupBox5 = nullptr;
    QPushButton* pBotaoVerificar = nullptr;
    QPushButton* pBotaoRepararTabela = nullptr;
    QPushButton* pBotaoRefazerIndices = nullptr;
    QPushButton* pBotaoReconstruir = nullptr;
    QPushButton* pBotaoCompactar = nullptr;
    QGroupBox* GroupBox6 = nullptr;
    QPlainTextEdit* pMemoMensagem = nullptr;
    QPushButton* pBotaoImprimirMensagem = nullptr;
    QPushButton* pButtonLimpar = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Label3 = nullptr;
    TTranslator* IvTranslator1 = nullptr;

    QMenuBar* pMenuPrincipal = nullptr;
    QMenu* pMenuItemBasedeDados = nullptr;
    QAction* pMenuItemTodasAsBases = nullptr;
    QMenu* pMenuItemAcao = nullptr;
    QAction* pMenuItemVerificar = nullptr;
    QAction* pMenuItemReconstruirIndices = nullptr;
    QAction* pMenuItemRepararTabela = nullptr;
    QAction* EsvaziarBasedeDados1 = nullptr;
    QAction* CompactarTabela1 = nullptr;
    QAction* Sair1 = nullptr;

    // The folder of the tables, ending with a path separator; every path is formed from it.
    QString DataDirectory() const { return dataDirectory_; }
    // The chosen table; null means all tables.
    TTable* SelectedTable() const { return selectedTable_; }

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void SelecionaBaseDeDados(QObject* Sender);
    void pComboBoxTabelasChange(QObject* Sender);
    void pBotaoVerificarClick(QObject* Sender);
    void pMenuItemVerificarClick(QObject* Sender);
    void pBotaoRepararTabelaClick(QObject* Sender);
    void pBotaoReconstruirClick(QObject* Sender);
    void pBotaoRefazerIndicesClick(QObject* Sender);
    void pMenuItemReconstruirIndicesClick(QObject* Sender);
    void pBotaoCompactarClick(QObject* Sender);
    void pBotaoImprimirMensagemClick(QObject* Sender);
    void pButtonLimparClick(QObject* Sender);
    void pMenuItemSairClick(QObject* Sender);
    void Sair1Click(QObject* Sender);

    // Appends one line to the log as it stands.
    void Log(const QString& line);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void CreateBanner(QWidget* client);
    void CreateChoiceAndProgress(QWidget* box);
    void CreateCommandButtons(QWidget* box);
    void CreateLogArea(QWidget* box);
    void CreateMenu();
    QPushButton* CommandButton(QWidget* parent, const char* name, const QString& caption, int top,
                               void (TpFrmPrincipalReparador::*handler)(QObject*));
    QAction* MenuItem(QMenu* menu, const char* name, const QString& caption,
                      void (TpFrmPrincipalReparador::*handler)(QObject*));
    void AddTableItems();
    void ResetBars();
    // Tells the user when the data directory cannot be written.
    bool DataDirectoryWritable();
    // Runs the operation on the chosen table, or on every table with the bars reset first.
    void ForEachChosenTable(const std::function<void(TpFrmPrincipalReparador*, TTable*)>& operation,
                            bool resetBothBars);

    QString dataDirectory_;
    TTable* selectedTable_ = nullptr;
    bool shown_ = false;
};

// The repair window while it exists.
extern TpFrmPrincipalReparador* pFrmPrincipalReparador;

// The per-table operations of the window's commands. Verify and rebuild are false when they
// reported a failure.
bool VerifyTable(TpFrmPrincipalReparador* window, TTable* table);
// Raises EDatabaseError when the table cannot be examined; a table without files has none.
bool HasAutoIncField(TpFrmPrincipalReparador* window, TTable* table);
bool RebuildTable(TpFrmPrincipalReparador* window, TTable* table);
void RebuildIndexes(TpFrmPrincipalReparador* window, TTable* table);
void RepairTable(TpFrmPrincipalReparador* window, TTable* table);
void PackTable(TpFrmPrincipalReparador* window, TTable* table);

// Opens the table; false when its file is missing, cut short, emptied or overwritten.
bool OpenedWhole(TTable& table);
// Puts a sound table of the table's definitions in its place, with every record still
// readable from the pages of the damaged file at damagedCopy, and logs how many came back
// and how many are lost.
void SalvageTable(TpFrmPrincipalReparador* window, TTable* table, const QString& damagedCopy);

// Results of BackupTable.
inline constexpr int BackupDone = 0;
inline constexpr int BackupNoRoom = 100;
inline constexpr int BackupTooMany = 110;
inline constexpr int BackupNoFiles = 120;
inline constexpr int BackupFailed = 130;

// Copies every file of the table into the backup folder under a fresh number. Unless
// copyPath is "0" on entry it receives the path of the copy of the table's data file.
int BackupTable(TpFrmPrincipalReparador* window, TTable* table, QString& copyPath);
// Bytes of a file; 0 when it cannot be read.
std::int64_t FileSize(TpFrmPrincipalReparador* window, const QString& fileName);
// Bytes of the table's data, primary index, blob and secondary index files.
std::int64_t TableFilesSize(TpFrmPrincipalReparador* window, TTable* table);
// Bytes free for this user on the file system of the data directory.
std::int64_t DiskFreeSpace(TpFrmPrincipalReparador* window);
