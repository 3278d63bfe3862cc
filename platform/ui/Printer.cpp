/*
 * Runs print jobs through a QPrinter, either on a system printer or, while a PDF path is set, into
 * PDF files. MakeDevice builds a new device whenever the target changes, which is allowed only
 * between jobs. BeginDoc opens a painter on that device and lends both to the canvas; EndDoc or
 * Abort takes them back. The painter's existence is itself the sign that a job is open, and the
 * job methods check it first. Page measures come from the device's layout, and a finished PDF may
 * get its author appended.
 */
#include "platform/ui/Printer.h"

#include "platform/core/Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <utility>

namespace {

const QString PdfPrinterName = QStringLiteral("PDF");
// Stands for a paper that PaperSizes does not list. PaperId does not know it, so SetPrinter
// refuses a mode that carries it with DM_PAPERSIZE set; clear that bit to leave such a paper as it
// is.
constexpr short DMPAPER_USER = 256;

// Read in both directions, by PaperCode and PaperId, so one new row serves both and each code and
// size may appear once.
constexpr std::array<std::pair<short, QPageSize::PageSizeId>, 5> PaperSizes{{
    {DMPAPER_LETTER, QPageSize::Letter},
    {DMPAPER_LEGAL, QPageSize::Legal},
    {DMPAPER_A3, QPageSize::A3},
    {DMPAPER_A4, QPageSize::A4},
    {DMPAPER_A5, QPageSize::A5},
}};

short PaperCode(QPageSize::PageSizeId id)
{
    for (const auto& [code, size] : PaperSizes) {
        if (size == id)
            return code;
    }
    return DMPAPER_USER;
}

std::optional<QPageSize::PageSizeId> PaperId(short code)
{
    for (const auto& [known, size] : PaperSizes) {
        if (known == code)
            return size;
    }
    return std::nullopt;
}

std::unique_ptr<TPrinter> instance;

// A PDF text string: UTF-16 with its byte-order mark, in hexadecimal.
QByteArray PdfText(const QString& text)
{
    // The high byte comes first, to match the mark: "Aé" becomes <FEFF004100E9>. Hexadecimal needs
    // no escaping of brackets or backslashes in the author's name.
    QByteArray utf16("\xFE\xFF", 2);
    for (const QChar c : text) {
        utf16.append(static_cast<char>(c.unicode() >> 8));
        utf16.append(static_cast<char>(c.unicode() & 0xFF));
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

QByteArray TrailerValue(const QByteArray& trailer, const char* key)
{
    // Takes the first number after the key: "/Info 12 0 R" gives "12". A missing key gives an
    // empty result, which AddPdfAuthor checks.
    const QRegularExpression pattern(QStringLiteral("/%1\\s+(\\d+)").arg(QLatin1String(key)));
    return pattern.match(QString::fromLatin1(trailer)).captured(1).toLatin1();
}

// The document information dictionary of a finished PDF file gets the author, written as an
// update appended to the file, so that nothing the file holds moves.
void AddPdfAuthor(const QString& path, const QString& author)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return;
    const QByteArray pdf = file.readAll();
    // The last trailer is the one in force, since updates are appended. The test below also
    // catches a missing startxref, because -1 is less than any found trailer position.
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    const qsizetype startAt = pdf.lastIndexOf("startxref");
    if (trailerAt < 0 || startAt < trailerAt)
        return;
    const QByteArray trailer = pdf.mid(trailerAt, startAt - trailerAt);
    const QByteArray info = TrailerValue(trailer, "Info");
    const QByteArray size = TrailerValue(trailer, "Size");
    const QByteArray root = TrailerValue(trailer, "Root");
    // Skips the 9 characters of "startxref" and takes the line after it, the offset of the present
    // cross-reference table.
    const QByteArray previous = pdf.mid(startAt + 9).trimmed().split('\n').value(0).trimmed();
    // The leading line break keeps a search for object 2 from matching the end of "12 0 obj".
    const QByteArray objectStart = '\n' + info + " 0 obj\n<<\n";
    const qsizetype bodyAt = pdf.indexOf(objectStart);
    const qsizetype bodyEnd = pdf.indexOf(">>\nendobj", bodyAt);
    // If anything expected is absent, the file is left untouched, since nothing has been written
    // yet.
    if (info.isEmpty() || size.isEmpty() || root.isEmpty() || bodyAt < 0 || bodyEnd < 0)
        return;
    // The new object replaces the old one entirely, so the existing entries are copied into it
    // ahead of the author.
    const QByteArray body = pdf.mid(bodyAt + objectStart.size(), bodyEnd - bodyAt - objectStart.size());
    const qsizetype objectAt = pdf.size();
    QByteArray update = info + " 0 obj\n<<\n" + body + "/Author " + PdfText(author) + "\n>>\nendobj\n";
    // Must be computed before the table is added to the update: a file of 5000 bytes and an object
    // of 200 put the table at 5200.
    const qsizetype xrefAt = objectAt + update.size();
    // One entry for one object, in the fixed 20-byte form: offset 5000 is written as 0000005000.
    // The object keeps its number, so Size stays the same, and Prev leads readers to the old table
    // for all other objects.
    update += "xref\n" + info + " 1\n" + QByteArray::number(objectAt).rightJustified(10, '0') + " 00000 n \n";
    update += "trailer\n<<\n/Size " + size + "\n/Info " + info + " 0 R\n/Root " + root + " 0 R\n/Prev " + previous
            + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    file.seek(objectAt);
    file.write(update);
}

}  // namespace

TPrinter::TPrinter()
{
    const QString pdf = qEnvironmentVariable("VYMEX_PRINT_TO_PDF");
    pdfPath_ = pdf;
    MakeDevice();
}

TPrinter::~TPrinter()
{
    // An unfinished job is cancelled, not completed. The check matters because Abort throws when
    // no job is open, and the painter has to end before its device is destroyed.
    if (Printing())
        Abort();
}

QStringList TPrinter::Printers() const
{
    // PDF output takes precedence, so hiding the system's printers has no effect while a path is
    // set.
    if (!pdfPath_.isEmpty())
        return {PdfPrinterName};
    if (!systemPrintersVisible_)
        return {};
    return QPrinterInfo::availablePrinterNames();
}

int TPrinter::PrinterIndex() const
{
    // Gives -1 when the list lacks the device's name, for instance while the system's printers are
    // hidden.
    const QString current = !pdfPath_.isEmpty() ? PdfPrinterName : device_->printerName();
    return static_cast<int>(Printers().indexOf(current));
}

void TPrinter::SetPrinterIndex(int index)
{
    // Another printer is another device: the open job's painter would be left without one.
    if (Printing())
        throw EPrinter(QStringLiteral("Printing in progress"));
    const QStringList printers = Printers();
    if (index >= printers.size())
        throw EPrinter(QStringLiteral("Printer index out of range"));
    // A negative index clears the name, and MakeDevice then leaves QPrinter on its default
    // printer.
    printerName_ = index < 0 ? QString() : printers.at(index);
    MakeDevice();
}

TPrinterOrientation TPrinter::Orientation() const
{
    return device_->pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

void TPrinter::SetOrientation(TPrinterOrientation orientation)
{
    device_->setPageOrientation(orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TPrinter::BeginDoc()
{
    if (Printing())
        throw EPrinter(QStringLiteral("Printing in progress"));
    if (!HasPrinters())
        throw EPrinter(QStringLiteral("There is no default printer currently selected"));
    // The title and file name must be set before the painter begins, because that starts the job.
    // The counter rises here, so a job that then fails to start still uses up its number.
    device_->setDocName(title_);
    if (!pdfPath_.isEmpty())
        device_->setOutputFileName(PdfJobFile(++pdfJobs_));
    // Held locally until begin succeeds; on failure Printing() stays false and another BeginDoc is
    // possible.
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(device_.get()))
        throw EPrinter(QStringLiteral("Printer selected is not valid"));
    painter_ = std::move(painter);
    aborted_ = false;
    // The first page is already open, so callers use NewPage only between pages.
    pageNumber_ = 1;
    canvas_.SetDevice(device_.get(), painter_.get());
}

void TPrinter::EndDoc()
{
    if (!Printing())
        throw EPrinter(QStringLiteral("Printer is not currently printing"));
    // Ending the painter completes the file, which AddPdfAuthor then reads back. The page number
    // and the aborted flag keep their values until the next BeginDoc.
    painter_->end();
    painter_.reset();
    canvas_.SetDevice(nullptr);
    if (!pdfPath_.isEmpty() && !author_.isEmpty())
        AddPdfAuthor(device_->outputFileName(), author_);
}

void TPrinter::NewPage()
{
    if (!Printing())
        throw EPrinter(QStringLiteral("Printer is not currently printing"));
    if (!device_->newPage())
        throw EPrinter(QStringLiteral("The printer refused a new page"));
    ++pageNumber_;
}

void TPrinter::Abort()
{
    if (!Printing())
        throw EPrinter(QStringLiteral("Printer is not currently printing"));
    // Comes before the painter's end, which would otherwise finish the job normally.
    device_->abort();
    painter_->end();
    painter_.reset();
    canvas_.SetDevice(nullptr);
    aborted_ = true;
}

QString TPrinter::PdfJobFile(int job) const
{
    // "out-%1.pdf" gives "out-3.pdf" for job 3. Without the marker, "a.b.pdf" stays as it is for
    // job 1 and becomes "a.b-2.pdf" for job 2: only the last suffix is split off.
    if (pdfPath_.contains(QStringLiteral("%1")))
        return pdfPath_.arg(job);
    if (job == 1)
        return pdfPath_;
    const QFileInfo file(pdfPath_);
    const QString suffix = file.suffix().isEmpty() ? QString() : QStringLiteral(".") + file.suffix();
    return file.dir().filePath(file.completeBaseName() + QStringLiteral("-%1").arg(job) + suffix);
}

int TPrinter::Dots(double millimetres) const
{
    // Rounds to the nearest dot: 210 mm at 300 dots per inch is 2480.3, so 2480.
    return static_cast<int>(std::lround(millimetres / 25.4 * device_->resolution()));
}

int TPrinter::DeviceCaps(TDeviceCap cap) const
{
    if (!HasPrinters())
        return 0;
    // The sheet is the whole paper, the printable part what the margins leave. On A4 at 300 dots
    // per inch with 10 mm margins, PHYSICALWIDTH is 2480, HORZRES 2244 and PHYSICALOFFSETX 118.
    const QPageLayout layout = device_->pageLayout();
    const QRectF sheet = layout.fullRect(QPageLayout::Millimeter);
    const QRectF printable = layout.paintRect(QPageLayout::Millimeter);
    switch (cap) {
    case HORZSIZE: return static_cast<int>(std::lround(printable.width()));
    case VERTSIZE: return static_cast<int>(std::lround(printable.height()));
    case HORZRES: return Dots(printable.width());
    case VERTRES: return Dots(printable.height());
    case LOGPIXELSX:
    case LOGPIXELSY: return device_->resolution();
    case PHYSICALWIDTH: return Dots(sheet.width());
    case PHYSICALHEIGHT: return Dots(sheet.height());
    case PHYSICALOFFSETX: return Dots(printable.left());
    case PHYSICALOFFSETY: return Dots(printable.top());
    }
    return 0;
}

void TPrinter::GetPrinter(QString& device, QString& driver, QString& port, std::optional<TDeviceMode>& mode) const
{
    // Clears every output first, so without a printer the caller gets empty names and no mode, not
    // leftovers.
    mode.reset();
    device.clear();
    driver.clear();
    port.clear();
    if (!HasPrinters())
        return;
    const bool pdf = !pdfPath_.isEmpty();
    device = pdf ? PdfPrinterName : device_->printerName();
    driver = pdf ? QStringLiteral("PDF") : QStringLiteral("CUPS");
    port = pdf ? pdfPath_ : device;
    // Both field bits are set by default, so handing this mode back applies paper and orientation
    // unless the caller clears one.
    TDeviceMode current;
    current.dmPaperSize = PaperCode(device_->pageLayout().pageSize().id());
    current.dmOrientation = Orientation() == poLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    mode = current;
}

void TPrinter::SetPrinter(const QString& device, const QString& driver, const QString& port, const TDeviceMode& mode)
{
    Q_UNUSED(driver);
    Q_UNUSED(port);
    // An empty device name passes the check; the settings go to the device in use.
    if (!HasPrinters() || (!device.isEmpty() && !Printers().contains(device))) {
        throw EPrinter(QStringLiteral("Printer selected is not valid"));
    }
    // Paper comes first: if it is refused, the exception leaves the orientation unchanged.
    if ((mode.dmFields & DM_PAPERSIZE) != 0) {
        const auto paper = PaperId(mode.dmPaperSize);
        if (!paper || !device_->setPageSize(QPageSize(*paper))) {
            throw EPrinter(QStringLiteral("The printer refused the paper size"));
        }
    }
    if ((mode.dmFields & DM_ORIENTATION) != 0) {
        SetOrientation(mode.dmOrientation == DMORIENT_LANDSCAPE ? poLandscape : poPortrait);
    }
}

void TPrinter::SetOutputPdf(const QString& path, int dotsPerInch, QPageSize::PageSizeId paper,
                            const QMarginsF& marginsMm)
{
    if (Printing())
        throw EPrinter(QStringLiteral("Printing in progress"));
    pdfPath_ = path;
    pdfDotsPerInch_ = dotsPerInch;
    pdfPaper_ = paper;
    pdfMargins_ = marginsMm;
    // File numbering starts again with each new target. The printer name is dropped too, as it may
    // come from the other kind of list, such as "PDF".
    pdfJobs_ = 0;
    printerName_.clear();
    MakeDevice();
}

void TPrinter::SetSystemPrintersVisible(bool visible) { systemPrintersVisible_ = visible; }

void TPrinter::MakeDevice()
{
    // The new device starts with its own defaults, so an orientation or system paper set earlier
    // is lost; choose the printer before setting them. No job may be open, since the old device is
    // destroyed here.
    auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!pdfPath_.isEmpty()) {
        device->setOutputFormat(QPrinter::PdfFormat);
        device->setOutputFileName(pdfPath_);
        device->setResolution(pdfDotsPerInch_);
        device->setPageSize(QPageSize(pdfPaper_));
        device->setPageMargins(pdfMargins_, QPageLayout::Millimeter);
    } else if (!printerName_.isEmpty()) {
        device->setPrinterName(printerName_);
    }
    // Puts the painter's origin at the corner of the printable area, in line with HORZRES and
    // VERTRES.
    device->setFullPage(false);
    device_ = std::move(device);
    // Lets the canvas measure text at the printer's resolution before a job begins.
    canvas_.Font()->SetPixelsPerInch(device_->resolution());
}

TPrinter* Printer()
{
    // Made on first use, which is also when the environment variable is read.
    if (!instance) {
        instance = std::make_unique<TPrinter>();
        // The printer must go before the application object that its device needs.
        qAddPostRoutine([] { instance.reset(); });
    }
    return instance.get();
}
