/*
 * Copies formatted text between a QTextEdit and a memory buffer in RTF. For saving,
 * PegaRTFDoRichEdit has EscritorRtf gather the wanted range as paragraphs of equally formatted
 * runs and write them out. For loading, InsereRTFNoRichEdit locates the header, LeitorRtf parses
 * the bytes into the same paragraph and run structures, and InserirNaSelecao puts them in place of
 * the selection. Parsing is finished before the editor is touched. Both entry points return the
 * buffer's size, or -1 on failure.
 */
#include "controls/Funcoesrtf.h"

#include <QBuffer>
#include <QColor>
#include <QMap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr qint64 kTamanhoDoBloco = 4096;
// Far beyond what any writer nests; deeper input is refused rather than followed.
constexpr std::size_t kProfundidadeMaxima = 1024;
// 1638 points, the largest size word processors offer, in half points.
constexpr int kMeiosPontosMaximos = 3276;
// Has no version digit, so a header with or without one is found.
constexpr QByteArrayView kCabecalhoRtf = "{\\rtf";

// Character and paragraph properties as RTF carries them; sizes in half points.
struct Caracteres {
    int fonte = -1;  // -1: the document's default font
    // 24 half points are 12 points, the size RTF assumes when none is given.
    int meiosPontos = 24;
    int cor = 0;  // 0: automatic colour
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;
    bool riscado = false;
    // The reader compares with this to decide whether a character continues the last run or starts
    // a new one.
    bool operator==(const Caracteres&) const = default;
};

struct Trecho {
    QString texto;
    Caracteres caracteres;
};

struct Paragrafo {
    std::vector<Trecho> trechos;
    Qt::Alignment alinhamento = Qt::AlignLeft;
    bool fechado = false;  // ended by a paragraph mark
};

// Reduces the flags to exactly one of four values, as the switch in EscreverParagrafo needs.
// Vertical flags are dropped, and no horizontal flag counts as left.
Qt::Alignment AlinhamentoHorizontal(Qt::Alignment alinhamento)
{
    const Qt::Alignment horizontal = alinhamento & Qt::AlignHorizontal_Mask;
    if (horizontal & (Qt::AlignRight | Qt::AlignTrailing))
        return Qt::AlignRight;
    if (horizontal & Qt::AlignHCenter)
        return Qt::AlignHCenter;
    if (horizontal & Qt::AlignJustify)
        return Qt::AlignJustify;
    return Qt::AlignLeft;
}

// ---------------------------------------------------------------------------------------
// Writing

void EscreverTexto(QByteArray& saida, const QString& texto)
{
    for (const QChar caractere : texto) {
        const char16_t codigo = caractere.unicode();
        if (codigo == u'\\' || codigo == u'{' || codigo == u'}') {
            saida += '\\';
            saida += char(codigo);
        } else if (codigo == u'\t') {
            // The space ends the control word and is swallowed by the reader. Without it a
            // following "x" would make the word "tabx".
            saida += "\\tab ";
        } else if (codigo == QChar::LineSeparator) {
            saida += "\\line ";
        } else if (codigo < 0x20 || codigo == QChar::ObjectReplacementCharacter) {
            // Other control characters have no text form here, and the object replacement
            // character is just Qt's placeholder for an embedded object.
            continue;
        } else if (codigo < 0x80) {
            saida += char(codigo);
        } else if (codigo >= 0xA0 && codigo <= 0xFF) {
            // In this range code page 1252 and Unicode agree, so the code is the byte: U+00E9
            // becomes \'e9.
            saida += "\\'" + QByteArray::number(codigo, 16).rightJustified(2, '0');
        } else {
            saida += "\\u" + QByteArray::number(qint16(codigo)) + '?';
        }
    }
}

class EscritorRtf {
public:
    // Covers positions from inicio up to but not including fim. The document is held by reference
    // and must outlive the writer.
    EscritorRtf(const QTextDocument& documento, int inicio, int fim) : documento_(documento), inicio_(inicio), fim_(fim)
    {
        // The default font takes index 0, which \deff0 in the header refers to.
        fontes_.append(documento.defaultFont().family());
    }

