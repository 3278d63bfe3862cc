#pragma once

#include "platform/ui/Canvas.h"

#include <QMarginsF>
#include <QPageSize>
#include <QStringList>

#include <memory>
#include <optional>

class QPainter;
class QPrinter;

// Device facts a printer answers, by the numbers callers know them under.
enum TDeviceCap {
    HORZSIZE = 4,     // printable width, millimetres
    VERTSIZE = 6,     // printable height, millimetres
    HORZRES = 8,      // printable width, dots
    VERTRES = 10,     // printable height, dots
    LOGPIXELSX = 88,  // dots per inch
    LOGPIXELSY = 90,
    PHYSICALWIDTH = 110,  // whole sheet, dots
    PHYSICALHEIGHT = 111,
    PHYSICALOFFSETX = 112,  // from the sheet's edge to the printable area, dots
    PHYSICALOFFSETY = 113,
};

enum TPrinterOrientation { poPortrait, poLandscape };

// Paper sizes by their device-mode numbers.
inline constexpr short DMPAPER_LETTER = 1;
inline constexpr short DMPAPER_LEGAL = 5;
inline constexpr short DMPAPER_A3 = 8;
inline constexpr short DMPAPER_A4 = 9;
inline constexpr short DMPAPER_A5 = 11;
inline constexpr unsigned DM_ORIENTATION = 0x1;
inline constexpr unsigned DM_PAPERSIZE = 0x2;
inline constexpr short DMORIENT_PORTRAIT = 1;
inline constexpr short DMORIENT_LANDSCAPE = 2;

// The settings of the current printer that can be read, changed and handed back.
struct TDeviceMode {
    unsigned dmFields = DM_ORIENTATION | DM_PAPERSIZE;
    short dmOrientation = DMORIENT_PORTRAIT;
    short dmPaperSize = DMPAPER_A4;
};

// The system's printers (CUPS) and one print job at a time. A setting sends every job to a
// PDF file instead (SetOutputPdf, or the environment variable VYMEX_PRINT_TO_PDF): that
// output is then the only printer, by default A4 at 300 dots per inch without margins.
class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    QStringList Printers() const;
    bool HasPrinters() const { return !Printers().isEmpty(); }
    // -1 is the default printer.
    int PrinterIndex() const;
    void SetPrinterIndex(int index);

    QString Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }
    // The author a PDF job records in its document information; none when empty.
    QString Author() const { return author_; }
    void SetAuthor(const QString& author) { author_ = author; }
    TPrinterOrientation Orientation() const;
    void SetOrientation(TPrinterOrientation orientation);

    // Raise EPrinter when a job is already open, no printer exists or the job cannot start.
    void BeginDoc();
    void EndDoc();
    void NewPage();
    void Abort();
    bool Printing() const { return painter_ != nullptr; }
    bool Aborted() const { return aborted_; }
    int PageNumber() const { return pageNumber_; }

    // The job's surface while printing; otherwise it measures at the printer's resolution.
    TCanvas* Canvas() { return &canvas_; }

    int PageWidth() const { return DeviceCaps(HORZRES); }
    int PageHeight() const { return DeviceCaps(VERTRES); }
    int DeviceCaps(TDeviceCap cap) const;

    // The current printer's names and settings; no mode while there is no printer.
    void GetPrinter(QString& device, QString& driver, QString& port, std::optional<TDeviceMode>& mode) const;
    // Hands changed settings back; EPrinter when the printer refuses them.
    void SetPrinter(const QString& device, const QString& driver, const QString& port, const TDeviceMode& mode);

    // Sends jobs to PDF files (an empty path: to the system's printers again), each job a
    // file of its own: a path holding "%1" numbers them from 1; any other path takes the
    // first job, and each later one goes beside it with its number ("job.pdf", "job-2.pdf").
    void SetOutputPdf(const QString& path, int dotsPerInch = 300, QPageSize::PageSizeId paper = QPageSize::A4,
                      const QMarginsF& marginsMm = {});
    QString OutputPdf() const { return pdfPath_; }
    // Hides the system's printers, so that a machine without printers can be shown.
    void SetSystemPrintersVisible(bool visible);

private:
    void MakeDevice();
    QString PdfJobFile(int job) const;
    int Dots(double millimetres) const;

    std::unique_ptr<QPrinter> device_;
    std::unique_ptr<QPainter> painter_;
    TCanvas canvas_;
    QString title_;
    QString author_;
    QString pdfPath_;
    int pdfDotsPerInch_ = 300;
    int pdfJobs_ = 0;
    QPageSize::PageSizeId pdfPaper_ = QPageSize::A4;
    QMarginsF pdfMargins_;
    QString printerName_;
    bool systemPrintersVisible_ = true;
    bool aborted_ = false;
    int pageNumber_ = 0;
};

// The one printer object of the program.
TPrinter* Printer();
