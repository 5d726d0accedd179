#ifndef VORLAN_HEADER_DIALOG_H
#define VORLAN_HEADER_DIALOG_H

#include "ui_header_dialog.h"

#include <QDialog>

namespace ddl {
namespace mapping {
class MapHeader;
} // namespace mapping
} // namespace ddl

/// Shows the mapping header; only the description can be edited. The caller
/// writes GetDescription back after an accepted run.
class cDialogHeader : public QDialog {
public:
    cDialogHeader(const ddl::mapping::MapHeader& oHeader, QWidget* pParent);

    QString GetDescription() const;

    /// The form, for the caller and for tests.
    const Ui_EditHeaderDialog& Form() const { return m_oUi; }

private:
    Ui_EditHeaderDialog m_oUi;
};

#endif // VORLAN_HEADER_DIALOG_H