    QByteArray Escrever()
    {
        // Must run first: it fills the font and colour lists, whose tables stand ahead of the text
        // that refers to them.
        ColherParagrafos();
        QByteArray saida = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
        EscreverTabelaDeFontes(saida);
        EscreverTabelaDeCores(saida);
        for (const Paragrafo& paragrafo : paragrafos_)
            EscreverParagrafo(saida, paragrafo);
        saida += "}\n";
        return saida;
    }

private:
    void ColherParagrafos()
    {
        // An empty range still yields a complete RTF document, with tables but no paragraphs.
        if (inicio_ >= fim_)
            return;
        for (QTextBlock bloco = documento_.findBlock(inicio_); bloco.isValid() && bloco.position() < fim_;
             bloco = bloco.next()) {
            Paragrafo paragrafo;
            paragrafo.alinhamento = AlinhamentoHorizontal(bloco.blockFormat().alignment());
            // A block's length includes its paragraph mark. For a block at 10 with length 6 the
            // mark is at 15, so the paragraph counts as ended when fim is at least 16.
            paragrafo.fechado = bloco.position() + bloco.length() - 1 < fim_;
            for (auto it = bloco.begin(); !it.atEnd(); ++it)
                ColherFragmento(paragrafo, it.fragment());
            paragrafos_.push_back(std::move(paragrafo));
        }
    }

    void ColherFragmento(Paragrafo& paragrafo, const QTextFragment& fragmento)
    {
        // Clips the fragment to the range: a fragment from 10 to 20 in a range from 12 to 15
        // contributes mid(2, 3).
        const int de = std::max(fragmento.position(), inicio_);
        const int ate = std::min(fragmento.position() + fragmento.length(), fim_);
        if (de >= ate)
            return;
        paragrafo.trechos.push_back(
            {fragmento.text().mid(de - fragmento.position(), ate - de), CaracteresDe(fragmento.charFormat())});
    }

    Caracteres CaracteresDe(const QTextCharFormat& formato)
    {
        // Properties the run does not set itself are taken from the document's default font.
        const QFont fonte = formato.font().resolve(documento_.defaultFont());
        Caracteres caracteres;
        caracteres.fonte = IndiceDaFonte(fonte.family());
        // A font sized in pixels has no point size. It is converted at 96 pixels per inch, so 16
        // pixels become 12 points.
        const qreal pontos = fonte.pointSizeF() > 0 ? fonte.pointSizeF() : fonte.pixelSize() * 72.0 / 96.0;
        caracteres.meiosPontos = qRound(pontos * 2);
        // Without a brush the run has no colour of its own and keeps index 0.
        if (formato.foreground().style() != Qt::NoBrush)
            caracteres.cor = IndiceDaCor(formato.foreground().color());
        caracteres.negrito = fonte.bold();
        caracteres.italico = fonte.italic();
        caracteres.sublinhado = fonte.underline();
        caracteres.riscado = fonte.strikeOut();
        return caracteres;
    }

    int IndiceDaFonte(const QString& familia)
    {
        if (!fontes_.contains(familia))
            fontes_.append(familia);
        // Entries are only appended, so an index handed out earlier stays valid as the \f number.
        return int(fontes_.indexOf(familia));
    }

    int IndiceDaCor(const QColor& cor)
    {
        // rgb() ignores transparency, so colours that differ in alpha alone share an entry.
        const QRgb rgb = cor.rgb();
        auto it = std::find(cores_.begin(), cores_.end(), rgb);
        if (it == cores_.end())
            it = cores_.insert(cores_.end(), rgb);
        // Shifted by one because the table opens with an empty entry for the automatic colour: the
        // first stored colour is \cf1.
        return int(it - cores_.begin()) + 1;
    }

    void EscreverTabelaDeFontes(QByteArray& saida) const
    {
        saida += "{\\fonttbl";
        for (qsizetype i = 0; i < fontes_.size(); ++i) {
            saida += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
            EscreverTexto(saida, fontes_[i]);
            saida += ";}";
        }
        saida += "}\n";
    }

