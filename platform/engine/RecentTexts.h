#pragma once

#include <QString>

#include <array>
#include <cstdint>

// A few texts remembered by the address of their characters, each with what was worked out
// for it. A text is found again only as the very same shared string, so looking it up costs
// no hashing of the whole text. Holding the string keeps its characters alive, so no other
// text can come to have that address; strings that do not own their characters are never
// remembered.
template <typename Value>
class RecentTexts {
public:
    Value* Find(const QString& text) const
    {
        const Slot& slot = SlotOf(text);
        return slot.value != nullptr && slot.text.isSharedWith(text) && slot.text.constData() == text.constData()
                    && slot.text.size() == text.size()
                 ? slot.value
                 : nullptr;
    }

    void Remember(const QString& text, Value* value)
    {
        if (OwnsCharacters(text))
            SlotOf(text) = {text, value};
    }

    void Clear() { slots_.fill({}); }

private:
    struct Slot {
        QString text;
        Value* value = nullptr;
    };

    // A string over characters it does not own (a literal, raw data) shares with nothing.
    static bool OwnsCharacters(const QString& text) { return text.isSharedWith(text); }

    Slot& SlotOf(const QString& text) { return slots_[Index(text)]; }
    const Slot& SlotOf(const QString& text) const { return slots_[Index(text)]; }
    std::size_t Index(const QString& text) const
    {
        return (reinterpret_cast<std::uintptr_t>(text.constData()) >> 4) % slots_.size();
    }

    std::array<Slot, 64> slots_{};
};
