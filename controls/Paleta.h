#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <type_traits>
#include <vector>

// The component palette of a form designer: each unit's Register puts its controls on a page
// of it, and the designer offers them there.
class TPaleta {
public:
    struct TComponente {
        QString Classe;
        const QMetaObject* Meta;
        QString Pagina;
        // The header that code made from a form includes for the class.
        QString Cabecalho;
        QString Dica;
        // projetando: made for a form being designed, not for a running program.
        std::function<QWidget*(QWidget* parent, bool projetando)> Criar;
    };

    template <class TControle>
    void RegisterComponents(const QString& pagina, const QString& cabecalho, const QString& dica)
    {
        componentes_.push_back({QString::fromLatin1(TControle::staticMetaObject.className()),
                                &TControle::staticMetaObject, pagina, cabecalho, dica,
                                [](QWidget* parent, [[maybe_unused]] bool projetando) -> QWidget* {
                                    if constexpr (std::is_constructible_v<TControle, QWidget*, bool>)
                                        return new TControle(parent, projetando);
                                    else
                                        return new TControle(parent);
                                }});
    }

    const std::vector<TComponente>& Componentes() const { return componentes_; }
    // Null for a class that is not on the palette.
    const TComponente* Componente(const QString& classe) const;

private:
    std::vector<TComponente> componentes_;
};

inline const QString PaginaCompsKXP = QStringLiteral("CompsKXP");
inline const QString PaginaTalvoran = QStringLiteral("TALVORAN");
