/*
 * Parses an edit's text as a date; a conversion error resets the text and is then rethrown.
 */
#include "workspace/support/DateEntry.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/MaskEdit.h"

TDateTime TypedDate(TFlatMaskEdit& edit, std::optional<TDateTime> kept)
{
    try {
        return StrToDate(edit.Text());
    } catch (const EConvertError&) {
        edit.SetText(kept ? DateToStr(*kept) : QString());
        throw;
    }
}
