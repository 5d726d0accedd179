#ifndef QUESSA_GUI_QUESSA_ATTR_TABLE_MODEL_H
#define QUESSA_GUI_QUESSA_ATTR_TABLE_MODEL_H

#include "quessa_attribute.h"

#include <QAbstractTableModel>

/// The attribute table of one tree node: the children of its root attribute
/// as rows, one value column, the row names as vertical header and
/// "Attributes" as the only horizontal heading. Rows whose attribute is not
/// mandatory show their name in italics.
///
/// Rows are created by the owning tree item before the model reaches a view
/// (with GetRootAttribute() as their parent) and are never added or removed
/// later, so the model emits no row signals. Every commit emits
/// attributeChanged, even when the text did not change.
class cQuessaAttrTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    /// Creates the root attribute (text "Attributes", not editable).
    explicit cQuessaAttrTableModel(QObject* pParent = nullptr);
    /// Deletes the root and with it every row.
    ~cQuessaAttrTableModel() override;

    cQuessaAttribute* GetRootAttribute() const;
    /// The row attribute of the index; null for an invalid index.
    cQuessaAttribute* GetAttribute(const QModelIndex& oIndex) const;

    using QObject::parent;
    QModelIndex index(int nRow, int nColumn, const QModelIndex& oParent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& oIndex) const override;
    int rowCount(const QModelIndex& oParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& oParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& oIndex, int nRole = Qt::DisplayRole) const override;
    /// Stores value.toString() in the row (whatever the role) and emits
    /// attributeChanged; emits no dataChanged. True also when the owning
    /// item refuses the value: IsWriteRefused() tells.
    bool setData(const QModelIndex& oIndex, const QVariant& vValue, int nRole = Qt::EditRole) override;
    QVariant headerData(int nSection, Qt::Orientation eOrientation, int nRole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& oIndex) const override;

    /// Says that an editor of this table did not take a text (the message
    /// names the row, the text and what the row takes): emits valueRefused.
    void RefuseValue(const QString& strMessage);
    /// Says that the owning item could not write the value setData has just
    /// stored into the description: the row has its previous value again and
    /// the item has said why. Whoever committed the value asks
    /// IsWriteRefused() after setData.
    void RefuseWrite();
    /// True when the owning item refused the value of the last setData.
    bool IsWriteRefused() const;

signals:
    void attributeChanged(cQuessaAttribute* pAttribute);
    /// A text the user typed that a row could not take; the owning item
    /// writes the message to the console.
    void valueRefused(const QString& strMessage);

private:
    cQuessaAttribute* m_pRootAttribute;
    bool m_bWriteRefused = false;
};

#endif // QUESSA_GUI_QUESSA_ATTR_TABLE_MODEL_H
