/*
 * Encodes a chart's drawing commands into a byte buffer and walks that buffer to redraw the chart,
 * list the commands as program text, or apply the axis selections again. The Record methods append
 * at the end, while each walk starts at the front with its own RecordReader. Before decoding a
 * record, a walk asks OperandBytes for its size and stops if the buffer is too short. The writers,
 * OperandBytes and the switches must therefore agree on every layout. During a redraw, a Replay
 * object holds the replay flag and later restores the pen values.
 */
#include "controls/qvrGraph.h"

#include <QtEndian>

#include <bit>

// The recording of a chart: records of one opcode byte and its operands, little-endian, with
// no padding. Points are world values, so each paint and each print replays them at its own
// geometry.

namespace {

// clang-format off
enum Opcode : std::uint8_t {
    // These numbers are the bytes stored in the recording. A new opcode with operands needs its
    // size in OperandBytes, or the walks would take its operands for opcodes.
    opMove = 1, opLine = 2, opFirstYAxis = 5, opSecondYAxis = 6, opPenColor = 7,
    opPenStyle = 8, opPenWidth = 9, opSymbol = 10, opSymbolStyle = 11
};
// clang-format on

void AppendByte(QByteArray& recording, std::uint8_t value) { recording.append(static_cast<char>(value)); }

void AppendInt32(QByteArray& recording, std::int32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    recording.append(bytes, 4);
}

void AppendInt(QByteArray& recording, Opcode opcode, std::int32_t value)
{
    AppendByte(recording, opcode);
    AppendInt32(recording, value);
}

// Writes nine bytes: the opcode, then x and y. The floats are converted as 32-bit patterns, so the
// byte order is fixed and no digit is lost.
void AppendPoint(QByteArray& recording, Opcode opcode, float x, float y)
{
    AppendByte(recording, opcode);
    char bytes[8];
    qToLittleEndian(std::bit_cast<std::uint32_t>(x), bytes);
    qToLittleEndian(std::bit_cast<std::uint32_t>(y), bytes + 4);
    recording.append(bytes, 8);
}

// Reads records from the start of a recording; a record cut short ends the walk.
class RecordReader {
public:
    explicit RecordReader(const QByteArray& data) : data_(data) {}

    bool AtEnd() const { return pos_ >= data_.size(); }
    std::uint8_t Opcode() { return Byte(); }
    // Byte() does not check the end itself, so this must be asked before the operands are read.
    bool Has(qsizetype bytes) const { return pos_ + bytes <= data_.size(); }

    std::uint8_t Byte() { return static_cast<std::uint8_t>(data_[pos_++]); }
    // Byte by byte: a copy out of the buffer trips a false bounds warning under sanitizers.
    std::int32_t Int()
    {
        // Collected unsigned so that the top byte can be shifted into the sign bit. The bytes 01
        // 02 00 00 give 513, and four bytes FF give -1.
        std::uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8)
            value |= std::uint32_t{Byte()} << shift;
        return static_cast<std::int32_t>(value);
    }
    float Float() { return std::bit_cast<float>(Int()); }

private:
    const QByteArray& data_;
    qsizetype pos_ = 0;
};

// Sizes exclude the opcode byte. The symbol style's 18 are 1 + 4 + 4 + 4 + 1 + 4, in the order
// RecordSymbolStyle writes them. The axis opcodes have no operands and fall to the default.
qsizetype OperandBytes(std::uint8_t opcode)
{
    switch (opcode) {
    case opMove:
    case opLine:
    case opSymbol: return 8;
    case opPenColor:
    case opPenWidth: return 4;
    case opPenStyle: return 1;
    case opSymbolStyle: return 18;
    default: return 0;
    }
}

// Fifteen digits show the float's widened value, so 0.1f is written as 0.100000001490116.
QString F(float value)
{
    // A program text, so always with a point as decimal separator.
    return QString::number(static_cast<double>(value), 'g', 15);
}

// Pads the name to 18 characters so that the equals signs of the six symbol lines stand in one
// column.
QString SymbolLine(const char* name, std::int32_t value)
{
    return QString::fromLatin1(name).leftJustified(18) + "= " + QString::number(value) + ";";
}

}  // namespace