    void EscreverTabelaDeCores(QByteArray& saida) const
    {
        saida += "{\\colortbl ;";
        for (const QRgb rgb : cores_)
            saida += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue"
                   + QByteArray::number(qBlue(rgb)) + ';';
        saida += "}\n";
    }

    static void EscreverParagrafo(QByteArray& saida, const Paragrafo& paragrafo)
    {
        // Resets the paragraph properties, so nothing carries over from the paragraph before.
        saida += "\\pard";
        switch (int(paragrafo.alinhamento)) {
        case Qt::AlignRight: saida += "\\qr"; break;
        case Qt::AlignHCenter: saida += "\\qc"; break;
        case Qt::AlignJustify: saida += "\\qj"; break;
        default: saida += "\\ql"; break;
        }
        for (const Trecho& trecho : paragrafo.trechos)
            EscreverTrecho(saida, trecho);
        // Line breaks in the file are not text to a reader. An unended last paragraph gets no
        // \par, so on insertion it runs on into the text that follows.
        saida += paragrafo.fechado ? "\\par\n" : "\n";
    }

    static void EscreverTrecho(QByteArray& saida, const Trecho& trecho)
    {
        const Caracteres& c = trecho.caracteres;
        // Each run has its own group. The closing brace ends its formatting, so no words are
        // needed to switch bold or underline off.
        saida += "{\\f" + QByteArray::number(c.fonte) + "\\fs" + QByteArray::number(c.meiosPontos);
        if (c.cor > 0)
            saida += "\\cf" + QByteArray::number(c.cor);
        if (c.negrito)
            saida += "\\b";
        if (c.italico)
            saida += "\\i";
        if (c.sublinhado)
            saida += "\\ul";
        if (c.riscado)
            saida += "\\strike";
        // Separates the last control word from the text; otherwise the text "12" after \fs24 would
        // read as \fs2412.
        saida += ' ';
        EscreverTexto(saida, trecho.texto);
        saida += '}';
    }

    const QTextDocument& documento_;
    const int inicio_;
    const int fim_;
    QStringList fontes_;
    std::vector<QRgb> cores_;
    std::vector<Paragrafo> paragrafos_;
};

// ---------------------------------------------------------------------------------------
// Reading

// Bytes 0x80 to 0x9F of code page 1252; the rest of the page is Latin-1.
constexpr std::array<char16_t, 32> kCp1252Alto = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QChar DoCp1252(uchar byte)
{
    // 0x93 reads table entry 19, while 0xE9 is returned unchanged.
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kCp1252Alto[byte - 0x80]);
    return QChar(byte);
}

// Expects a character that passed isxdigit: 'F' and 'f' both give 15.
int DigitoHexadecimal(char c) { return std::isdigit(uchar(c)) ? c - '0' : std::tolower(uchar(c)) - 'a' + 10; }

// Says what the characters of a group are used for: body text, a font name, the end of a colour
// entry, or nothing.
enum class Destino { Texto, TabelaDeFontes, TabelaDeCores, Ignorado };

// The state that an opening brace copies and the matching closing brace restores.
struct EstadoDoGrupo {
    Caracteres caracteres;
    Qt::Alignment alinhamento = Qt::AlignLeft;
    int caracteresAlternativos = 1;  // \ucN
    Destino destino = Destino::Texto;
};

struct DocumentoLido {
    QMap<int, QString> fontes;
    std::vector<QColor> cores;  // invalid: automatic
    int fontePadrao = 0;
    std::vector<Paragrafo> paragrafos;
};

// Names the control words whose group holds no body text; the whole group is then skipped.
bool EhDestinoIgnorado(QByteArrayView palavra)
{
    // clang-format off
    static const std::array<QByteArrayView, 32> destinos = {
        "info",       "stylesheet", "pict",     "header",     "headerl",  "headerr",
        "headerf",    "footer",     "footerl",  "footerr",    "footerf",  "footnote",
        "listtable",  "listoverridetable",      "revtbl",     "rsidtbl",  "generator",
        "xmlnstbl",   "themedata",  "colorschememapping",     "latentstyles",
        "datastore",  "object",     "fldinst",  "filetbl",    "author",   "operator",
        "title",      "subject",    "keywords", "comment",    "doccomm"};
    // clang-format on
    return std::find(destinos.begin(), destinos.end(), palavra) != destinos.end();
}

