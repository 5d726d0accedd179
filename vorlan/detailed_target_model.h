#ifndef VORLAN_DETAILED_TARGET_MODEL_H
#define VORLAN_DETAILED_TARGET_MODEL_H

#include "number_field.h"

#include <QHash>
#include <QPersistentModelIndex>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QString>

class cApplication;
class cElementItem;

/// One row per selected target element with its assignment spelled out.
/// Rows refer to their element by full path (column "Target"), so they
/// outlive the rebuilds of the signal trees. An edited row is applied to the
/// mapping as a whole.
class cDetailedTargetModel : public QStandardItemModel {
    Q_OBJECT

public:
    enum eColumn {
        ColumnSource = 0,
        ColumnType = 1,
        ColumnConstant = 2,
        ColumnTarget = 3,
        ColumnTransformation = 4,
        ColumnFunction = 5,
    };

    cDetailedTargetModel(cApplication* pApplication, QObject* pParent);

    /// The Constant cell shows its number as its editor shows and takes it
    /// (the default locale, without digit grouping), so that what the user
    /// reads there can be typed back; its edit text, and the item's own
    /// text, stay the number as the file writes it. Every other cell as
    /// QStandardItemModel has it.
    QVariant data(const QModelIndex& oIndex, int nRole = Qt::DisplayRole) const override;
    /// The kind of number the Constant cell of the index's row holds: the
    /// modulo of a trigger counter is a whole number above zero, any other
    /// constant a floating point number.
    cNumberValidator::Kind NumberKind(const QModelIndex& oIndex) const;

    /// Appends the element's row unless it has one.
    void AddTargetElement(cElementItem* pElement);
    void RemoveTargetElement(cElementItem* pElement);
    /// The first row of the element, or -1.
    int FindRow(cElementItem* pElement) const;
    /// Rewrites every row from the current assignment state.
    void Refresh();
    /// The rows of the signal's elements take its new name: the signal was
    /// renamed in place.
    void RenameSignal(const QString& strOldName, const QString& strNewName);

public slots:
    void OnItemChanged(QStandardItem* item);

private:
    int FindRow(const QString& strPath) const;
    QString CellText(int nRow, int nColumn) const;
    /// The element item of the row's target path, or null.
    cElementItem* ElementOf(int nRow) const;
    /// Rewrites the row's changeable cells from the element's status; an
    /// element without a status gives empty cells.
    void RefreshRow(int nRow, cElementItem* pElement);
    void ColourRow(int nRow);
    /// Forgets the rows that are about to go.
    void ForgetRows(int nFirst, int nLast);

    cApplication* m_pApplication;
    bool m_bRefreshing = false;
    bool m_bApplying = false;
    /// Full path to the Target cell of the row that shows it. Persistent
    /// indexes would make every inserted row cost a walk over all of them.
    QHash<QString, QStandardItem*> m_mapRows;
};

#endif // VORLAN_DETAILED_TARGET_MODEL_H