// --- writing ---

void TqvrGraph::RecordMove(float x, float y) { AppendPoint(recording_, opMove, x, y); }

void TqvrGraph::RecordLine(float x, float y) { AppendPoint(recording_, opLine, x, y); }

void TqvrGraph::RecordSymbol(float x, float y) { AppendPoint(recording_, opSymbol, x, y); }

void TqvrGraph::RecordYAxis(bool second) { AppendByte(recording_, second ? opSecondYAxis : opFirstYAxis); }

void TqvrGraph::RecordPenColor(TColor color) { AppendInt(recording_, opPenColor, color); }

void TqvrGraph::RecordPenStyle(TPenStyle style)
{
    AppendByte(recording_, opPenStyle);
    AppendByte(recording_, style);
}

void TqvrGraph::RecordPenWidth(int width) { AppendInt(recording_, opPenWidth, width); }

// The field order is part of the format: DesenhaGrafico and getComandos read the fields back in
// just this sequence.
void TqvrGraph::RecordSymbolStyle(const SymbolStyle& style)
{
    AppendByte(recording_, opSymbolStyle);
    AppendByte(recording_, style.shape);
    AppendInt32(recording_, style.penWidth);
    AppendInt32(recording_, style.penColor);
    AppendInt32(recording_, style.brushColor);
    AppendByte(recording_, style.brushStyle);
    AppendInt32(recording_, style.halfSize);
}

// --- replay and text form ---

// Holds the replay flag and the pen values a replay changes, and gives them back also
// when a drawing call raises.
class TqvrGraph::Replay {
public:
    Replay(TqvrGraph& graph, TCanvas* canvas)
        : graph_(graph), canvas_(canvas), printerPenWidth_(graph.printerPenWidth_), penWidth_(graph.penWidth_),
          penColor_(graph.penColor_), penStyle_(graph.penStyle_)
    {
        graph_.replaying_ = true;
    }
    // Runs on a normal return and on an exception alike. symbol_ is not among the restored values,
    // so it keeps the last style replayed.
    ~Replay()
    {
        canvas_->RemoveClip();
        graph_.replaying_ = false;
        graph_.printerPenWidth_ = printerPenWidth_;
        graph_.penWidth_ = penWidth_;
        graph_.penColor_ = penColor_;
        graph_.penStyle_ = penStyle_;
    }
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

private:
    TqvrGraph& graph_;
    TCanvas* canvas_;
    int printerPenWidth_;
    int penWidth_;
    TColor penColor_;
    TPenStyle penStyle_;
};

void TqvrGraph::DesenhaGrafico(TCanvas* canvas)
{
    // A copy: whatever the replayed calls might append is not read back in this replay.
    const QByteArray data = recording_;
    const bool onPrinter = OnPrinter(canvas);
    const Replay replay(*this, canvas);
    if (onPrinter) {
        canvas->SetClipRect({printedLeft_, printedTop_, printedRight_ + 1, printedBottom_ + 1});
        canvas->Pen()->SetWidth(printerPenWidth_);
    } else {
        // Comes before the clip rectangle is built, so that a pending layout is done before the
        // plot bounds are read.
        LayoutIfPending();
        // yEnd_ is the top and yOrigin_ the bottom, because chart values grow upwards while canvas
        // rows grow downwards.
        canvas->SetClipRect({xOrigin_, yEnd_, xEnd_ + 1, yOrigin_ + 1});
        canvas->Pen()->SetWidth(penWidth_);
    }
    // Starts with the colour in force when the recording began, as kept by Clear(). The current
    // pen colour may come from a later record and would tint the first lines.
    penColor_ = startColor_;
    canvas->Pen()->SetColor(startColor_);
    canvas->Pen()->SetStyle(penStyle_);
    canvas->Pen()->SetMode(pmCopy);
    // A recording begins on the first axis, since Clear() selects it, and an axis record switches
    // later.
    SelectYAxis(false);

    RecordReader reader(data);
    while (!reader.AtEnd()) {
        const std::uint8_t opcode = reader.Opcode();
        // A line record with only five operand bytes left ends the replay here instead of being
        // read past the buffer.
        if (!reader.Has(OperandBytes(opcode)))
            break;
        switch (opcode) {
        case opMove: {
            // x is read in a statement of its own because C++ does not fix the order in which
            // arguments are evaluated; two reads in one call could swap x and y.
            const float x = reader.Float();
            MoveScaledTo(x, reader.Float());
            break;
        }
        case opLine: {
            const float x = reader.Float();
            LineScaledTo(x, reader.Float());
            break;
        }
        case opSymbol: {
            const float x = reader.Float();
            DrawSymbolScaled(x, reader.Float());
            break;
        }
        case opFirstYAxis:
        case opSecondYAxis: SelectYAxis(opcode == opSecondYAxis); break;
        // The pen records change only the members here; the Replay destructor puts the earlier
        // values back.
        case opPenColor: penColor_ = reader.Int(); break;
        case opPenStyle: penStyle_ = static_cast<TPenStyle>(reader.Byte()); break;
        case opPenWidth: penWidth_ = reader.Int(); break;
        case opSymbolStyle: {
            SymbolStyle style;
            style.shape = static_cast<TSymbolStyle>(reader.Byte());
            style.penWidth = reader.Int();
            style.penColor = reader.Int();
            style.brushColor = reader.Int();
            style.brushStyle = static_cast<TBrushStyle>(reader.Byte());
            style.halfSize = reader.Int();
            symbol_ = style;
            break;
        }
        default: break;
        }
    }
}