class LeitorRtf {
public:
    // Only a view is kept, so the bytes must outlive the reader. They must begin with an opening
    // brace, since Grupo() needs an open group.
    explicit LeitorRtf(QByteArrayView dados) : dados_(dados) {}

    // Empty when the outer group is never closed.
    std::optional<DocumentoLido> Ler()
    {
        // There has to be a current paragraph from the start, as text and paragraph marks go to
        // the last one.
        documento_.paragrafos.emplace_back();
        while (posicao_ < dados_.size()) {
            const char c = dados_[posicao_++];
            if (c == '{') {
                if (!AbrirGrupo())
                    return std::nullopt;
            } else if (c == '}') {
                // Reading ends with the outer group; bytes after it are not looked at.
                if (FecharGrupo())
                    return Concluir();
            } else if (c == '\\') {
                LerControle();
            } else if (c != '\r' && c != '\n') {
                Caractere(DoCp1252(uchar(c)));
            }
        }
        return std::nullopt;
    }

private:
    EstadoDoGrupo& Grupo() { return grupos_.back(); }

    // False when the group would nest too deep.
    bool AbrirGrupo()
    {
        if (grupos_.size() >= kProfundidadeMaxima)
            return false;
        // The new group inherits formatting, alignment and destination, so a group nested in a
        // skipped one is skipped too.
        grupos_.push_back(grupos_.empty() ? EstadoDoGrupo{} : grupos_.back());
        // Skipping of fallback characters does not reach across a brace, in either direction.
        alternativosPendentes_ = 0;
        return true;
    }

    // True when the outer group closed.
    bool FecharGrupo()
    {
        alternativosPendentes_ = 0;
        if (!grupos_.empty())
            grupos_.pop_back();
        return grupos_.empty();
    }

    DocumentoLido Concluir()
    {
        auto& paragrafos = documento_.paragrafos;
        // Each \par opens a new paragraph, so text ending in one leaves an empty paragraph behind.
        // Two ended lines thus give two paragraphs, not three. One paragraph remains even for
        // empty input.
        if (paragrafos.size() > 1 && paragrafos.back().trechos.empty())
            paragrafos.pop_back();
        // Moves the result out, so a reader can be used for one document.
        return std::move(documento_);
    }

    bool PularAlternativo()
    {
        if (alternativosPendentes_ == 0)
            return false;
        --alternativosPendentes_;
        return true;
    }

    void LerControle()
    {
        if (posicao_ >= dados_.size())
            return;
        const char c = dados_[posicao_];
        // A control symbol is a single character that is not a letter, with no number and no
        // delimiting space.
        if (!std::isalpha(uchar(c))) {
            ++posicao_;
            Simbolo(c);
            return;
        }
        const qsizetype inicio = posicao_;
        while (posicao_ < dados_.size() && std::isalpha(uchar(dados_[posicao_])))
            ++posicao_;
        const QByteArrayView palavra = dados_.sliced(inicio, posicao_ - inicio);
        const std::optional<int> parametro = LerParametro();
        // One space belongs to the control word; a second one would be text.
        if (posicao_ < dados_.size() && dados_[posicao_] == ' ')
            ++posicao_;
        Palavra(palavra, parametro);
    }

