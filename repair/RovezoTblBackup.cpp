// Backup of a table's files, the sizes it measures and the printing of the log.
#include "repair/RovezoTbl.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Files.h"
#include "platform/engine/Table.h"
#include "platform/ui/Application.h"
#include "platform/ui/Printer.h"
#include "repair/DataModuleRovezo.h"
#include "repair/TableFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <limits>

namespace {

// The last number tried, inclusive: 0 to 1001 gives room for 1002 backups of a table.
constexpr int HighestBackupNumber = 1001;

// A backup failure whose reason the user is told, with the code the backup ends with.
class EBackupError : public Exception {
public:
    // The code is what BackupTable returns to its caller. An empty message makes it return the
    // code without showing a box.
    EBackupError(int code, const QString& message) : Exception(message), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

// The number runs straight into the file name that the caller appends: number 7 and "Clientes.db"
// give "BK7Clientes.db" inside the folder. FreeBackupNumber builds the same pattern, so the two
// must change together.
QString BackupPrefix(const QString& folder, int number) { return folder + QStringLiteral("/BK%1").arg(number); }

// The first number whose copies of this table's files are not in the backup folder yet.
int FreeBackupNumber(const QString& folder, const QString& baseName)
{
    // Hidden and system files are listed as well, so that copies carrying those attributes still
    // count as taken.
    const QStringList present = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // The lowest gap is used, not the number after the highest: with copies 0 and 2 present the
    // result is 1. The comparison is by prefix and ignores case, so a copy of a table whose longer
    // name begins with this one also blocks the number, which merely skips it.
    for (int number = 0; number <= HighestBackupNumber; ++number) {
        const QString prefix = QStringLiteral("BK%1").arg(number) + baseName;
        const bool taken = std::any_of(present.begin(), present.end(), [&](const QString& name) {
            return name.startsWith(prefix, Qt::CaseInsensitive);
        });
        if (!taken)
            return number;
    }
    throw EBackupError(BackupTooMany, Translate(QStringLiteral("Muitos backups no diretório '")) + folder);
}

void CopyReplacing(const QString& from, const QString& to)
{
    // QFile::copy refuses to overwrite, hence the removal first. Its result is not checked because
    // the target is normally absent; a target that cannot be removed makes the copy fail and
    // raises the exception.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw Exception(QStringLiteral("Cannot copy %1 to %2").arg(from, to));
}

// Shown for failures that carry no reason of their own, such as a file that cannot be copied.
QString DamagedTableAdvice(const QString& tableName)
{
    return Translate(QStringLiteral("Não foi possível fazer backup da tabela ")) + tableName
         + Translate(QStringLiteral(".\n\n1. Reconstrua os indices e tente novamente ou,"))
         + Translate(QStringLiteral("2. caso já tenha reconstruído os índices, provavelmente a tabela"))
         + Translate(QStringLiteral("está seriamente comprometida. Remova todos os arquivos com o nome "))
         + TableFiles::StemName(tableName)
         + Translate(QStringLiteral(" que se encontram no diretório de Dados para um outro diretório."));
}

void ShowBackupError(const QString& message)
{
    Application->MessageBox(message, Translate(QStringLiteral("Erro no backup")), MB_ICONERROR | MB_OK);
}

// Copies the files and returns the path of the copy of the data file.
QString CopyTableFiles(TpFrmPrincipalReparador* window, TTable* table)
{
    const QString directory = window->DataDirectory();
    const QString tableName = table->TableName();
    const QString baseName = TableFiles::BaseName(tableName);
    const std::int64_t size = TableFilesSize(window, table);
    const std::int64_t free = DiskFreeSpace(window);
    // Space is checked before the folder is made or anything is copied. An exact fit passes. With
    // 5000000 bytes needed and 4200000 free, the message asks for 800000 more.
    if (size > free)
        throw EBackupError(BackupNoRoom, Translate(QStringLiteral("Não foi possível fazer backup da tabela "))
                                             + tableName + Translate(QStringLiteral(",\npor falta de espaço no HD.\n"))
                                             + Translate(QStringLiteral("É necessário liberar, pelo menos, mais "))
                                             + QString::number(size - free) + QStringLiteral(" bytes."));
    const QString folder = directory + QStringLiteral("ReparadorBAK");
    // mkpath also succeeds when the folder already exists, so false means it really could not be
    // made.
    if (!QDir().mkpath(folder))
        throw Exception(QStringLiteral("Cannot create %1").arg(folder));
    // One number is chosen for the whole set, which keeps the files of one backup recognizable as
    // belonging together.
    const int number = FreeBackupNumber(folder, baseName);
    const QStringList files = TableFiles::Matching(directory, baseName);
    // The empty message keeps BackupTable silent: the caller learns of the missing files from the
    // code BackupNoFiles alone.
    if (files.isEmpty())
        throw EBackupError(BackupNoFiles, QString());
    // If a copy fails midway, the files copied before it stay in the folder, so their number
    // counts as taken at the next attempt.
    for (const QString& file : files)
        CopyReplacing(directory + file, BackupPrefix(folder, number) + file);
    // The copy of the data file under the name it really has, which may differ in case.
    return BackupPrefix(folder, number) + QFileInfo(TableFiles::Resolved(directory + tableName)).fileName();
}

// Each line at 100 from the left, one line height and 10 more below the one before; a line
// that would fall below the page starts the next one.
void PrintLines(TPrinter& printer, const QTextDocument& log)
{
    TCanvas& canvas = *printer.Canvas();
    canvas.Font()->SetSize(12);
    int lineOnPage = 0;
    for (QTextBlock line = log.begin(); line.isValid(); line = line.next()) {
        const int height = canvas.TextHeight(line.text());
        // With a text height of 20 the lines start at 30, 60, 90. On a page 100 high the third
        // would end at 110, so it moves to a new page and starts at 30 again.
        int top = (height + 10) * (lineOnPage + 1);
        // The test for lineOnPage keeps a line taller than the page from producing an empty page
        // before it; such a line is printed where it stands.
        if (lineOnPage > 0 && top + height > printer.PageHeight()) {
            printer.NewPage();
            lineOnPage = 0;
            top = height + 10;
        }
        canvas.TextOut(100, top, line.text());
        ++lineOnPage;
    }
}

}  // namespace

// Reports failures derived from Exception through its return code instead of letting them out.
// copyPath is filled after every file has been copied, so on failure it is left empty, or still
// "0" if the caller passed that.
int BackupTable(TpFrmPrincipalReparador* window, TTable* table, QString& copyPath)
{
    const bool wantsPath = copyPath != QLatin1String("0");
    if (wantsPath)
        copyPath.clear();
    try {
        const QString copied = CopyTableFiles(window, table);
        if (wantsPath)
            copyPath = copied;
        // EBackupError derives from Exception, so its handler has to come first or its code would
        // be lost and every failure would end as BackupFailed.
        return BackupDone;
    } catch (const EBackupError& error) {
        if (!error.Message().isEmpty())
            ShowBackupError(error.Message());
        return error.Code();
    } catch (const Exception&) {
        ShowBackupError(DamagedTableAdvice(table->TableName()));
        return BackupFailed;
    }
}

// The file is opened rather than just looked up, so one that exists but cannot be read also counts
// as 0.
std::int64_t FileSize(TpFrmPrincipalReparador*, const QString& fileName)
{
    QFile file(TableFiles::Resolved(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.size();
}

std::int64_t TableFilesSize(TpFrmPrincipalReparador* window, TTable* table)
{
    const QString base = window->DataDirectory() + TableFiles::BaseName(table->TableName());
    std::int64_t size = 0;
    // A table need not have all of these files; a missing one adds 0 to the sum.
    for (const char* extension : TableFiles::SizedExtensions)
        size += FileSize(window, base + QLatin1String(extension));
    return size;
}

// The largest value returned for an unknown size makes the comparison in CopyTableFiles pass for
// any table.
std::int64_t DiskFreeSpace(TpFrmPrincipalReparador* window)
{
    const QStorageInfo storage(window->DataDirectory());
    // When the system cannot tell, the copy itself finds out whether the files fit.
    if (!storage.isValid() || storage.bytesAvailable() < 0)
        return std::numeric_limits<std::int64_t>::max();
    return storage.bytesAvailable();
}

void TpFrmPrincipalReparador::pBotaoImprimirMensagemClick(QObject*)
{
    TPrinter& printer = *Printer();
    const QString titulo = Translate(QStringLiteral("Mensagem de erro - Ruzevovoravi"));
    // Without a printer the log goes into a PDF file in the documents folder.
    const QString arquivo =
        printer.HasPrinters()
            ? QString()
            : FreePdfFileName(DocumentsFolder(), {titulo, FormatDateTime(QStringLiteral("yyyy-mm-dd"), Date())});
    if (!arquivo.isEmpty())
        printer.SetOutputPdf(arquivo);
    // The printer object is reached through a shared pointer, so the PDF target must not outlast
    // this job. The guard is set up before printing begins and therefore also runs when an
    // exception leaves the function.
    const auto devolverImpressoras = qScopeGuard([&] {
        if (!arquivo.isEmpty())
            printer.SetOutputPdf({});
    });
    printer.SetTitle(titulo);
    printer.BeginDoc();
    try {
        PrintLines(printer, *pMemoMensagem->document());
    } catch (...) {
        // Ends the unfinished job before the exception travels on; EndDoc is reached just when
        // every line was printed.
        printer.Abort();
        throw;
    }
    printer.EndDoc();
    // The box names the file, so it appears only once the PDF is really there.
    if (!arquivo.isEmpty() && QFileInfo::exists(arquivo))
        Application->MessageBox(
            Translate(QStringLiteral("Não há impressora instalada. O log foi salvo em PDF nesta pasta:")) + u'\n'
                + QDir::toNativeSeparators(QFileInfo(arquivo).absolutePath()) + QStringLiteral("\n\n")
                + QFileInfo(arquivo).fileName(),
            Translate(QStringLiteral("Ruzevovoravi")), MB_OK | MB_ICONINFORMATION);
}