// Makes the same walk as DesenhaGrafico but draws nothing and changes no chart state. A move to
// 1.5 and 2 becomes "pCanvas->MoveTo(1.5, 2);". Axis records add no line.
void TqvrGraph::getComandos(QStringList& lines) const
{
    RecordReader reader(recording_);
    while (!reader.AtEnd()) {
        const std::uint8_t opcode = reader.Opcode();
        if (!reader.Has(OperandBytes(opcode)))
            break;
        switch (opcode) {
        case opMove:
        case opLine:
        case opSymbol: {
            const float x = reader.Float();
            const float y = reader.Float();
            const QString call = opcode == opMove ? "pCanvas->MoveTo("
                               : opcode == opLine ? "pCanvas->LineTo("
                                                  : "DrawSymbolScaled(";
            lines << call + F(x) + ", " + F(y) + ");";
            break;
        }
        case opPenColor: lines << "pCanvas->Pen->Color = " + QString::number(reader.Int()) + ";"; break;
        case opPenStyle: lines << "pCanvas->Pen->Style = " + QString::number(reader.Byte()) + ";"; break;
        case opPenWidth: lines << "pCanvas->Pen->Width = " + QString::number(reader.Int()) + ";"; break;
        case opSymbolStyle:
            // One read per statement keeps the fields in their recorded order.
            lines << SymbolLine("SymbolStyle", reader.Byte());
            lines << SymbolLine("SymbolPenWidth", reader.Int());
            lines << SymbolLine("SymbolBorderColor", reader.Int());
            lines << SymbolLine("SymbolFillColor", reader.Int());
            lines << SymbolLine("SymbolFillStyle", reader.Byte());
            lines << SymbolLine("SymbolHalfHeight", reader.Int());
            break;
        default: break;
        }
    }
}

// Applies the axis records in order and steps over the rest.
void TqvrGraph::RecalculaPontos()
{
    RecordReader reader(recording_);
    while (!reader.AtEnd()) {
        const std::uint8_t opcode = reader.Opcode();
        if (!reader.Has(OperandBytes(opcode)))
            break;
        if (opcode == opFirstYAxis || opcode == opSecondYAxis)
            SelectYAxis(opcode == opSecondYAxis);
        // Moves to the next opcode. Without this, an operand byte of 5 or 6 would pass for an axis
        // record.
        for (qsizetype i = 0; i < OperandBytes(opcode); ++i)
            reader.Byte();
    }
}

void TqvrGraph::Clear()
{
    // Done before the buffer is emptied, so nothing this call may append survives.
    SelectYAxis(false);
    // The records that led to the current colour are about to go, so it becomes the start colour
    // of the next recording.
    startColor_ = penColor_;
    recording_.clear();
    Repaint();
}
