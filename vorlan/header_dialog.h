#ifndef VORLAN_HEADER_DIALOG_H
#define VORLAN_HEADER_DIALOG_H

#include "dialog_take.h"
#include "ui_header_dialog.h"

#include <QDialog>

namespace ddl {
namespace mapping {
class MapHeader;
} // namespace mapping
} // namespace ddl

/// Shows the mapping header; only the description can be edited. The caller
/// writes GetDescription back once the dialog has taken it (SetTake).
class cDialogHeader : public cTakingDialog {
public:
    cDialogHeader(const ddl::mapping::MapHeader& oHeader, QWidget* pParent);

    QString GetDescription() const;
    /// Why the description cannot go into the file: "Description: '<text>'
    /// holds a character that XML can not carry" (a pasted control
    /// character); empty when it can, and for the description as the header
    /// holds it.
    QString DescriptionRefusal() const;

    /// The form, for the caller and for tests.
    const Ui_EditHeaderDialog& Form() const { return m_oUi; }

private:
    Ui_EditHeaderDialog m_oUi;
    QString m_strShownDescription;
};

#endif // VORLAN_HEADER_DIALOG_H