    // Saturates, so an absurd number still reads as one number.
    std::optional<int> LerParametro()
    {
        const qsizetype inicio = posicao_;
        const bool negativo = posicao_ < dados_.size() && dados_[posicao_] == '-';
        if (negativo)
            ++posicao_;
        const qsizetype primeiroDigito = posicao_;
        qint64 valor = 0;
        while (posicao_ < dados_.size() && std::isdigit(uchar(dados_[posicao_]))) {
            // Capping after each digit keeps the next multiplication by ten within 64 bits, and
            // the negated value within int.
            valor = std::min<qint64>(valor * 10 + (dados_[posicao_] - '0'), std::numeric_limits<int>::max());
            ++posicao_;
        }
        if (posicao_ == primeiroDigito) {
            // A hyphen without digits is not a sign but text, so it is given back.
            posicao_ = inicio;
            return std::nullopt;
        }
        return int(negativo ? -valor : valor);
    }

    void Simbolo(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}': Caractere(QChar(c)); break;
        // The digits are read before Caractere decides whether to skip, so a skipped escape counts
        // as one character and leaves no digits behind as text.
        case '\'': Caractere(DoCp1252(LerHexadecimal())); break;
        // Marks a destination that readers may ignore, and this one does so for the whole group.
        case '*': Grupo().destino = Destino::Ignorado; break;
        case '~': Caractere(QChar(0x00A0)); break;
        case '_': Caractere(QChar(0x2011)); break;
        case '\r':
        // A backslash before a line break means the same as \par.
        case '\n': Palavra("par", std::nullopt); break;
        default: break;
        }
    }

    // Up to two hex digits; an escape without any reads as '?'.
    uchar LerHexadecimal()
    {
        int valor = 0;
        int digitos = 0;
        // For \'e9 the value becomes 14, then 14 * 16 + 9 = 233.
        for (; digitos < 2 && posicao_ < dados_.size() && std::isxdigit(uchar(dados_[posicao_])); ++digitos, ++posicao_)
            valor = valor * 16 + DigitoHexadecimal(dados_[posicao_]);
        return digitos > 0 ? uchar(valor) : uchar('?');
    }

    void Palavra(QByteArrayView palavra, std::optional<int> parametro)
    {
        // Comes before the other tests because the raw bytes may contain braces or backslashes and
        // must be jumped over in any destination. The jump stops at the end of the data.
        if (palavra == "bin") {
            posicao_ = std::min(dados_.size(), posicao_ + std::max(0, parametro.value_or(0)));
            return;
        }
        // A whole control word counts as one fallback character.
        if (PularAlternativo())
            return;
        // Handled ahead of the destinations, so that font names can contain Unicode escapes too.
        if (palavra == "u") {
            Unicode(parametro);
            return;
        }
        switch (Grupo().destino) {
        case Destino::Ignorado: return;
        case Destino::TabelaDeFontes: PalavraDaTabelaDeFontes(palavra, parametro); return;
        case Destino::TabelaDeCores: PalavraDaTabelaDeCores(palavra, parametro); return;
        case Destino::Texto: PalavraDoTexto(palavra, parametro); return;
        }
    }

    void PalavraDaTabelaDeFontes(QByteArrayView palavra, std::optional<int> parametro)
    {
        if (palavra == "f") {
            // Starts a font entry; the characters up to the next semicolon become its name.
            fonteAtual_ = parametro.value_or(0);
            nomeDaFonte_.clear();
        }
    }

    void PalavraDaTabelaDeCores(QByteArrayView palavra, std::optional<int> parametro)
    {
        const int valor = std::clamp(parametro.value_or(0), 0, 255);
        if (palavra == "red")
            corAtual_.setRed(valor);
        else if (palavra == "green")
            corAtual_.setGreen(valor);
        else if (palavra == "blue")
            corAtual_.setBlue(valor);
        else
            return;
        // Tells an explicit black from an entry without components, which means the automatic
        // colour.
        corDefinida_ = true;
    }

    static int MeiosPontos(std::optional<int> parametro)
    {
        // A missing, zero or negative size gives 12 points; 9999 is cut to 3276.
        return parametro.value_or(0) > 0 ? std::min(*parametro, kMeiosPontosMaximos) : 24;
    }

    void PalavraDoTexto(QByteArrayView palavra, std::optional<int> parametro)
    {
        Caracteres& c = Grupo().caracteres;
        // \b and \b1 switch on, \b0 switches off.
        const bool ligado = parametro.value_or(1) != 0;
        // Changes apply to the current group and end with it. \pard resets the alignment alone,
        // while \plain resets the character formatting, including the return to the default font.
        if (palavra == "fonttbl")
            Grupo().destino = Destino::TabelaDeFontes;
        else if (palavra == "colortbl")
            Grupo().destino = Destino::TabelaDeCores;
        else if (EhDestinoIgnorado(palavra))
            Grupo().destino = Destino::Ignorado;
        else if (palavra == "deff")
            documento_.fontePadrao = parametro.value_or(0);
        else if (palavra == "par")
            FecharParagrafo();
        else if (palavra == "line")
            Caractere(QChar::LineSeparator);
        else if (palavra == "tab")
            Caractere(QChar(u'\t'));
        else if (palavra == "pard")
            Grupo().alinhamento = Qt::AlignLeft;
        else if (palavra == "plain")
            c = Caracteres{};
        else if (palavra == "b")
            c.negrito = ligado;
        else if (palavra == "i")
            c.italico = ligado;
        else if (palavra == "strike")
            c.riscado = ligado;
        else if (palavra == "ul")
            c.sublinhado = ligado;
        else if (palavra == "ulnone")
            c.sublinhado = false;
        else if (palavra == "f")
            c.fonte = parametro.value_or(0);
        else if (palavra == "fs")
            c.meiosPontos = MeiosPontos(parametro);
        else if (palavra == "cf")
            c.cor = parametro.value_or(0);
        else if (palavra == "ql")
            Grupo().alinhamento = Qt::AlignLeft;
        else if (palavra == "qr")
            Grupo().alinhamento = Qt::AlignRight;
        else if (palavra == "qc")
            Grupo().alinhamento = Qt::AlignHCenter;
        else if (palavra == "qj")
            Grupo().alinhamento = Qt::AlignJustify;
        else if (palavra == "uc")
            Grupo().caracteresAlternativos = std::max(0, parametro.value_or(1));
        else if (palavra == "emdash")
            Caractere(QChar(0x2014));
        else if (palavra == "endash")
            Caractere(QChar(0x2013));
        else if (palavra == "lquote")
            Caractere(QChar(0x2018));
        else if (palavra == "rquote")
            Caractere(QChar(0x2019));
        else if (palavra == "ldblquote")
            Caractere(QChar(0x201C));
        else if (palavra == "rdblquote")
            Caractere(QChar(0x201D));
        else if (palavra == "bullet")
            Caractere(QChar(0x2022));
    }

    // A UTF-16 unit, written signed by most writers; anything else is no character and
    // leaves its alternative text to stand in.
    void Unicode(std::optional<int> valor)
    {
        if (!valor || *valor < -0x8000 || *valor > 0xFFFF)
            return;
        // Undoes the signed form: -3 becomes 65533, that is 0xFFFD.
        CaractereNoDestino(QChar(char16_t(*valor < 0 ? *valor + 0x10000 : *valor)));
        // Set after the character is stored, so that the skipping starts with its fallback text.
        alternativosPendentes_ = Grupo().caracteresAlternativos;
    }

    void Caractere(QChar caractere)
    {
        if (!PularAlternativo())
            CaractereNoDestino(caractere);
    }

    void CaractereNoDestino(QChar caractere)
    {
        switch (Grupo().destino) {
        case Destino::Texto: AcrescentarTexto(caractere); break;
        case Destino::TabelaDeFontes: CaractereDaTabelaDeFontes(caractere); break;
        case Destino::TabelaDeCores: CaractereDaTabelaDeCores(caractere); break;
        case Destino::Ignorado: break;
        }
    }

    void CaractereDaTabelaDeFontes(QChar caractere)
    {
        if (caractere != u';') {
            nomeDaFonte_ += caractere;
            return;
        }
        // A font number that appears twice keeps the later name.
        documento_.fontes.insert(fonteAtual_, nomeDaFonte_.trimmed());
        nomeDaFonte_.clear();
    }

    void CaractereDaTabelaDeCores(QChar caractere)
    {
        if (caractere != u';')
            return;
        // A leading semicolon stores an invalid colour as entry 0, which keeps the positions equal
        // to the \cf numbers.
        documento_.cores.push_back(corDefinida_ ? corAtual_ : QColor());
        corAtual_ = QColor(0, 0, 0);
        corDefinida_ = false;
    }

    void AcrescentarTexto(QChar caractere)
    {
        auto& trechos = documento_.paragrafos.back().trechos;
        const Caracteres& caracteres = Grupo().caracteres;
        // Neighbouring characters with equal formatting share a run, even across group borders.
        if (trechos.empty() || !(trechos.back().caracteres == caracteres))
            trechos.push_back({QString(), caracteres});
        trechos.back().texto += caractere;
    }

    void FecharParagrafo()
    {
        Paragrafo& paragrafo = documento_.paragrafos.back();
        // The alignment in force at the paragraph mark counts, not the one at the paragraph's
        // first character.
        paragrafo.alinhamento = Grupo().alinhamento;
        paragrafo.fechado = true;
        documento_.paragrafos.emplace_back();
    }

    QByteArrayView dados_;
    qsizetype posicao_ = 0;
    std::vector<EstadoDoGrupo> grupos_;
    int alternativosPendentes_ = 0;
    int fonteAtual_ = 0;
    QString nomeDaFonte_;
    QColor corAtual_{0, 0, 0};
    bool corDefinida_ = false;
    DocumentoLido documento_;
};

QTextCharFormat FormatoDe(const Caracteres& c, const DocumentoLido& documento)
{
    QTextCharFormat formato;
    // Resolved after reading, when the default font number and the font table are complete. An
    // unknown number leaves the family unset.
    const int fonte = c.fonte >= 0 ? c.fonte : documento.fontePadrao;
    if (const auto it = documento.fontes.constFind(fonte); it != documento.fontes.constEnd())
        formato.setFontFamilies({*it});
    formato.setFontPointSize(c.meiosPontos / 2.0);
    formato.setFontWeight(c.negrito ? QFont::Bold : QFont::Normal);
    formato.setFontItalic(c.italico);
    formato.setFontUnderline(c.sublinhado);
    formato.setFontStrikeOut(c.riscado);
    // Index 0, an index beyond the table and an automatic entry leave the text colour unset.
    if (c.cor > 0 && c.cor < int(documento.cores.size()) && documento.cores[c.cor].isValid())
        formato.setForeground(documento.cores[c.cor]);
    return formato;
}

// Replaces the selection by the document: its first paragraph continues the block at the
// caret, an unended last one runs into the rest of that block, which keeps its own format.
// At the end of the document the last paragraph mark merges with the document's own.
void InserirNaSelecao(QTextEdit& richEdit, const DocumentoLido& documento)
{
    QTextCursor cursor = richEdit.textCursor();
    // Groups the removal and the insertions into a single undo step.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // Given to each block split off below, so the text behind the caret ends up with the format it
    // had.
    const QTextBlockFormat formatoDoResto = cursor.blockFormat();
    const auto& paragrafos = documento.paragrafos;
    for (std::size_t i = 0; i < paragrafos.size(); ++i) {
        for (const Trecho& trecho : paragrafos[i].trechos)
            cursor.insertText(trecho.texto, FormatoDe(trecho.caracteres, documento));
        if (!paragrafos[i].fechado)
            continue;
        // Starts from the block's present format, so that just its alignment changes.
        QTextBlockFormat formato = cursor.blockFormat();
        formato.setAlignment(paragrafos[i].alinhamento);
        cursor.setBlockFormat(formato);
        if (i + 1 < paragrafos.size() || !cursor.atEnd())
            cursor.insertBlock(formatoDoResto);
    }
    cursor.endEditBlock();
    richEdit.setTextCursor(cursor);
}

// A closed stream is an empty memory stream: open it.
bool Abrir(QBuffer& stream, QIODevice::OpenModeFlag modo)
{
    if (!stream.isOpen())
        stream.open(QIODevice::ReadWrite);
    // Fails for a buffer the caller opened in a mode without the needed access.
    return stream.openMode().testFlag(modo);
}

qsizetype PosicaoDoCabecalho(const QByteArray& dados)
{
    // Searches up to the first zero byte. Other text ahead of the header is tolerated, and the
    // offset returned skips it.
    const qsizetype fim = dados.indexOf('\0');
    const QByteArrayView procura = QByteArrayView(dados).first(fim < 0 ? dados.size() : fim);
    return procura.indexOf(kCabecalhoRtf);
}

bool TransferirParaStream(QBuffer& stream, const QByteArray& rtf)
{
    // 10000 bytes go out as 4096, 4096 and 1808.
    for (qsizetype posicao = 0; posicao < rtf.size(); posicao += kTamanhoDoBloco) {
        const qint64 quantidade = std::min<qint64>(kTamanhoDoBloco, rtf.size() - posicao);
        qint64 gravados = 0;
        if (GravaBlocoRTF(stream, rtf.constData() + posicao, quantidade, gravados) != 0)
            return false;
    }
    return true;
}

QByteArray TransferirDoStream(QBuffer& stream)
{
    QByteArray dados;
    std::array<char, kTamanhoDoBloco> bloco{};
    qint64 lidos = 0;
    do {
        LeBlocoRTF(stream, bloco.data(), qint64(bloco.size()), lidos);
        // Appends the bytes actually read; a read of zero bytes ends the loop.
        dados.append(bloco.data(), lidos);
    } while (lidos > 0);
    return dados;
}

}  // namespace

int GravaBlocoRTF(QBuffer& cookie, const char* bloco, qint64 quantidade, qint64& gravados)
{
    // A failed write returns -1, which is reported as zero bytes written.
    gravados = std::max<qint64>(0, cookie.write(bloco, quantidade));
    return gravados == quantidade ? 0 : 1;
}

int LeBlocoRTF(QBuffer& cookie, char* bloco, qint64 pedidos, qint64& lidos)
{
    // An error reads as zero bytes and so ends the caller's loop.
    lidos = std::max<qint64>(0, cookie.read(bloco, pedidos));
    return 0;
}

qint32 PegaRTFDoRichEdit(QTextEdit& richEdit, QBuffer& stream, bool selecao)
{
    if (!Abrir(stream, QIODevice::WriteOnly))
        return -1;
    // Emptied first, so no tail of an older content is left behind the new RTF.
    stream.buffer().clear();
    // Clearing the byte array does not move the device's position, so it is set back before
    // writing.
    stream.seek(0);
    const QTextCursor cursor = richEdit.textCursor();
    const QTextDocument& documento = *richEdit.document();
    const int inicio = selecao ? cursor.selectionStart() : 0;
    // The whole document includes its final paragraph mark.
    const int fim = selecao ? cursor.selectionEnd() : documento.characterCount();
    const bool transferido = TransferirParaStream(stream, EscritorRtf(documento, inicio, fim).Escrever());
    // Leaves the buffer at its start, ready for reading.
    stream.seek(0);
    return transferido ? qint32(stream.size()) : -1;
}

qint32 InsereRTFNoRichEdit(QTextEdit& richEdit, QBuffer& stream)
{
    // Checked before opening, so content without a header leaves both buffer and selection
    // untouched.
    if (PosicaoDoCabecalho(stream.data()) < 0)
        return -1;
    if (!Abrir(stream, QIODevice::ReadOnly))
        return -1;
    stream.seek(0);
    const QByteArray dados = TransferirDoStream(stream);
    stream.seek(0);
    // Cut at the header, the data starts with the brace the reader needs. The local copy outlives
    // the reader's view of it.
    const std::optional<DocumentoLido> documento =
        LeitorRtf(QByteArrayView(dados).sliced(PosicaoDoCabecalho(dados))).Ler();
    if (!documento)
        return -1;
    InserirNaSelecao(richEdit, *documento);
    richEdit.ensureCursorVisible();
    // Counts the whole buffer, including bytes before the header or after the outer group.
    return qint32(stream.size());
}
